// The simulated desktop's message loop in Win32's order, its clocks and timers, and running the
// desktop: desktop time passes only when the test or the scenario lets it.
#include <algorithm>
#include <utility>

#include "platform/sim/sim_state.h"

namespace sim {
namespace detail {

bool CanPaint(plat::Window window) {
  const WindowRecord* record = FindLiveWindow(window);
  return record != nullptr && record->kind == WindowKind::Game && record->visible;
}

void Post(plat::Window window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (FindLiveWindow(window) == nullptr) return;
  msgq::Post(Sim().queue, msgq::QueuedMessage{window, message, wParam, lParam});
}

msgq::Millis TickInterval(const msgq::QueueTimer& timer) {
  Desktop& d = Sim();
  const auto found = d.requestedPeriods.find({timer.window, timer.id});
  const unsigned requested = found == d.requestedPeriods.end() ? 1 : found->second;
  if ((d.tickMin == 0 && d.tickMax == 0) || requested > d.tickMax) return requested;
  return d.tickMin + d.jitter() % (d.tickMax - d.tickMin + 1);
}

namespace {

// Messages handled at one instant; beyond this a procedure that keeps posting to itself is
// reported instead of hanging the test.
constexpr long kDispatchesPerInstant = 10'000'000;

void Deliver(const msgq::QueuedMessage& message) {
  WindowRecord* record = FindLiveWindow(message.window);
  if (record == nullptr) return;
  if (record->kind == WindowKind::Game && record->procedure != nullptr) {
    record->procedure(message.window, message.message, message.wParam, message.lParam);
  } else if (record->kind == WindowKind::Dialog && record->dialog.procedure != nullptr) {
    record->dialog.procedure(message.window, message.message, message.wParam, message.lParam);
  }
}

}  // namespace

void Dispatch(const msgq::NextMessage& next) {
  Desktop& d = Sim();
  switch (next.kind) {
    case msgq::NextKind::Posted:
      Deliver(next.message);
      break;
    case msgq::NextKind::Paint: {
      WindowRecord* record = FindLiveWindow(next.message.window);
      const int begun = record != nullptr ? record->paintsBegun : 0;
      Deliver(next.message);
      // A procedure that does not paint gets its window validated, as DefWindowProc would.
      record = FindLiveWindow(next.message.window);
      if (record == nullptr || record->paintsBegun == begun) msgq::Validate(d.queue, next.message.window);
      break;
    }
    case msgq::NextKind::Timer:
      Note(kTicks, "tick " + std::to_string(next.message.wParam));
      Deliver(next.message);
      break;
    case msgq::NextKind::Quit:
    case msgq::NextKind::None:
      break;
  }
}

bool DispatchOne() {
  Desktop& d = Sim();
  msgq::ExpireTimers(d.queue, d.now, TickInterval);
  const msgq::NextMessage next = msgq::TakeNext(d.queue, CanPaint, /*takeQuit=*/false);
  if (next.kind == msgq::NextKind::None) return false;
  Dispatch(next);
  return true;
}

void RunModal(const std::function<bool()>& closed, const std::function<bool()>& act) {
  Desktop& d = Sim();
  ++d.modalDepth;
  for (;;) {
    while (!closed() && DispatchOne()) {
    }
    if (closed() || d.queue.quitRequested || d.killed) break;
    if (!act()) break;
  }
  --d.modalDepth;
}

}  // namespace detail

using namespace detail;

// ---------------------------------------------------------------------------------------------
// Clocks

void SetMillisecondClock(std::uint32_t reading) {
  Desktop& d = Sim();
  d.clockAtZero = reading - static_cast<std::uint32_t>(d.now);
}

std::uint32_t MillisecondReading() { return Sim().clockAtZero + static_cast<std::uint32_t>(Sim().now); }
std::uint64_t Elapsed() { return Sim().now; }

void SetTickPeriod(unsigned minMs, unsigned maxMs) {
  Sim().tickMin = std::min(minMs, maxMs);
  Sim().tickMax = std::max(minMs, maxMs);
}

void SetCalendarSeconds(std::uint32_t seconds) { Sim().calendarSeconds = seconds; }
void SetLocalDate(plat::LocalDate date) { Sim().localDate = date; }

// ---------------------------------------------------------------------------------------------
// Running the desktop

void Advance(std::uint64_t ms) {
  Desktop& d = Sim();
  const msgq::Millis target = d.now + ms;
  for (;;) {
    long dispatched = 0;
    while (DispatchOne()) {
      if (++dispatched == kDispatchesPerInstant) {
        Fail("messages keep arriving without end at " + std::to_string(d.now) + " ms");
        return;
      }
    }
    if (d.now >= target) return;
    const std::optional<msgq::Millis> due = msgq::NextTimerDue(d.queue);
    d.now = due && *due < target ? std::max(*due, d.now + 1) : target;
  }
}

bool AdvanceUntil(const std::function<bool()>& done, std::uint64_t limitMs, std::uint64_t stepMs) {
  Desktop& d = Sim();
  const msgq::Millis start = d.now;
  Advance(0);
  while (!done()) {
    const msgq::Millis passed = d.now - start;
    if (passed >= limitMs) return false;
    Advance(std::min<msgq::Millis>(std::max<std::uint64_t>(stepMs, 1), limitMs - passed));
  }
  return true;
}

void SetIdleScript(std::function<bool()> nextStep) { Sim().idleScript = std::move(nextStep); }

int PendingQuit() { return Sim().queue.quitRequested ? Sim().queue.quitCode : -1; }

}  // namespace sim

