// The main window: class, creation, the window procedure with its dispatch table, and the
// handlers of creation, paint, close and teardown.
#include "app/main_window.h"

#include "app/app.h"
#include "app/app_instance.h"
#include "app/desktop_notice.h"
#include "app/menu.h"
#include "app/status.h"
#include "capture/capture.h"
#include "game/driver.h"
#include "game/keyboard_hook.h"
#include "game/tick_clock.h"
#include "players/roster.h"
#include "support/random.h"
#include "words/word_library.h"

ShellState Shell{};

namespace {

// One row per handled message: how its parameters are unpacked for the handler. Every handled
// message answers 0; WM_CREATE is answered apart (its handler can refuse the window).
struct DispatchEntry {
  unsigned message;
  void (*handle)(plat::Window window, std::uintptr_t wParam, std::intptr_t lParam);
};

unsigned KeyFlags(std::uintptr_t wParam) { return static_cast<unsigned>(wParam); }

constexpr DispatchEntry kDispatch[] = {
    {plat::kWmDestroy, [](plat::Window w, std::uintptr_t, std::intptr_t) { OnDestroy(w); }},
    {plat::kWmPaint, [](plat::Window w, std::uintptr_t, std::intptr_t) { OnPaint(w); }},
    {plat::kWmClose, [](plat::Window w, std::uintptr_t, std::intptr_t) { OnClose(w); }},
    {plat::kWmEndSession, [](plat::Window w, std::uintptr_t wParam, std::intptr_t) { OnEndSession(w, wParam != 0); }},
    {plat::kWmKeyDown,
     [](plat::Window w, std::uintptr_t wParam, std::intptr_t lParam) {
       OnKeyDown(w, static_cast<int>(wParam), true, static_cast<std::int16_t>(lParam & 0xFFFF),
                 static_cast<unsigned>((lParam >> 16) & 0xFFFF));
     }},
    {plat::kWmCommand,
     [](plat::Window w, std::uintptr_t wParam, std::intptr_t lParam) {
       OnCommand(w, static_cast<int>(wParam & 0xFFFF), lParam, static_cast<int>((wParam >> 16) & 0xFFFF));
     }},
    {plat::kWmTimer, [](plat::Window w, std::uintptr_t wParam, std::intptr_t) { OnTimer(w, static_cast<unsigned>(wParam)); }},
    {plat::kWmMouseMove,
     [](plat::Window w, std::uintptr_t wParam, std::intptr_t lParam) {
       OnMouseMove(w, plat::PointParamX(lParam), plat::PointParamY(lParam), KeyFlags(wParam));
     }},
    {plat::kWmLButtonDown,
     [](plat::Window w, std::uintptr_t wParam, std::intptr_t lParam) {
       OnLButtonDown(w, false, plat::PointParamX(lParam), plat::PointParamY(lParam), KeyFlags(wParam));
     }},
    {plat::kWmLButtonUp,
     [](plat::Window w, std::uintptr_t wParam, std::intptr_t lParam) {
       OnLButtonUp(w, plat::PointParamX(lParam), plat::PointParamY(lParam), KeyFlags(wParam));
     }},
};

}  // namespace

bool RegisterMainClass(plat::Instance instance) {
  return plat::RegisterWindowClass(instance, kMainClassName, MainWndProc);
}

bool CreateMainWindow(plat::Instance instance, int showCommand) {
  plat::Window window =
      plat::CreateMainWindow(instance, kMainClassName, kMainWindowTitle, kMainOuterWidth, kMainOuterHeight);
  if (window == nullptr) return false;
  AppInstance = instance;
  plat::ShowWindow(window, showCommand != 0);
  plat::UpdateWindow(window);
  ShowStartNotice(window);
  return true;
}

std::intptr_t MainWndProc(plat::Window window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (message == plat::kWmCreate) return OnCreate(window) ? 0 : -1;
  for (const DispatchEntry& entry : kDispatch) {
    if (entry.message == message) {
      entry.handle(window, wParam, lParam);
      return 0;
    }
  }
  return plat::DefaultWindowProc(window, message, wParam, lParam);
}

bool OnCreate(plat::Window window) {
  if (!Shell.seeded) {
    SeedRandom(plat::CalendarSeconds());
    Shell.seeded = true;
  }
  LoadOrCreateRoster();
  ReportFileFault(window);
  ReportError(window, LoadWordLibrary());
  return true;
}

void OnPaint(plat::Window window) {
  Shell.paintContext = plat::BeginPaint(window);
  if (!Shell.firstPaintDone) {
    // Whatever the desktop's frame sizes, the client area becomes exactly 300 by 400. The move
    // invalidates the window, so a second paint follows this one.
    const plat::Rect client = plat::GetClientRect(window);
    const plat::Rect outer = plat::GetWindowRect(window);
    const int frameWidth = (outer.right - outer.left) - (client.right - client.left);
    const int frameHeight = (outer.bottom - outer.top) - (client.bottom - client.top);
    plat::MoveWindow(window, outer.left, outer.top, frameWidth + kClientWidth, frameHeight + kClientHeight, true);
    Shell.firstPaintDone = true;
  }
  PaintMainWindow(window, Shell.paintContext);
  plat::EndPaint(window, Shell.paintContext);
  Shell.paintContext = nullptr;
}

void OnClose(plat::Window window) { plat::DestroyWindow(window); }

void OnEndSession(plat::Window window, bool ending) {
  // The process may be ended as soon as this returns, with no WM_CLOSE or WM_DESTROY: the
  // teardown of a close, titles given back first, happens now.
  if (ending) OnClose(window);
}

void OnDestroy(plat::Window window) {
  RestoreCapturedTitles();
  RemoveKeyboardHook();
  if (Flags.GameActive != 0) plat::StopTimer(window, kRunTimerId);
  if (MenuFont != nullptr) plat::DeleteFont(MenuFont);
  MenuFont = nullptr;
  ReleaseMenuPicture();
  plat::PostQuitMessage(0);
}

void OnCommand(plat::Window, int, std::intptr_t, int) {}

void ResetShell() { Shell = ShellState{}; }
