// Texts at the X11 edge: fonts and key codes.
#include <cmath>
#include <set>

#include "platform/x11/x11_state.h"

#include <X11/keysym.h>

namespace x11 {

// ---------------------------------------------------------------------------------------------
// Fonts

std::string FamilyFor(std::string_view faceUtf8, bool proportional) {
  // The installed family names are listed once and kept for the life of the process, so fonts
  // installed later are not seen. If the list comes back empty, it is fetched again on the next
  // call.
  static std::set<std::string> families;
  if (families.empty()) {
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoFontFamily** list = nullptr;
    int count = 0;
    pango_font_map_list_families(map, &list, &count);
    for (int i = 0; i < count; ++i) families.insert(pango_font_family_get_name(list[i]));
    g_free(list);
  }
  // An exact, case-sensitive match on the requested face wins. Failing that, the first installed
  // candidate of the right kind is used, and failing all of them, Pango's generic Sans or
  // Monospace.
  if (!faceUtf8.empty() && families.count(std::string(faceUtf8)) != 0) return std::string(faceUtf8);
  // A Japanese gothic face of the same kind stands in for the Windows one.
  static const char* const kProportional[] = {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP"};
  static const char* const kFixed[] = {"IPAGothic", "IPAPGothic", "Noto Sans Mono CJK JP"};
  for (const char* candidate : proportional ? kProportional : kFixed) {
    if (families.count(candidate) != 0) return candidate;
  }
  return proportional ? "Sans" : "Monospace";
}

// Measures with a private context fixed at 96 dpi, so the result does not depend on the screen's
// resolution. Example: if the 52 letters measure 364 pixels, baseX is 7. Both results are at least
// 1, so callers dividing by them never meet zero. The context, layout and description are all
// released before returning.
void DialogBaseUnits(const std::string& family, int points, int& baseX, int& baseY) {
  // As Windows derives them: the average width of the Latin letters and the cell height of the
  // dialog font (at 96 dots per inch).
  PangoFontMap* map = pango_cairo_font_map_get_default();
  PangoContext* context = pango_font_map_create_context(map);
  pango_cairo_context_set_resolution(context, 96);
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, family.c_str());
  pango_font_description_set_size(font, points * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", -1);
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  baseX = std::max(1, static_cast<int>(std::lround(width / 52.0)));
  baseY = std::max(1, height);
  pango_font_description_free(font);
  g_object_unref(layout);
  g_object_unref(context);
}

// The rules reach only widgets inside a container with the brimet-dialog style class, so other GTK
// windows keep the theme's look. They are added for the whole default screen at application
// priority. The screen holds its own reference, so dropping ours does not remove the rules. Load
// errors are not reported, and each call adds the rules again.
void InstallDialogStyle() {
  // The default theme pads controls beyond the rectangles of a dialog template; these rules
  // let each control fit its rectangle.
  static const char kStyle[] =
      ".brimet-dialog button, .brimet-dialog entry, .brimet-dialog combobox button {"
      " min-height: 0; min-width: 0; padding: 0px 4px; margin: 0; }"
      ".brimet-dialog entry { padding: 0px 2px; }"
      ".brimet-dialog frame > label { padding: 0; }";
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, kStyle, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

// ---------------------------------------------------------------------------------------------
// Keys: the Win32 virtual-key code of an X keysym, by the key's unshifted meaning.

int VirtualKeyOf(unsigned long keysym) {
  // Example: XK_q gives 'A' + 16, which is 'Q'. Upper-case letters and digits already equal their
  // codes and pass through unchanged.
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<int>('A' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<int>(keysym);
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<int>(keysym);
  // Relies on F1 to F24 and keypad 0 to 9 being contiguous keysyms. Example: XK_F5 is 4 past XK_F1
  // and gives 0x74; keypad 3 gives 0x63.
  if (keysym >= XK_F1 && keysym <= XK_F24) return static_cast<int>(0x70 + (keysym - XK_F1));
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<int>(0x60 + (keysym - XK_KP_0));
  // Several keysyms share a code: left and right Shift, Control and Alt each map to one code, Meta
  // counts as Alt, Shift+Tab's keysym still gives Tab, and keypad Enter gives Return. Any keysym
  // not listed gives 0.
  switch (keysym) {
    case XK_BackSpace: return 0x08;
    case XK_Tab:
    case XK_ISO_Left_Tab: return 0x09;
    case XK_Return:
    case XK_KP_Enter: return plat::kVkReturn;
    case XK_Shift_L:
    case XK_Shift_R: return plat::kVkShift;
    case XK_Control_L:
    case XK_Control_R: return 0x11;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R: return 0x12;
    case XK_Pause: return 0x13;
    case XK_Caps_Lock: return 0x14;
    case XK_Escape: return plat::kVkEscape;
    case XK_space: return plat::kVkSpace;
    case XK_Prior: return 0x21;
    case XK_Next: return 0x22;
    case XK_End: return 0x23;
    case XK_Home: return 0x24;
    case XK_Left: return plat::kVkLeft;
    case XK_Up: return plat::kVkUp;
    case XK_Right: return plat::kVkRight;
    case XK_Down: return plat::kVkDown;
    case XK_Insert: return 0x2D;
    case XK_Delete: return 0x2E;
    case XK_Super_L: return 0x5B;
    case XK_Super_R: return 0x5C;
    case XK_Menu: return 0x5D;
    case XK_KP_Multiply: return 0x6A;
    case XK_KP_Add: return 0x6B;
    case XK_KP_Subtract: return 0x6D;
    case XK_KP_Decimal: return 0x6E;
    case XK_KP_Divide: return 0x6F;
    case XK_Num_Lock: return 0x90;
    case XK_Scroll_Lock: return 0x91;
    // Only unshifted punctuation keysyms are listed, so a shifted one such as XK_colon falls to
    // the default and gives 0.
    case XK_semicolon: return 0xBA;
    case XK_equal: return 0xBB;
    case XK_comma: return 0xBC;
    case XK_minus: return plat::kVkMinus;
    case XK_period: return 0xBE;
    case XK_slash: return 0xBF;
    case XK_grave: return 0xC0;
    case XK_bracketleft: return 0xDB;
    case XK_backslash: return 0xDC;
    case XK_bracketright: return 0xDD;
    case XK_apostrophe: return 0xDE;
    default: return 0;
  }
}

}  // namespace x11
