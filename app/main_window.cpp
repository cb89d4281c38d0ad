// The main window: class, creation, the window procedure with its dispatch, and the handlers
// of creation, paint, close and teardown.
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

// Each handled message's parameters unpacked for its handler. Every handled message answers 0;
// WM_CREATE answers -1 when its handler refuses the window.
std::intptr_t MainWndProc(plat::Window window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  const unsigned keyFlags = static_cast<unsigned>(wParam);
  switch (message) {
    case plat::kWmCreate: return OnCreate(window) ? 0 : -1;
    case plat::kWmDestroy: OnDestroy(window); return 0;
    case plat::kWmPaint: OnPaint(window); return 0;
    case plat::kWmClose: OnClose(window); return 0;
    case plat::kWmEndSession: OnEndSession(window, wParam != 0); return 0;
    case plat::kWmKeyDown:
      OnKeyDown(window, static_cast<int>(wParam), true, static_cast<std::int16_t>(lParam & 0xFFFF),
                static_cast<unsigned>((lParam >> 16) & 0xFFFF));
      return 0;
    case plat::kWmCommand:
      OnCommand(window, static_cast<int>(wParam & 0xFFFF), lParam, static_cast<int>((wParam >> 16) & 0xFFFF));
      return 0;
    case plat::kWmTimer: OnTimer(window, static_cast<unsigned>(wParam)); return 0;
    case plat::kWmMouseMove:
      OnMouseMove(window, plat::PointParamX(lParam), plat::PointParamY(lParam), keyFlags);
      return 0;
    case plat::kWmLButtonDown:
      OnLButtonDown(window, false, plat::PointParamX(lParam), plat::PointParamY(lParam), keyFlags);
      return 0;
    case plat::kWmLButtonUp:
      OnLButtonUp(window, plat::PointParamX(lParam), plat::PointParamY(lParam), keyFlags);
      return 0;
    default: return plat::DefaultWindowProc(window, message, wParam, lParam);
  }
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

void ResetShell() {
  Shell = ShellState{};
  AppInstance = nullptr;
}