namespace plat {

using namespace sim::detail;

void UpdateWindow(Window window) {
  if (!msgq::IsInvalid(Sim().queue, window) || !CanPaint(window)) return;
  msgq::NextMessage paint;
  paint.kind = msgq::NextKind::Paint;
  paint.message = msgq::QueuedMessage{window, kWmPaint, 0, 0};
  Dispatch(paint);
}

std::intptr_t SendToWindow(Window window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  WindowRecord* record = FindLiveWindow(window);
  if (record == nullptr) return 0;
  if (record->kind == WindowKind::Game && record->procedure != nullptr) {
    return record->procedure(window, message, wParam, lParam);
  }
  if (record->kind == WindowKind::Dialog && record->dialog.procedure != nullptr) {
    return record->dialog.procedure(window, message, wParam, lParam);
  }
  return 0;
}

std::intptr_t DefaultWindowProc(Window window, unsigned message, std::uintptr_t, std::intptr_t) {
  if (message == kWmClose) DestroyWindow(window);
  return 0;
}

void PostQuitMessage(int exitCode) { msgq::RequestQuit(Sim().queue, exitCode); }

int RunMessageLoop() {
  Desktop& d = Sim();
  for (;;) {
    msgq::ExpireTimers(d.queue, d.now, TickInterval);
    const msgq::NextMessage next = msgq::TakeNext(d.queue, CanPaint, /*takeQuit=*/true);
    if (next.kind == msgq::NextKind::Quit) return next.quitCode;
    if (next.kind != msgq::NextKind::None) {
      Dispatch(next);
      continue;
    }
    if (!d.idleScript) {
      Fail("the message loop ran with no scenario to drive it");
      return -1;
    }
    const bool more = d.idleScript();
    if (d.killed) {
      d.killed = false;
      return sim::kKilledExitCode;
    }
    if (!more) {
      sim::Advance(0);  // what the last step caused, at the same instant
      const int code = sim::PendingQuit();
      if (code >= 0) {
        msgq::TakeNext(d.queue, CanPaint, /*takeQuit=*/true);
        return code;
      }
      Fail("the scenario ended while the message loop was still running");
      return -1;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Timers and clocks

void StartTimer(Window window, unsigned id, unsigned periodMs) {
  if (FindLiveWindow(window) == nullptr) return;
  Desktop& d = Sim();
  Note(sim::kTimers, "timer start " + std::to_string(id) + " " + std::to_string(periodMs) +
                         (window == sim::MainWindow() ? "" : " " + sim::NameOf(window)));
  d.requestedPeriods[{window, id}] = std::max(periodMs, 1u);
  // The first tick comes one interval from now, at the desktop's pace like every later one.
  msgq::StartTimer(d.queue, window, id, d.now + TickInterval(msgq::QueueTimer{window, id, d.now, false}));
}

void StopTimer(Window window, unsigned id) {
  Desktop& d = Sim();
  Note(sim::kTimers, "timer stop " + std::to_string(id) +
                         (window == sim::MainWindow() ? "" : " " + sim::NameOf(window)));
  msgq::StopTimer(d.queue, window, id);
  d.requestedPeriods.erase({window, id});
}

std::uint32_t MillisecondClock() { return sim::MillisecondReading(); }
std::uint32_t CalendarSeconds() { return Sim().calendarSeconds; }
LocalDate GetLocalDate() { return Sim().localDate; }
// The desktop's day starts at noon and its clock runs with desktop time; the date never turns.
LocalTime GetLocalTime() {
  const std::uint64_t seconds = 12 * 3600 + Sim().now / 1000;
  return LocalTime{Sim().localDate, static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60),
                   static_cast<int>(seconds % 60)};
}

}  // namespace plat
