// Modal dialogs built from the game's templates on GTK 3, with their controls. Each runs a nested
// message loop (platform/loop), so the message order holds and the main window repaints.
#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <set>
#include <vector>

#include "platform/x11/x11_state.h"
#include "resources/dialog_templates.h"

#include <gdk/gdkkeysyms.h>
#include <gdk/gdkx.h>

namespace x11 {
namespace {

constexpr int kButtonClicked = 0;
constexpr int kComboSelectionChanged = 1;
constexpr int kEditChanged = 0x0300;

struct ControlRef {
  plat::Window dialog;
  int id;
};

// WM_COMMAND from a control, as the dialog manager sends it.
void SendCommand(plat::Window dialog, int id, int notification) {
  WindowRecord* record = FindLive(dialog);
  if (record == nullptr || record->dialogProcedure == nullptr || record->ended) return;
  const std::uintptr_t wParam = plat::MakeCommandParam(id, notification);
  record->dialogProcedure(dialog, plat::kWmCommand, wParam, 0);
}

DialogControl* FindControl(plat::Window dialog, int id) {
  WindowRecord* record = FindLive(dialog);
  if (record == nullptr || record->kind != Kind::Dialog || id == kNoControlId) return nullptr;
  for (DialogControl& control : record->controls) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

// Enter where no push button has the focus: the default button, or IDOK when there is none.
void PressDefault(plat::Window dialog) {
  WindowRecord* record = FindLive(dialog);
  if (record == nullptr) return;
  for (const DialogControl& control : record->controls) {
    if (control.kind == static_cast<int>(ControlKind::Button) && gtk_widget_has_default(control.widget)) {
      SendCommand(dialog, control.id, kButtonClicked);
      return;
    }
  }
  SendCommand(dialog, plat::kIdOk, kButtonClicked);
}

void OnClicked(GtkButton*, gpointer data) {
  const auto* ref = static_cast<const ControlRef*>(data);
  SendCommand(ref->dialog, ref->id, kButtonClicked);
}

void OnEditChanged(GtkEditable*, gpointer data) {
  const auto* ref = static_cast<const ControlRef*>(data);
  const WindowRecord* record = FindLive(ref->dialog);
  if (record != nullptr && record->comboGuard == 0) SendCommand(ref->dialog, ref->id, kEditChanged);
}

void OnComboChanged(GtkComboBox*, gpointer data) {
  const auto* ref = static_cast<const ControlRef*>(data);
  const WindowRecord* record = FindLive(ref->dialog);
  if (record != nullptr && record->comboGuard == 0) SendCommand(ref->dialog, ref->id, kComboSelectionChanged);
}

void OnActivate(GtkEntry*, gpointer data) { PressDefault(static_cast<const ControlRef*>(data)->dialog); }

void OnPreedit(GtkEntry*, gchar* preedit, gpointer data) {
  WindowRecord* record = FindLive(static_cast<plat::Window>(data));
  if (record != nullptr) record->preedit = preedit != nullptr ? preedit : "";
}

gboolean OnDialogKey(GtkWidget* window, GdkEventKey* event, gpointer data) {
  const auto dialog = static_cast<plat::Window>(data);
  WindowRecord* record = FindLive(dialog);
  if (record == nullptr) return FALSE;
  // The input method composing a word keeps its keys (Enter commits, Escape cancels).
  if (!record->preedit.empty()) return FALSE;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
  switch (event->keyval) {
    case GDK_KEY_Escape: SendCommand(dialog, plat::kIdCancel, kButtonClicked); return TRUE;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
      // A focused push button is the default while it has the focus; an edit field's Enter
      // comes through its "activate".
      // (A combo box's own button is no push button: Enter there presses the default.)
      if (focus != nullptr && gtk_widget_get_ancestor(focus, GTK_TYPE_COMBO_BOX) == nullptr &&
          (GTK_IS_BUTTON(focus) || GTK_IS_ENTRY(focus))) {
        return FALSE;
      }
      PressDefault(dialog);
      return TRUE;
    default: return FALSE;
  }
}

// A Picture: the dialog procedure draws it whole, in the area's pixels.
gboolean OnPictureDraw(GtkWidget* widget, cairo_t* cr, gpointer data) {
  const auto* ref = static_cast<const ControlRef*>(data);
  WindowRecord* record = FindLive(ref->dialog);
  if (record == nullptr || record->dialogProcedure == nullptr || record->ended) return TRUE;
  const plat::DrawItem item{WrapCairoContext(cr), plat::Rect{0, 0, gtk_widget_get_allocated_width(widget),
                                                             gtk_widget_get_allocated_height(widget)}};
  record->dialogProcedure(ref->dialog, plat::kWmDrawItem, static_cast<std::uintptr_t>(ref->id),
                          reinterpret_cast<std::intptr_t>(&item));
  FreeCairoContext(item.context);
  return TRUE;
}

gboolean OnDialogDelete(GtkWidget*, GdkEvent*, gpointer data) {
  // The close box: IDCANCEL, as the dialog manager sends it.
  SendCommand(static_cast<plat::Window>(data), plat::kIdCancel, kButtonClicked);
  return TRUE;
}

void UseDialogFont(const std::string& family, int points) {
  static std::set<std::string> installed;
  const std::string key = family + "/" + std::to_string(points);
  if (!installed.insert(key).second) return;
  const std::string css = ".brimet-dialog, .brimet-dialog * { font-family: \"" + family +
                          "\"; font-size: " + std::to_string(points) + "pt; }";
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

std::string ToCp932Cut(const char* utf8, int capacity) {
  std::string text = Utf8ToCp932(utf8 != nullptr ? utf8 : "");
  text.resize(std::min(text.size(), static_cast<std::size_t>(capacity - 1)));
  return text;
}

// ---------------------------------------------------------------------------------------------
// A dialog from its template: building it, its controls, and its modal run.

// Template units in pixels, as MapDialogRect counts them: a quarter of the font's average width
// across (MulDiv(units, baseX, 4)), an eighth of its height down.
struct DialogUnits {
  int baseX = 6;
  int baseY = 12;
  int Across(int units) const { return (units * baseX + 2) / 4; }
  int Down(int units) const { return (units * baseY + 4) / 8; }
};

struct WidgetDestroyer {
  void operator()(GtkWidget* widget) const { gtk_widget_destroy(widget); }
};
using OwnedWidget = std::unique_ptr<GtkWidget, WidgetDestroyer>;

// A dialog's window while it is open, and what its controls' signals point at.
struct OpenDialog {
  std::deque<ControlRef> refs;  // before the window: destroyed after it, whose signals use them
  OwnedWidget window;
  GtkWidget* fixed = nullptr;       // the controls' container, sized in template units
  GtkWidget* firstInput = nullptr;  // the control that has the focus when the dialog shows
};

// The template's font, as the dialog's style, and its base units.
DialogUnits UseTemplateFont(const DialogTemplate& layout) {
  const std::string faceUtf8 = Cp932ToUtf8(layout.fontFace != nullptr ? layout.fontFace : "");
  const std::string family = FamilyFor(faceUtf8, faceUtf8.find("\xEF\xBC\xB0") != std::string::npos);
  const int points = layout.fontPoints > 0 ? layout.fontPoints : 9;
  DialogUnits units;
  DialogBaseUnits(family, points, units.baseX, units.baseY);
  UseDialogFont(family, points);
  return units;
}

// The dialog's window, empty, with its caption, frame and place in front of its owner.
void BuildWindow(OpenDialog& open, const DialogTemplate& layout, plat::Window owner, const DialogUnits& units) {
  open.window.reset(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  GtkWindow* window = GTK_WINDOW(open.window.get());
  gtk_style_context_add_class(gtk_widget_get_style_context(open.window.get()), "brimet-dialog");
  gtk_window_set_title(window, Cp932ToUtf8(layout.caption != nullptr ? layout.caption : "").c_str());
  gtk_window_set_type_hint(window, layout.toolWindow ? GDK_WINDOW_TYPE_HINT_UTILITY : GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_window_set_resizable(window, FALSE);
  gtk_window_set_deletable(window, layout.systemMenu);
  KeepInFront(window, owner);
  open.fixed = gtk_fixed_new();
  gtk_widget_set_size_request(open.fixed, units.Across(layout.width), units.Down(layout.height));
  gtk_container_add(GTK_CONTAINER(window), open.fixed);
}

// Whether a control takes input, and so has a place in the Tab order.
bool TakesInput(ControlKind kind) {
  return kind == ControlKind::Edit || kind == ControlKind::ComboBox || kind == ControlKind::Button;
}

// The widget of one control of the template, its signals connected to `ref`.
GtkWidget* MakeControl(const ControlTemplate& source, ControlRef& ref, GtkWindow* window) {
  const std::string text = Cp932ToUtf8(source.text != nullptr ? source.text : "");
  const gpointer data = &ref;
  switch (source.kind) {
    case ControlKind::Static: {
      GtkWidget* widget = gtk_label_new(text.c_str());
      gtk_label_set_xalign(GTK_LABEL(widget), (source.style & kStyleCentre) != 0  ? 0.5f
                                              : (source.style & kStyleRight) != 0 ? 1.0f
                                                                                  : 0.0f);
      gtk_label_set_yalign(GTK_LABEL(widget), 0);
      return widget;
    }
    case ControlKind::GroupBox: return gtk_frame_new(text.c_str());
    case ControlKind::Edit: {
      GtkWidget* widget = gtk_entry_new();
      gtk_entry_set_width_chars(GTK_ENTRY(widget), 1);
      g_signal_connect(widget, "changed", G_CALLBACK(OnEditChanged), data);
      g_signal_connect(widget, "activate", G_CALLBACK(OnActivate), data);
      g_signal_connect(widget, "preedit-changed", G_CALLBACK(OnPreedit), ref.dialog);
      return widget;
    }
    case ControlKind::ComboBox: {
      GtkWidget* widget = gtk_combo_box_text_new();
      g_signal_connect(widget, "changed", G_CALLBACK(OnComboChanged), data);
      return widget;
    }
    case ControlKind::Picture: {
      GtkWidget* widget = gtk_drawing_area_new();
      g_signal_connect(widget, "draw", G_CALLBACK(OnPictureDraw), data);
      return widget;
    }
    case ControlKind::Button: {
      GtkWidget* widget = gtk_button_new_with_label(text.c_str());
      g_signal_connect(widget, "clicked", G_CALLBACK(OnClicked), data);
      if ((source.style & kStyleDefaultButton) != 0) {
        gtk_widget_set_can_default(widget, TRUE);
        gtk_window_set_default(window, widget);
      }
      return widget;
    }
  }
  return gtk_label_new("");
}

// Every control of the template, placed in template units; Tab goes through those that take
// input in the template's order.
std::vector<DialogControl> AddControls(OpenDialog& open, const DialogTemplate& layout, plat::Window dialog,
                                       const DialogUnits& units) {
  std::vector<DialogControl> controls;
  std::vector<GtkWidget*> chain;
  for (int i = 0; i < layout.controlCount; ++i) {
    const ControlTemplate& source = layout.controls[i];
    ControlRef& ref = open.refs.emplace_back(ControlRef{dialog, source.id});
    GtkWidget* widget = MakeControl(source, ref, GTK_WINDOW(open.window.get()));
    int height = units.Down(source.height);
    // The template's height of a combo box includes the drop-down list: the box itself is one line.
    if (source.kind == ControlKind::ComboBox) height = std::min(height, units.Down(14));
    gtk_widget_set_size_request(widget, units.Across(source.width), height);
    gtk_fixed_put(GTK_FIXED(open.fixed), widget, units.Across(source.x), units.Down(source.y));
    if (TakesInput(source.kind)) {
      chain.push_back(widget);
      if (open.firstInput == nullptr) open.firstInput = widget;
    }
    controls.push_back(DialogControl{source.id, static_cast<int>(source.kind), widget});
  }
  GList* focusChain = nullptr;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) focusChain = g_list_prepend(focusChain, *it);
  gtk_container_set_focus_chain(GTK_CONTAINER(open.fixed), focusChain);
  g_list_free(focusChain);
  return controls;
}

// kWmInitDialog, then the dialog on the screen and its nested loop until EndDialog (or a quit
// request). A dialog that its procedure ended in kWmInitDialog is never shown.
void RunOpenDialog(OpenDialog& open, plat::Window dialog, plat::DialogProc procedure, std::intptr_t param) {
  procedure(dialog, plat::kWmInitDialog, 0, param);
  if (Find(dialog)->ended) return;
  gtk_widget_show_all(open.window.get());
  if (open.firstInput != nullptr) gtk_widget_grab_focus(open.firstInput);
  gtk_window_present(GTK_WINDOW(open.window.get()));
  loop::RunModal([&] { return Find(dialog)->ended; });
}

}  // namespace
}  // namespace x11

namespace plat {

using namespace x11;

std::intptr_t RunDialog(Instance, int templateId, Window owner, DialogProc procedure, std::intptr_t param) {
  const DialogTemplate* layout = FindDialogTemplate(templateId);
  if (layout == nullptr || procedure == nullptr) return -1;
  WindowRecord record;
  record.kind = Kind::Dialog;
  record.dialogProcedure = procedure;
  record.visible = true;
  const Window dialog = NewRecord(std::move(record));

  const DialogUnits units = UseTemplateFont(*layout);
  OpenDialog open;
  BuildWindow(open, *layout, owner, units);
  Find(dialog)->toplevel = open.window.get();
  Find(dialog)->controls = AddControls(open, *layout, dialog, units);
  g_signal_connect(open.window.get(), "key-press-event", G_CALLBACK(OnDialogKey), dialog);
  g_signal_connect(open.window.get(), "delete-event", G_CALLBACK(OnDialogDelete), dialog);
  DialogFrame(GTK_WINDOW(open.window.get()), layout->systemMenu);
  RunOpenDialog(open, dialog, procedure, param);

  WindowRecord* done = Find(dialog);
  const std::intptr_t result = loop::DialogResult(done->ended, done->result);
  done->alive = false;
  done->visible = false;
  done->controls.clear();
  done->toplevel = nullptr;
  open.window.reset();
  GiveFocusBack(owner);
  loop::ForgetWindow(dialog);
  return result;
}

void EndDialog(Window dialog, std::intptr_t result) {
  WindowRecord* record = FindLive(dialog);
  if (record == nullptr || record->kind != Kind::Dialog || record->ended) return;
  record->ended = true;
  record->result = result;
  if (record->toplevel != nullptr) gtk_widget_hide(record->toplevel);
}

void SetControlText(Window dialog, int controlId, const char* text) {
  DialogControl* control = FindControl(dialog, controlId);
  if (control == nullptr) return;
  const std::string utf8 = Cp932ToUtf8(text != nullptr ? text : "");
  switch (static_cast<ControlKind>(control->kind)) {
    case ControlKind::Static: gtk_label_set_text(GTK_LABEL(control->widget), utf8.c_str()); break;
    case ControlKind::GroupBox: gtk_frame_set_label(GTK_FRAME(control->widget), utf8.c_str()); break;
    case ControlKind::Edit: gtk_entry_set_text(GTK_ENTRY(control->widget), utf8.c_str()); break;
    case ControlKind::Button: gtk_button_set_label(GTK_BUTTON(control->widget), utf8.c_str()); break;
    case ControlKind::ComboBox:
    case ControlKind::Picture: break;
  }
}

int GetControlText(Window dialog, int controlId, char* buffer, int capacity) {
  if (buffer == nullptr || capacity <= 0) return 0;
  buffer[0] = '\0';
  DialogControl* control = FindControl(dialog, controlId);
  if (control == nullptr) return 0;
  std::string text;
  switch (static_cast<ControlKind>(control->kind)) {
    case ControlKind::Static: text = ToCp932Cut(gtk_label_get_text(GTK_LABEL(control->widget)), capacity); break;
    case ControlKind::GroupBox: text = ToCp932Cut(gtk_frame_get_label(GTK_FRAME(control->widget)), capacity); break;
    case ControlKind::Edit: text = ToCp932Cut(gtk_entry_get_text(GTK_ENTRY(control->widget)), capacity); break;
    case ControlKind::Button: text = ToCp932Cut(gtk_button_get_label(GTK_BUTTON(control->widget)), capacity); break;
    case ControlKind::Picture: break;
    case ControlKind::ComboBox: {
      gchar* active = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(control->widget));
      text = ToCp932Cut(active, capacity);
      g_free(active);
      break;
    }
  }
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return static_cast<int>(text.size());
}

namespace {

GtkComboBoxText* Combo(Window dialog, int controlId) {
  DialogControl* control = FindControl(dialog, controlId);
  if (control == nullptr || static_cast<ControlKind>(control->kind) != ControlKind::ComboBox) return nullptr;
  return GTK_COMBO_BOX_TEXT(control->widget);
}

int ComboCount(GtkComboBoxText* combo) {
  return gtk_tree_model_iter_n_children(gtk_combo_box_get_model(GTK_COMBO_BOX(combo)), nullptr);
}

}  // namespace

void ComboClear(Window dialog, int controlId) {
  GtkComboBoxText* combo = Combo(dialog, controlId);
  if (combo == nullptr) return;
  ++Find(dialog)->comboGuard;
  gtk_combo_box_text_remove_all(combo);
  --Find(dialog)->comboGuard;
}

void ComboInsert(Window dialog, int controlId, int index, const char* text) {
  GtkComboBoxText* combo = Combo(dialog, controlId);
  if (combo == nullptr) return;
  const int count = ComboCount(combo);
  if (index > count) return;  // the list refuses a place past its end
  ++Find(dialog)->comboGuard;
  gtk_combo_box_text_insert_text(combo, index < 0 ? count : index, Cp932ToUtf8(text != nullptr ? text : "").c_str());
  --Find(dialog)->comboGuard;
}

void ComboSelect(Window dialog, int controlId, int index) {
  GtkComboBoxText* combo = Combo(dialog, controlId);
  if (combo == nullptr) return;
  ++Find(dialog)->comboGuard;
  gtk_combo_box_set_active(GTK_COMBO_BOX(combo), index >= 0 && index < ComboCount(combo) ? index : -1);
  --Find(dialog)->comboGuard;
}

int ComboSelection(Window dialog, int controlId) {
  GtkComboBoxText* combo = Combo(dialog, controlId);
  return combo == nullptr ? -1 : gtk_combo_box_get_active(GTK_COMBO_BOX(combo));
}

}  // namespace plat
