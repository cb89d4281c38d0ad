// Painting on the simulated desktop: paint and memory contexts, bitmaps and fonts, recorded draw
// call by draw call.
#include <cstdio>

#include "platform/sim/sim_state.h"

namespace plat {

using namespace sim::detail;

namespace {

// The low byte is printed first, then the next two, each as two hex digits. So 0x00336699 gives
// "#996633". The buffer of 8 holds '#', six digits and the terminator.
std::string ColourName(Colour colour) {
  char name[8];
  std::snprintf(name, sizeof name, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  return name;
}

// The live context `context` names, else null (a context ended or never made draws nothing).
const ContextRecord* LiveContext(DrawContext context) {
  // Unlike SelectFont and the other setters, which change any record FindContext returns, draw
  // calls go through this function, so a context that has ended records nothing.
  const ContextRecord* record = FindContext(context);
  return record != nullptr && record->alive ? record : nullptr;
}

// A draw call of `kind` at (x, y) in `record`: on its window, or on none for a memory context.
sim::DrawCall DrawCallIn(const ContextRecord& record, sim::DrawCall::Kind kind, int x, int y) {
  sim::DrawCall call{};
  call.kind = kind;
  // A memory context's draws are recorded with a null window.
  call.window = record.memory ? nullptr : record.window;
  call.x = x;
  call.y = y;
  return call;
}

}  // namespace

// Only game windows can be painted. The handle is the new record's index in the context list, and
// loop::PaintBegun is told before the context is made.
DrawContext BeginPaint(Window window) {
  WindowRecord* record = FindLiveWindow(window);
  if (record == nullptr || record->kind != WindowKind::Game) return nullptr;
  loop::PaintBegun(window);
  Desktop& d = Sim();
  ContextRecord context;
  context.window = window;
  d.contexts.push_back(context);
  Note(sim::kPaint, "paint " + sim::NameOf(window));
  return MakeContextHandle(d.contexts.size() - 1);
}

// Ending a memory context, an unknown handle, or a paint context twice fails the test and changes
// nothing.
void EndPaint(Window, DrawContext context) {
  ContextRecord* record = FindContext(context);
  if (record == nullptr || record->memory || !record->alive) {
    Fail("EndPaint with a context that is not an open paint context");
    return;
  }
  record->alive = false;
}

// A bitmap loads only for ModuleInstance and a name registered with SetBitmapResource, which also
// supplies its size. Each load adds a new record, so loading twice gives two handles, and each
// must be deleted.
Bitmap LoadBitmapResource(Instance instance, const char* name) {
  Desktop& d = Sim();
  if (instance != sim::ModuleInstance() || name == nullptr) return nullptr;
  const auto found = d.bitmapResources.find(name);
  if (found == d.bitmapResources.end()) return nullptr;
  d.bitmaps.push_back(BitmapRecord{true, name, found->second});
  Note(sim::kPaint, std::string("load bitmap ") + name);
  return MakeBitmapHandle(d.bitmaps.size() - 1);
}

Size GetBitmapSize(Bitmap bitmap) {
  const BitmapRecord* record = FindBitmap(bitmap);
  return record != nullptr && record->alive ? record->size : Size{};
}

// A null handle is ignored quietly. An unknown handle, or one already deleted, fails the test.
void DeleteBitmap(Bitmap bitmap) {
  BitmapRecord* record = FindBitmap(bitmap);
  if (record == nullptr || !record->alive) {
    if (bitmap != nullptr) Fail("a bitmap deleted that does not exist (deleted twice?)");
    return;
  }
  for (const ContextRecord& context : Sim().contexts) {
    if (context.alive && context.memory && context.bitmap == bitmap) {
      Fail("bitmap " + record->name + " deleted while a memory context still holds it");
      return;  // the desktop refuses, as GDI does
    }
  }
  record->alive = false;
  Note(sim::kPaint, "delete bitmap " + record->name);
}

// The first argument is ignored. A dead or unknown bitmap leaves the context with no bitmap, and
// copies from it then log "(no bitmap)".
DrawContext CreateMemoryContext(DrawContext, Bitmap bitmap) {
  Desktop& d = Sim();
  ContextRecord context;
  context.memory = true;
  const BitmapRecord* held = FindBitmap(bitmap);
  context.bitmap = held != nullptr && held->alive ? bitmap : nullptr;
  d.contexts.push_back(context);
  return MakeContextHandle(d.contexts.size() - 1);
}

void DeleteMemoryContext(DrawContext context) {
  ContextRecord* record = FindContext(context);
  if (record == nullptr || !record->memory || !record->alive) {
    if (context != nullptr) Fail("a memory context deleted that does not exist (deleted twice?)");
    return;
  }
  record->alive = false;
}

// Both contexts must be live. The recorded bitmap name is the one held by the source context, or
// empty.
void CopyPixels(DrawContext target, int x, int y, int width, int height, DrawContext source, int sourceX, int sourceY) {
  const ContextRecord* to = LiveContext(target);
  const ContextRecord* from = LiveContext(source);
  if (to == nullptr || from == nullptr) return;
  const BitmapRecord* bitmap = FindBitmap(from->bitmap);
  const std::string name = bitmap != nullptr ? bitmap->name : std::string();
  sim::DrawCall call = DrawCallIn(*to, sim::DrawCall::Kind::Copy, x, y);
  call.width = width;
  call.height = height;
  call.bitmap = name;
  call.sourceX = sourceX;
  call.sourceY = sourceY;
  Sim().draws.push_back(call);
  Note(sim::kPaint, "copy " + (name.empty() ? std::string("(no bitmap)") : name) + " " + At(sourceX, sourceY) + " " +
                        Dimensions(width, height) + " -> " + At(x, y));
}

// Returns the list size after the push, so the first font's handle is 1 and no font handle is
// null. The three middle arguments are not used.
Font MakeFont(int height, int, int, int, const char* face) {
  auto& fonts = Fonts();
  fonts.push_back(FontRecord{true, face != nullptr ? face : "", height});
  return reinterpret_cast<Font>(static_cast<std::uintptr_t>(fonts.size()));
}

void DeleteFont(Font font) {
  FontRecord* record = FindFont(font);
  if (record == nullptr || !record->alive) {
    if (font != nullptr) Fail("a font deleted that does not exist (deleted twice?)");
    return;
  }
  record->alive = false;
}

// Settings are stored on any record FindContext returns, alive or not. Only later draw calls read
// them.
void SelectFont(DrawContext context, Font font) {
  if (ContextRecord* record = FindContext(context)) record->font = font;
}

void SetTransparentText(DrawContext context) {
  if (ContextRecord* record = FindContext(context)) record->transparent = true;
}

void SetTextColour(DrawContext context, Colour colour) {
  if (ContextRecord* record = FindContext(context)) record->colour = colour;
}

// Null text or a length of 0 or less records empty text. The font is recorded as "<face> <height>"
// only while the selected font is alive, and as "" otherwise.
void DrawTextAt(DrawContext context, int x, int y, const char* text, int length) {
  const ContextRecord* record = LiveContext(context);
  if (record == nullptr) return;
  const std::string bytes = text != nullptr && length > 0 ? std::string(text, static_cast<std::size_t>(length)) : "";
  const FontRecord* font = FindFont(record->font);
  sim::DrawCall call = DrawCallIn(*record, sim::DrawCall::Kind::Text, x, y);
  call.text = bytes;
  call.colour = record->colour;
  call.transparent = record->transparent;
  call.font = font != nullptr && font->alive ? font->face + " " + std::to_string(font->height) : "";
  Sim().draws.push_back(call);
  Note(sim::kPaint, "text " + At(x, y) + " " + ColourName(record->colour) + " " + Quote(bytes));
}

// For example, area {10,20,50,30} records a fill at 10,20 of size 40x10.
void FillRectangle(DrawContext context, Rect area, Colour colour) {
  const ContextRecord* record = LiveContext(context);
  if (record == nullptr) return;
  sim::DrawCall call = DrawCallIn(*record, sim::DrawCall::Kind::Fill, area.left, area.top);
  call.width = area.right - area.left;
  call.height = area.bottom - area.top;
  call.colour = colour;
  Sim().draws.push_back(call);
  Note(sim::kPaint,
       "fill " + At(call.x, call.y) + " " + Dimensions(call.width, call.height) + " " + ColourName(colour));
}

void DrawLine(DrawContext context, Point from, Point to, Colour colour) {
  const ContextRecord* record = LiveContext(context);
  if (record == nullptr) return;
  sim::DrawCall call = DrawCallIn(*record, sim::DrawCall::Kind::Line, from.x, from.y);
  call.endX = to.x;
  call.endY = to.y;
  call.colour = colour;
  Sim().draws.push_back(call);
  Note(sim::kPaint, "line " + At(from.x, from.y) + " -> " + At(to.x, to.y) + " " + ColourName(colour));
}

}  // namespace plat

namespace sim {

using namespace detail;

const std::vector<DrawCall>& DrawCalls() { return Sim().draws; }

// Counts live bitmaps, live memory contexts and live fonts. Paint contexts are not counted.
LiveObjects Live() {
  LiveObjects live{0, 0, 0};
  for (const BitmapRecord& bitmap : Sim().bitmaps) live.bitmaps += bitmap.alive ? 1 : 0;
  for (const ContextRecord& context : Sim().contexts) live.memoryContexts += context.alive && context.memory ? 1 : 0;
  for (const FontRecord& font : Fonts()) live.fonts += font.alive ? 1 : 0;
  return live;
}

// Registering a name again replaces its size. Bitmaps already loaded keep the size they were
// loaded with.
void SetBitmapResource(const std::string& name, plat::Size size) { Sim().bitmapResources[name] = size; }
void RemoveBitmapResource(const std::string& name) { Sim().bitmapResources.erase(name); }

}  // namespace sim
