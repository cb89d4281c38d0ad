// The message loop in Win32's order for the desktops that have no native one (sim, x11), around
// the queue of platform/queue: the window classes, dispatch with paint validation, the outer loop
// and the nested modal loops, the quit request, the timers' periods and SendToWindow. It
// implements these operations of platform.h for its backend: RegisterWindowClass, UpdateWindow,
// SendToWindow, DefaultWindowProc, PostQuitMessage and RunMessageLoop.
//
// It is compiled into the backend's library. The backend supplies what is its own, the functions
// under "What the desktop supplies": its clock, its windows' procedures, whether a window may be
// painted, the pace of timer ticks, and waiting for the desktop until a deadline. It calls the
// functions under "What the backend calls" as things happen on its desktop.
//
// One step of a loop: timers whose time has come get a pending tick; input that has arrived is
// let in (unless the loop has just waited, which did that); the next message by the queue's order
// is dispatched; when none waits, the loop waits for the desktop until the next tick is due.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/platform.h"
#include "platform/queue/message_queue.h"

namespace loop {

using Millis = msgq::Millis;

// What a wait for the desktop came to.
struct Waited {
  bool endLoop = false;  // the loop ends: the desktop has nothing more to give it
  int exitCode = 0;      // what RunMessageLoop returns when it ends so
};

// ---------------------------------------------------------------------------------------------
// What the desktop supplies (each backend that links this in defines these)

// Desktop time as the backend counts it (milliseconds unless it says otherwise), never wrapping:
// the clock of the timers' due times and of WaitForDesktop's deadline.
Millis Now();

// The procedure of a live window of the program (the main window's, a dialog's); null for any
// other window, a destroyed one included.
plat::WindowProc ProcedureOf(plat::Window window);

// Whether a window may be painted now: a live window of the program that takes kWmPaint and is
// shown. A window that may not keeps its invalid state until it may.
bool CanPaint(plat::Window window);

// How long after its due time the next tick of `timer` comes, in Now's units, for a timer that
// asked for `periodMs` (at least 1): that period, or the desktop's own pace. Asked when the timer
// starts (`timer.due` is then now) and whenever a tick becomes pending.
Millis TickInterval(const msgq::QueueTimer& timer, unsigned periodMs);

// Lets the input that has arrived meanwhile into the queue, without waiting.
void PumpDesktop();

// Nothing waits in RunMessageLoop: waits for the desktop until `deadline` (the next timer tick;
// none: as long as it takes) and lets what arrives into the queue.
Waited WaitForDesktop(std::optional<Millis> deadline);

// A timer's tick is about to be delivered.
void NoteTick(plat::Window window, unsigned id);

// ---------------------------------------------------------------------------------------------
// What the backend calls

// Forgets every window class, message, paint and timer: the program's process has ended. Loops
// still running unwind their own depth.
void Reset();

// The queue, for the backend's input and invalidations.
msgq::MessageQueue& Queue();

// CreateWindow: `make` makes the window of the program with the procedure of class `className`
// (its record, its desktop's window) and returns it, or null; kWmCreate is sent to it then. Null
// for a class never registered, when `make` fails, or when the procedure answers kWmCreate with
// -1 (the window is destroyed again).
plat::Window CreateWindowOfClass(const char* className,
                                 const std::function<plat::Window(plat::WindowProc procedure)>& make);

// BeginPaint: validates the window. A paint whose procedure began none is validated after it.
void PaintBegun(plat::Window window);

// Forgets every message, paint, timer and period of a window that is destroyed.
void ForgetWindow(plat::Window window);

// Starts or restarts a timer: its first tick comes one TickInterval from now. Stops one.
void StartTimer(plat::Window window, unsigned id, unsigned periodMs);
void StopTimer(plat::Window window, unsigned id);

// Dispatches the next message that waits now; false when none does (a quit request stays).
bool DispatchOne();

// A nested loop (a box, a dialog): dispatches until `done` holds or a quit is requested, which it
// leaves to the outer loop. When nothing waits it calls `wait` (by default WaitForDesktop); the
// loop ends when `wait` says so.
void RunModal(const std::function<bool()>& done,
              const std::function<Waited(std::optional<Millis> deadline)>& wait = {});

// How many modal loops run now (the main window takes no input then).
int ModalDepth();

// What a dialog's loop returns: the result given to EndDialog, 0 when a quit request ended it,
// -1 when it ended otherwise (the desktop gave up on it).
std::intptr_t DialogResult(bool ended, std::intptr_t result);

}  // namespace loop
