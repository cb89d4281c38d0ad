// The game's windows on the simulated desktop: the window class, the main window, its frame and
// place on the screen, and the pointer capture and cursor.
#include <algorithm>

#include "platform/sim/sim_state.h"

namespace plat {

using namespace sim::detail;

Window CreateMainWindow(Instance, const char* className, const char* title, int width, int height) {
  return loop::CreateWindowOfClass(className, [&](WindowProc procedure) {
    Desktop& d = Sim();
    WindowRecord& record = d.windows.emplace_back();
    record.kind = WindowKind::Game;
    record.title = title != nullptr ? title : "";
    record.rect = Rect{0, 0, width, height};
    record.procedure = procedure;
    Note(sim::kWindows, "create main " + Quote(title != nullptr ? title : "") + " " + Dimensions(width, height));
    return MakeWindowHandle(d.windows.size() - 1);
  });
}

void ShowWindow(Window window, bool show) {
  WindowRecord* record = FindLiveWindow(window);
  if (record == nullptr) return;
  Note(sim::kWindows, std::string(show ? "show " : "hide ") + sim::NameOf(window));
  if (record->kind == WindowKind::Other) return;  // the game never shows others' windows
  const bool wasVisible = record->visible;
  record->visible = show;
  if (show) {
    // Showing activates the window; a window that appears must be painted.
    Sim().focus = window;
    if (!wasVisible) msgq::Invalidate(loop::Queue(), window);
  } else {
    MoveFocusAway(window);
  }
}

void InvalidateWindow(Window window) {
  WindowRecord* record = FindLiveWindow(window);
  if (record == nullptr) return;
  Note(sim::kPaint, "invalidate " + sim::NameOf(window));
  // Dialogs paint themselves (their controls); only game windows receive kWmPaint.
  if (record->kind == WindowKind::Game) msgq::Invalidate(loop::Queue(), window);
}

void DestroyWindow(Window window) {
  WindowRecord* record = FindLiveWindow(window);
  if (record == nullptr || record->kind == WindowKind::Other) return;
  Note(sim::kWindows, "destroy " + sim::NameOf(window));
  record->visible = false;
  MoveFocusAway(window);
  SendToWindow(window, kWmDestroy, 0, 0);
  record = FindWindow(window);
  record->alive = false;
  loop::ForgetWindow(window);
  if (Sim().captured == window) Sim().captured = nullptr;
}

Rect GetClientRect(Window window) {
  const WindowRecord* record = FindLiveWindow(window);
  if (record == nullptr) return Rect{};
  const Desktop& d = Sim();
  int width = record->rect.right - record->rect.left;
  int height = record->rect.bottom - record->rect.top;
  if (record->kind == WindowKind::Game) {
    width -= d.frameLeft + d.frameRight;
    height -= d.frameTop + d.frameBottom;
  }
  return Rect{0, 0, std::max(width, 0), std::max(height, 0)};
}

Rect GetWindowRect(Window window) {
  const WindowRecord* record = FindLiveWindow(window);
  return record == nullptr ? Rect{} : record->rect;
}

void MoveWindow(Window window, int x, int y, int width, int height, bool repaint) {
  WindowRecord* record = FindLiveWindow(window);
  if (record == nullptr || record->kind == WindowKind::Other) return;
  record->rect = Rect{x, y, x + width, y + height};
  Note(sim::kWindows, "move " + sim::NameOf(window) + " " + At(x, y) + " " + Dimensions(width, height));
  if (repaint) InvalidateWindow(window);
}

Point ClientToScreen(Window window, Point client) {
  const WindowRecord* record = FindLiveWindow(window);
  if (record == nullptr) return client;
  const bool framed = record->kind == WindowKind::Game;
  return Point{record->rect.left + (framed ? Sim().frameLeft : 0) + client.x,
               record->rect.top + (framed ? Sim().frameTop : 0) + client.y};
}

void CapturePointer(Window window) {
  if (FindLiveWindow(window) == nullptr) return;
  Sim().captured = window;
  Note(sim::kPointer, "capture pointer " + sim::NameOf(window));
}

void ReleasePointer() {
  Sim().captured = nullptr;
  Note(sim::kPointer, "release pointer");
}

void SetCursor(Cursor cursor) { Note(sim::kPointer, cursor == Cursor::Capture ? "cursor capture" : "cursor arrow"); }

}  // namespace plat
