// The simulated desktop's one state and its handles, and the test-facing API of sim.h for the
// desktop's windows and the keyboard focus.
#include <algorithm>
#include <utility>

#include "platform/sim/sim_state.h"

namespace sim {
namespace detail {

Desktop& Sim() {
  // One desktop per process; Reset assigns a fresh Desktop to this same object rather than making
  // a new one.
  static Desktop desktop;
  return desktop;
}

std::deque<FontRecord>& Fonts() {
  // Held apart from Desktop, so the assignment in Reset leaves the fonts in place.
  static std::deque<FontRecord> fonts;
  return fonts;
}

// ---------------------------------------------------------------------------------------------
// Handles: bits 0-23 hold position + 1, bits 24 and up the generation of the desktop.

namespace {

// With generation 3, position 0 gives (3 << 24) | 1, that is 0x3000001.
constexpr int kIndexBits = 24;
constexpr std::uintptr_t kIndexMask = (std::uintptr_t{1} << kIndexBits) - 1;

std::uintptr_t Pack(std::size_t index) {
  // Position plus one, so that no handle is zero, even in generation 0 at position 0.
  return (static_cast<std::uintptr_t>(Sim().generation) << kIndexBits) | (index + 1);
}

// The position a handle names in a table of `size` records, or -1.
long Unpack(const void* handle, std::size_t size) {
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  // Null and every handle packed before the last Reset find nothing, because Reset raises the
  // generation.
  if (value == 0 || (value >> kIndexBits) != Sim().generation) return -1;
  const std::uintptr_t index = (value & kIndexMask) - 1;
  // A position past the end of the table also yields -1.
  return index < size ? static_cast<long>(index) : -1;
}

}  // namespace

plat::Window MakeWindowHandle(std::size_t index) { return reinterpret_cast<plat::Window>(Pack(index)); }
plat::DrawContext MakeContextHandle(std::size_t index) { return reinterpret_cast<plat::DrawContext>(Pack(index)); }
plat::Bitmap MakeBitmapHandle(std::size_t index) { return reinterpret_cast<plat::Bitmap>(Pack(index)); }

// Returns closed and destroyed windows too (alive false); FindLiveWindow filters them out.
WindowRecord* FindWindow(plat::Window window) {
  const long index = Unpack(window, Sim().windows.size());
  return index < 0 ? nullptr : &Sim().windows[static_cast<std::size_t>(index)];
}

WindowRecord* FindLiveWindow(plat::Window window) {
  WindowRecord* record = FindWindow(window);
  return record != nullptr && record->alive ? record : nullptr;
}

ContextRecord* FindContext(plat::DrawContext context) {
  const long index = Unpack(context, Sim().contexts.size());
  return index < 0 ? nullptr : &Sim().contexts[static_cast<std::size_t>(index)];
}

BitmapRecord* FindBitmap(plat::Bitmap bitmap) {
  const long index = Unpack(bitmap, Sim().bitmaps.size());
  return index < 0 ? nullptr : &Sim().bitmaps[static_cast<std::size_t>(index)];
}

// Font handles carry no generation: fonts live across every Reset.
FontRecord* FindFont(plat::Font font) {
  const auto value = reinterpret_cast<std::uintptr_t>(font);
  // A font handle is its position plus one, so 0 and anything past the end find nothing.
  if (value == 0 || value > Fonts().size()) return nullptr;
  return &Fonts()[value - 1];
}

void MoveFocusAway(plat::Window leaving) {
  Desktop& d = Sim();
  // Only the window that holds the focus passes it on, to the topmost live window of another
  // application, never to a game window, or to nobody.
  if (d.focus != leaving) return;
  d.focus = nullptr;
  for (std::size_t i = d.windows.size(); i-- > 0;) {
    const WindowRecord& record = d.windows[i];
    if (record.alive && record.kind == WindowKind::Other) {
      d.focus = MakeWindowHandle(i);
      return;
    }
  }
}

plat::Window OtherWindowAt(plat::Point screen) {
  Desktop& d = Sim();
  // From the end because the last window added lies on top; hidden and closed windows, and the
  // game's own, are never hit.
  for (std::size_t i = d.windows.size(); i-- > 0;) {
    const WindowRecord& record = d.windows[i];
    if (record.alive && record.visible && record.kind == WindowKind::Other && record.rect.Contains(screen)) {
      return MakeWindowHandle(i);
    }
  }
  return nullptr;
}

}  // namespace detail

using namespace detail;

// ---------------------------------------------------------------------------------------------
// The desktop

void Reset(std::uint32_t seed) {
  Desktop& d = Sim();
  // Handles from before this Reset stop resolving, since they carry the old generation.
  const std::uint32_t generation = d.generation + 1;
  // The failure handler outlives the reset: it is moved out and put back after the assignment.
  auto handler = std::move(d.failureHandler);
  d = Desktop{};
  d.generation = generation;
  d.failureHandler = std::move(handler);
  d.jitter.seed(seed);
  d.calendarSeconds = 1'764'892'800;  // 5 December 2025, 00:00 UTC
  d.localDate = plat::LocalDate{2025, 12, 5};
  d.bitmapResources = {{"IDB_BACK", plat::Size{300, 400}}, {"IDB_CAPCUR", plat::Size{32, 32}}};
  loop::Reset();
}

plat::Instance ModuleInstance() { return reinterpret_cast<plat::Instance>(std::uintptr_t{0x400000}); }

plat::Window AddWindow(std::string_view titleCp932, plat::Rect rect) {
  Desktop& d = Sim();
  WindowRecord record;
  record.kind = WindowKind::Other;
  // Counts from 1 since Reset and is never reused, even after the window closes.
  record.number = ++d.otherWindows;
  record.visible = true;
  record.title = std::string(titleCp932);
  record.rect = rect;
  d.windows.push_back(std::move(record));
  return MakeWindowHandle(d.windows.size() - 1);
}

void CloseWindow(plat::Window window) {
  WindowRecord* record = FindLiveWindow(window);
  // Unknown and already closed handles and the game's own windows are ignored.
  if (record == nullptr || record->kind != WindowKind::Other) return;
  // The record stays in the table, so its handle still resolves for TitleOf and NameOf.
  record->alive = false;
  record->visible = false;
  MoveFocusAway(window);
}

bool IsOpen(plat::Window window) { return FindLiveWindow(window) != nullptr; }

void SetTitleReadable(plat::Window window, bool readable) {
  // Applies to closed windows as well, since FindWindow does not check liveness.
  if (WindowRecord* record = FindWindow(window)) record->readable = readable;
}

std::string TitleOf(plat::Window window) {
  const WindowRecord* record = FindWindow(window);
  // A closed window still reports its last title; an unknown handle gives "".
  return record == nullptr ? std::string() : record->title;
}

std::string NameOf(plat::Window window) {
  const WindowRecord* record = FindWindow(window);
  // "unknown" covers a handle from an earlier Reset or past the end of the table.
  if (record == nullptr) return window == nullptr ? "none" : "unknown";
  switch (record->kind) {
    case WindowKind::Game: return "main";
    case WindowKind::Dialog: return "dialog " + std::to_string(record->dialog.templateId);
    case WindowKind::Other: return std::to_string(record->number);
  }
  return "unknown";
}

plat::Window MainWindow() {
  Desktop& d = Sim();
  // The first live game window in table order; dialogs do not count.
  for (std::size_t i = 0; i < d.windows.size(); ++i) {
    if (d.windows[i].alive && d.windows[i].kind == WindowKind::Game) return MakeWindowHandle(i);
  }
  return nullptr;
}

bool IsShown(plat::Window window) {
  const WindowRecord* record = FindLiveWindow(window);
  return record != nullptr && record->visible;
}

void SetFrame(int left, int top, int right, int bottom) {
  Desktop& d = Sim();
  d.frameLeft = left;
  d.frameTop = top;
  d.frameRight = right;
  d.frameBottom = bottom;
}

// A closed or unknown window leaves nobody with the focus.
void FocusWindow(plat::Window window) { Sim().focus = FindLiveWindow(window) ? window : nullptr; }
plat::Window FocusedWindow() { return Sim().focus; }

}  // namespace sim
