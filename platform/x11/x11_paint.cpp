// Painting on X11: cairo contexts over the main window's backing image and over bitmaps, the
// embedded image resources, Pango text and the capture cursor.
#include <algorithm>
#include <cstring>

#include "platform/x11/x11_state.h"
#include "resources/bitmap_file.h"

namespace x11res {
// The raw bytes of the embedded images, each with its length. LoadBitmapResource hands the first
// two to DecodeBitmapFile, and CaptureCursor hands the third to DecodeCursorFile.
extern const std::uint8_t kBack[];
extern const std::size_t kBackSize;
extern const std::uint8_t kCapcur[];
extern const std::size_t kCapcurSize;
extern const std::uint8_t kCursor[];
extern const std::size_t kCursorSize;
}  // namespace x11res

namespace plat {

// Owns one cairo image surface. DeleteBitmap destroys the surface together with the handle.
struct BitmapHandle {
  cairo_surface_t* surface = nullptr;
};

struct FontHandle {
  int height = 0;
  int weight = 0;
  int pitchAndFamily = 0;
  std::string face;                             // code page 932
  // Once Describe has built the description, DeleteFont is the only thing that frees it, so later
  // changes to height, weight or face would not reach drawing.
  PangoFontDescription* description = nullptr;  // realised on first use
};

// One handle type serves three kinds of context. Window paints set window and a cr over the
// backing surface. Memory contexts set memory and bitmap, with cr left null when the bitmap is
// null. Wrapped GTK contexts set only cr. Font, colour and transparent are state that DrawTextAt
// reads; they start as no font, colour 0 and an opaque background.
struct DrawContextHandle {
  cairo_t* cr = nullptr;
  bool memory = false;
  Window window = nullptr;
  Bitmap bitmap = nullptr;
  Font font = nullptr;
  Colour colour = 0;
  bool transparent = false;
};

}  // namespace plat

namespace x11 {
namespace {

// Copies a decoded image row by row into a new ARGB32 surface, using cairo's stride, which may be
// more than four bytes times the width. Pixels with alpha 0 become 0; all others are copied as
// they are. The caller owns the returned surface. Flushing before the writes and marking dirty
// after them is how cairo requires direct access to image data.
cairo_surface_t* SurfaceOf(const DecodedImage& image) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < image.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < image.width; ++x) {
      // cairo wants premultiplied alpha: a transparent pixel is all zero.
      const std::uint32_t pixel = image.at(x, y);
      row[x] = (pixel >> 24) == 0 ? 0 : pixel;
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

// Decodes the cursor resource on the first call only. Because tried stays true even when decoding
// fails, later calls return null without retrying, and SetCursor then shows the default cursor.
// The temporary surface is destroyed once GDK has built the cursor from it.
GdkCursor* CaptureCursor() {
  static GdkCursor* cursor = nullptr;
  static bool tried = false;
  if (tried) return cursor;
  tried = true;
  DecodedImage image;
  if (!DecodeCursorFile(x11res::kCursor, x11res::kCursorSize, image)) return nullptr;
  cairo_surface_t* surface = SurfaceOf(image);
  cursor = gdk_cursor_new_from_surface(gdk_display_get_default(), surface, image.hotX, image.hotY);
  cairo_surface_destroy(surface);
  return cursor;
}

// Caches the Pango description in the handle, so only the first call does the work. The face is
// converted from code page 932 to UTF-8 before a family is chosen. It counts as proportional only
// when the low two bits of pitchAndFamily are not 1 and the face contains the byte sequence
// searched for. Otherwise FamilyFor is asked for a fixed-pitch family.
PangoFontDescription* Describe(plat::FontHandle& font) {
  if (font.description != nullptr) return font.description;
  const std::string face = Cp932ToUtf8(font.face);
  // Fixed-pitch faces (the low bits of pitchAndFamily) and the gothic faces without "P".
  const bool proportional = (font.pitchAndFamily & 3) != 1 && face.find("\xEF\xBC\xB0") != std::string::npos;
  font.description = pango_font_description_new();
  pango_font_description_set_family(font.description, FamilyFor(face, proportional).c_str());
  // Windows' height: negative is the character height, positive the cell height; 0 the default.
  const int height = font.height == 0 ? 12 : std::abs(font.height);
  pango_font_description_set_absolute_size(font.description, height * PANGO_SCALE);
  pango_font_description_set_weight(font.description, font.weight >= 600 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  return font.description;
}

// A colour 0x00BBGGRR as cairo's source.
void UseColour(cairo_t* cr, plat::Colour colour) {
  // Example: 0x0000FF gives pure red and 0xFF0000 gives pure blue; the top byte is ignored.
  cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0);
}

}  // namespace

// The handle does not own cr. FreeCairoContext deletes only the handle and leaves GTK to destroy
// cr after its draw signal.
plat::DrawContext WrapCairoContext(cairo_t* cr) {
  auto* context = new plat::DrawContextHandle;
  context->cr = cr;
  return context;
}

void FreeCairoContext(plat::DrawContext context) { delete context; }

}  // namespace x11

