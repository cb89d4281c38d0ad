// The message queue of the backends without a native one (sim, x11), in Win32's order. It is a
// plain data structure and a "which message next" rule: the backend supplies the clock, the
// waiting and the dispatch, so it can be driven from a test loop or from toolkit callbacks.
//
// Order of retrieval (GetMessage's):
//   1. posted and input messages, first in first out, one at a time;
//   2. the quit request, once nothing posted waits;
//   3. a paint, for a window that is invalid and may be painted now, once nothing above waits
//      (one paint however many invalidations came before it);
//   4. a timer tick, once nothing else waits; each timer has at most one tick pending.
// Sent messages never enter the queue: the backend calls the procedure directly.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/platform.h"

namespace msgq {

// Desktop time in milliseconds, as the backend counts it (never wraps).
using Millis = std::uint64_t;

struct QueuedMessage {
  plat::Window window = nullptr;
  unsigned message = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
};

struct QueueTimer {
  plat::Window window = nullptr;
  unsigned id = 0;
  Millis due = 0;        // when the next tick becomes pending
  bool pending = false;  // a tick waits to be delivered
};

struct MessageQueue {
  std::deque<QueuedMessage> posted;   // input and posted messages, oldest first
  std::vector<plat::Window> invalid;  // windows awaiting a paint, in order of invalidation
  std::vector<QueueTimer> timers;     // in order of starting
  bool quitRequested = false;
  int quitCode = 0;
};

enum class NextKind { None, Posted, Quit, Paint, Timer };

struct NextMessage {
  NextKind kind = NextKind::None;
  QueuedMessage message;  // Posted, Paint (window, kWmPaint) and Timer (window, kWmTimer, id)
  int quitCode = 0;       // Quit
};

void Post(MessageQueue& queue, const QueuedMessage& message);

// Marks the window for one paint; Validate (BeginPaint, or a destroyed window) clears it.
void Invalidate(MessageQueue& queue, plat::Window window);
void Validate(MessageQueue& queue, plat::Window window);
bool IsInvalid(const MessageQueue& queue, plat::Window window);

// Starts or restarts a timer: its first tick becomes pending at `due`; a pending tick of the
// timer it replaces is dropped.
void StartTimer(MessageQueue& queue, plat::Window window, unsigned id, Millis due);
// False when there was no such timer. A pending tick is dropped with it.
bool StopTimer(MessageQueue& queue, plat::Window window, unsigned id);

// Makes pending every timer whose due time has come (a timer already pending stays so: ticks
// never pile up) and schedules its next due time with `interval`, which the backend chooses
// per tick (the desktop's pace). A timer that fell behind by more than one interval resumes
// from `now` rather than catching up.
void ExpireTimers(MessageQueue& queue, Millis now, const std::function<Millis(const QueueTimer& timer)>& interval);

// The earliest due time of a timer that is not yet pending: when the backend must wake up.
std::optional<Millis> NextTimerDue(const MessageQueue& queue);

// Ends the loop after the messages already posted (PostQuitMessage).
void RequestQuit(MessageQueue& queue, int exitCode);

// Takes the next message by the order above, removing it from the queue; None when nothing
// waits. `canPaint` says whether a window may be painted now (a hidden one may not: it keeps
// its invalid state until shown). A paint is not validated here: the backend validates the
// window in BeginPaint (and after the dispatch, should the procedure not have painted).
// `takeQuit` false leaves a quit request in place and reports nothing past it, as a nested
// loop needs: it ends and leaves the quit to the outer loop.
NextMessage TakeNext(MessageQueue& queue, const std::function<bool(plat::Window)>& canPaint, bool takeQuit = true);

// True when TakeNext would return something other than None.
bool HasWaiting(const MessageQueue& queue, const std::function<bool(plat::Window)>& canPaint);

// Forgets every message, paint and timer of a window that has been destroyed.
void ForgetWindow(MessageQueue& queue, plat::Window window);

}  // namespace msgq
