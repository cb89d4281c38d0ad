// The shared message queue of the sim and x11 backends: Win32's order of retrieval.
#include "platform/queue/message_queue.h"

#include <algorithm>

namespace msgq {

// Appends at the back, while TakeNext takes from the front, so posted messages come out first in,
// first out.
void Post(MessageQueue& queue, const QueuedMessage& message) { queue.posted.push_back(message); }

// A window is listed at most once and keeps the place of its first invalidation, so any number of
// invalidations before the paint give a single paint.
void Invalidate(MessageQueue& queue, plat::Window window) {
  if (!IsInvalid(queue, window)) queue.invalid.push_back(window);
}

// Removes the window wherever it is listed; a window that is not invalid is left as it was.
void Validate(MessageQueue& queue, plat::Window window) { std::erase(queue.invalid, window); }

bool IsInvalid(const MessageQueue& queue, plat::Window window) {
  return std::find(queue.invalid.begin(), queue.invalid.end(), window) != queue.invalid.end();
}

// A timer is known by its window and id together: restarting one moves its due time, clears a
// waiting tick and keeps its place in the order of starting, which is the order TakeNext delivers
// ticks in.
void StartTimer(MessageQueue& queue, plat::Window window, unsigned id, Millis due) {
  for (QueueTimer& timer : queue.timers) {
    if (timer.window == window && timer.id == id) {
      timer.due = due;
      timer.pending = false;
      return;
    }
  }
  queue.timers.push_back(QueueTimer{window, id, due, false});
}

// True only when at least one timer with this window and id was removed.
bool StopTimer(MessageQueue& queue, plat::Window window, unsigned id) {
  return std::erase_if(queue.timers,
                       [&](const QueueTimer& timer) { return timer.window == window && timer.id == id; }) > 0;
}

void ExpireTimers(MessageQueue& queue, Millis now, const std::function<Millis(const QueueTimer& timer)>& interval) {
  for (QueueTimer& timer : queue.timers) {
    // A timer that is already pending is still rescheduled below, but it stays one pending tick.
    if (timer.due > now) continue;
    timer.pending = true;
    // At least one millisecond, so that a zero interval cannot stall the clock of the caller.
    const Millis step = std::max<Millis>(interval(timer), 1);
    // Due 100 with step 50: at now 120 the next due is 150; at now 300 it is 350, not 150, so a
    // late timer does not fire a burst of catch-up ticks.
    timer.due = timer.due + step > now ? timer.due + step : now + step;
  }
}

std::optional<Millis> NextTimerDue(const MessageQueue& queue) {
  std::optional<Millis> earliest;
  for (const QueueTimer& timer : queue.timers) {
    // A pending timer already has a tick waiting, so its due time is no reason to wake; the result
    // is empty when no timer waits to become due.
    if (timer.pending) continue;
    if (!earliest || timer.due < *earliest) earliest = timer.due;
  }
  return earliest;
}

void RequestQuit(MessageQueue& queue, int exitCode) {
  // Only a flag: TakeNext still hands out every posted message first, and a second request
  // replaces the exit code of the first.
  queue.quitRequested = true;
  queue.quitCode = exitCode;
}

namespace {

// Index of the first window that may be painted now, or -1.
int FirstPaintable(const MessageQueue& queue, const std::function<bool(plat::Window)>& canPaint) {
  // Scans in order of invalidation; windows that cannot be painted now are skipped but keep their
  // place.
  for (std::size_t i = 0; i < queue.invalid.size(); ++i) {
    if (canPaint(queue.invalid[i])) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

NextMessage TakeNext(MessageQueue& queue, const std::function<bool(plat::Window)>& canPaint, bool takeQuit) {
  NextMessage next;
  if (!queue.posted.empty()) {
    next.kind = NextKind::Posted;
    next.message = queue.posted.front();
    queue.posted.pop_front();
    return next;
  }
  if (queue.quitRequested) {
    // A nested loop gets None here even when paints or ticks wait behind the quit.
    if (!takeQuit) return next;
    queue.quitRequested = false;
    next.kind = NextKind::Quit;
    next.quitCode = queue.quitCode;
    return next;
  }
  if (int index = FirstPaintable(queue, canPaint); index >= 0) {
    next.kind = NextKind::Paint;
    // The window stays in the invalid list until the backend validates it.
    next.message = QueuedMessage{queue.invalid[static_cast<std::size_t>(index)], plat::kWmPaint, 0, 0};
    return next;
  }
  for (QueueTimer& timer : queue.timers) {
    if (!timer.pending) continue;
    // Clears only the pending flag; the due time was already moved on by ExpireTimers.
    timer.pending = false;
    next.kind = NextKind::Timer;
    next.message = QueuedMessage{timer.window, plat::kWmTimer, timer.id, 0};
    return next;
  }
  return next;
}

bool HasWaiting(const MessageQueue& queue, const std::function<bool(plat::Window)>& canPaint) {
  // Unlike TakeNext without takeQuit, a quit request always counts as waiting here.
  if (!queue.posted.empty() || queue.quitRequested) return true;
  if (FirstPaintable(queue, canPaint) >= 0) return true;
  return std::any_of(queue.timers.begin(), queue.timers.end(), [](const QueueTimer& timer) { return timer.pending; });
}

void ForgetWindow(MessageQueue& queue, plat::Window window) {
  std::erase_if(queue.posted, [&](const QueuedMessage& message) { return message.window == window; });
  // A pending quit request is left alone; it belongs to no window.
  Validate(queue, window);
  std::erase_if(queue.timers, [&](const QueueTimer& timer) { return timer.window == window; });
}

}  // namespace msgq