namespace plat {

using namespace x11;

// Returns null for a window that is dead, is not the main window, or has no backing surface.
// Otherwise it tells the loop a paint has begun and draws into the backing surface, not straight
// to the screen. Each non-null result must be passed to EndPaint.
DrawContext BeginPaint(Window window) {
  WindowRecord* record = FindLive(window);
  if (record == nullptr || record->kind != Kind::Main || record->backing == nullptr) return nullptr;
  loop::PaintBegun(window);
  auto* context = new DrawContextHandle;
  context->cr = cairo_create(record->backing);
  context->window = window;
  return context;
}

// Destroys the cairo context first, so the drawing is complete on the backing surface, then asks
// GTK to redraw the area that shows it. A null context skips the redraw as well.
void EndPaint(Window window, DrawContext context) {
  if (context == nullptr) return;
  cairo_destroy(context->cr);
  delete context;
  const WindowRecord* record = FindLive(window);
  if (record != nullptr && record->area != nullptr) gtk_widget_queue_draw(record->area);
}

// Only the two names compared below are known. Any other name, a null name or a decoding failure
// gives null. The instance argument is not used.
Bitmap LoadBitmapResource(Instance, const char* name) {
  if (name == nullptr) return nullptr;
  const std::uint8_t* bytes = nullptr;
  std::size_t size = 0;
  if (std::strcmp(name, "IDB_BACK") == 0) {
    bytes = x11res::kBack;
    size = x11res::kBackSize;
  } else if (std::strcmp(name, "IDB_CAPCUR") == 0) {
    bytes = x11res::kCapcur;
    size = x11res::kCapcurSize;
  } else {
    return nullptr;
  }
  DecodedImage image;
  if (!DecodeBitmapFile(bytes, size, image)) return nullptr;
  auto* bitmap = new BitmapHandle;
  bitmap->surface = SurfaceOf(image);
  return bitmap;
}

// A null bitmap gives an empty Size.
Size GetBitmapSize(Bitmap bitmap) {
  if (bitmap == nullptr) return Size{};
  return Size{cairo_image_surface_get_width(bitmap->surface), cairo_image_surface_get_height(bitmap->surface)};
}

void DeleteBitmap(Bitmap bitmap) {
  if (bitmap == nullptr) return;
  cairo_surface_destroy(bitmap->surface);
  delete bitmap;
}

// The reference context is not used. With a null bitmap the context has no cairo context, so
// drawing into it does nothing and copying from it does nothing.
DrawContext CreateMemoryContext(DrawContext, Bitmap bitmap) {
  auto* context = new DrawContextHandle;
  context->memory = true;
  context->bitmap = bitmap;
  if (bitmap != nullptr) context->cr = cairo_create(bitmap->surface);
  return context;
}

void DeleteMemoryContext(DrawContext context) {
  if (context == nullptr) return;
  if (context->cr != nullptr) cairo_destroy(context->cr);
  delete context;
}

// Copies from the source context's bitmap, not from its cairo context, so only memory contexts
// with a bitmap can be sources. The SOURCE operator replaces target pixels, alpha included,
// instead of blending. Example: x 10 and sourceX 4 place the bitmap at 6, so source column 4 lands
// on target column 10. Save and restore keep the operator and source from reaching later drawing.
void CopyPixels(DrawContext target, int x, int y, int width, int height, DrawContext source, int sourceX, int sourceY) {
  if (target == nullptr || target->cr == nullptr || source == nullptr || source->bitmap == nullptr) return;
  cairo_t* cr = target->cr;
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, source->bitmap->surface, x - sourceX, y - sourceY);
  cairo_rectangle(cr, x, y, width, height);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The third argument is not used. A null face is stored as an empty string, which FamilyFor
// replaces with a fallback family.
Font MakeFont(int height, int weight, int, int pitchAndFamily, const char* face) {
  auto* font = new FontHandle;
  font->height = height;
  font->weight = weight;
  font->pitchAndFamily = pitchAndFamily;
  font->face = face != nullptr ? face : "";
  return font;
}

void DeleteFont(Font font) {
  if (font == nullptr) return;
  if (font->description != nullptr) pango_font_description_free(font->description);
  delete font;
}

// Only the pointer is stored, so the font must outlive its use in this context.
void SelectFont(DrawContext context, Font font) {
  if (context != nullptr) context->font = font;
}

// Nothing here turns the opaque background back on for the same context.
void SetTransparentText(DrawContext context) {
  if (context != nullptr) context->transparent = true;
}

void SetTextColour(DrawContext context, Colour colour) {
  if (context != nullptr) context->colour = colour;
}

// length counts code page 932 bytes, not characters. Without a selected font, a static fallback
// shared by all contexts is used. When the context is not transparent, the layout's pixel extent
// is first filled with white, then the text is drawn in the context's colour with its top-left
// corner at x, y.
void DrawTextAt(DrawContext context, int x, int y, const char* text, int length) {
  if (context == nullptr || context->cr == nullptr || text == nullptr || length <= 0) return;
  const std::string utf8 = Cp932ToUtf8(std::string_view(text, static_cast<std::size_t>(length)));
  cairo_t* cr = context->cr;
  PangoLayout* layout = pango_cairo_create_layout(cr);
  static FontHandle fallback{12, 400, 1, "", nullptr};
  pango_layout_set_font_description(layout, Describe(context->font != nullptr ? *context->font : fallback));
  pango_layout_set_text(layout, utf8.c_str(), -1);
  cairo_save(cr);
  if (!context->transparent) {
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
  }
  UseColour(cr, context->colour);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
  g_object_unref(layout);
}

// Empty and inverted rectangles are skipped. Right and bottom are exclusive, so left 0 and right 3
// fill columns 0 to 2.
void FillRectangle(DrawContext context, Rect area, Colour colour) {
  if (context == nullptr || context->cr == nullptr || area.right <= area.left || area.bottom <= area.top) return;
  cairo_t* cr = context->cr;
  cairo_save(cr);
  UseColour(cr, colour);
  cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
  cairo_fill(cr);
  cairo_restore(cr);
}

// A line whose ends are the same point draws nothing.
void DrawLine(DrawContext context, Point from, Point to, Colour colour) {
  if (context == nullptr || context->cr == nullptr || (from.x == to.x && from.y == to.y)) return;
  cairo_t* cr = context->cr;
  cairo_save(cr);
  UseColour(cr, colour);
  cairo_set_line_width(cr, 1.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  // Through the pixels' centres, so that a level or upright line covers whole pixels; the butt
  // cap stops at the end point's centre, which leaves it about as LineTo does.
  cairo_move_to(cr, from.x + 0.5, from.y + 0.5);
  cairo_line_to(cr, to.x + 0.5, to.y + 0.5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Always acts on the main window's drawing area. Any cursor other than Capture passes null, which
// restores the default. The flush sends the change at once instead of at the next round of events.
void SetCursor(Cursor cursor) {
  const WindowRecord* record = FindLive(X().mainWindow);
  if (record == nullptr || record->area == nullptr) return;
  GdkWindow* gdkWindow = gtk_widget_get_window(record->area);
  if (gdkWindow == nullptr) return;
  gdk_window_set_cursor(gdkWindow, cursor == Cursor::Capture ? CaptureCursor() : nullptr);
  gdk_display_flush(gdk_display_get_default());
}

}  // namespace plat
