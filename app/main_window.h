// The main window: its class, creation, window procedure and the handlers of the messages that
// belong to the window itself (create, paint, close, destroy, command, left button).
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr char kMainClassName[] = "brimet";
constexpr char kMainWindowTitle[] = "brimet";
constexpr int kMainOuterWidth = 306;  // outer size at creation; the first paint corrects it
constexpr int kMainOuterHeight = 420;
constexpr int kClientWidth = 300;  // the client area after the first paint
constexpr int kClientHeight = 400;

// Press area of the drop button beside the name box, which opens "Player Select".
constexpr plat::Rect kPlayerSelectArea{242, 30, 262, 50};

// Life of the main window. Zero at program start; neither flag is ever cleared.
struct ShellState {
  bool seeded;                     // the generator has been seeded (once per process)
  bool firstPaintDone;             // the first paint has fixed the client size
  plat::DrawContext paintContext;  // the context of the paint in progress; null outside one
};
extern ShellState Shell;

// Registers the class "brimet" with MainWndProc; false when the desktop refuses.
bool RegisterMainClass(plat::Instance instance);

// Creates the main window, stores AppInstance, shows it (unless `showCommand` is 0, the hide
// request) and paints it at once; then shows the desktop's notice, if there is one
// (ShowStartNotice). False when the window cannot be created.
bool CreateMainWindow(plat::Instance instance, int showCommand);

std::intptr_t MainWndProc(plat::Window window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

// WM_CREATE: seeds the generator once, loads or creates the roster (saying so when it cannot
// be read or created), loads the word library.
bool OnCreate(plat::Window window);
// WM_PAINT: the first paint sizes the window so that its client area is 300 by 400.
void OnPaint(plat::Window window);
void OnClose(plat::Window window);
// WM_ENDSESSION: when the desktop session does end (log off, shut down), the program closes as
// by its close box.
void OnEndSession(plat::Window window, bool ending);
// WM_DESTROY: titles back, hook removed and timer stopped during a run, drawing objects freed,
// quit posted.
void OnDestroy(plat::Window window);
void OnCommand(plat::Window window, int id, std::intptr_t control, int notification);
// WM_LBUTTONDOWN: capture drag, "Player Select", the start attempt, then "Result".
void OnLButtonDown(plat::Window window, bool doubleClick, int x, int y, unsigned keyFlags);

// Program-start state of the main window's own flags and of AppInstance, which CreateMainWindow
// stores; for tests and the scenario runner.
void ResetShell();
