// The simulated desktop's side of the message loop (platform/loop), its clocks and timers, and
// running the desktop: desktop time passes only when the test or the scenario lets it, and
// waiting for the desktop is the scenario's next step.
#include <algorithm>
#include <utility>

#include "platform/sim/sim_state.h"

namespace loop {

using namespace sim::detail;

Millis Now() { return Sim().now; }

plat::WindowProc ProcedureOf(plat::Window window) {
  const WindowRecord* record = FindLiveWindow(window);
  if (record == nullptr) return nullptr;
  switch (record->kind) {
    case WindowKind::Game: return record->procedure;
    case WindowKind::Dialog: return record->dialog.procedure;
    case WindowKind::Other: return nullptr;
  }
  return nullptr;
}

bool CanPaint(plat::Window window) {
  const WindowRecord* record = FindLiveWindow(window);
  return record != nullptr && record->kind == WindowKind::Game && record->visible;
}

Millis TickInterval(const msgq::QueueTimer&, unsigned periodMs) {
  Desktop& d = Sim();
  if ((d.tickMin == 0 && d.tickMax == 0) || periodMs > d.tickMax) return periodMs;
  return d.tickMin + d.jitter() % (d.tickMax - d.tickMin + 1);
}

// Input reaches the queue as the test makes it: nothing arrives on its own.
void PumpDesktop() {}

// The program's loop waits for its user: the scenario's next step.
Waited WaitForDesktop(std::optional<Millis>) {
  Desktop& d = Sim();
  if (!d.idleScript) {
    Fail("the message loop ran with no scenario to drive it");
    return Waited{true, -1};
  }
  const bool more = d.idleScript();
  if (d.killed) {
    d.killed = false;
    return Waited{true, sim::kKilledExitCode};
  }
  if (more) return Waited{};
  sim::Advance(0);  // what the last step caused, at the same instant
  const int code = sim::PendingQuit();
  if (code >= 0) {
    msgq::TakeNext(Queue(), CanPaint, /*takeQuit=*/true);
    return Waited{true, code};
  }
  Fail("the scenario ended while the message loop was still running");
  return Waited{true, -1};
}

void NoteTick(plat::Window, unsigned id) { Note(sim::kTicks, "tick " + std::to_string(id)); }

}  // namespace loop

namespace sim {
namespace detail {

void Post(plat::Window window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (FindLiveWindow(window) == nullptr) return;
  msgq::Post(loop::Queue(), msgq::QueuedMessage{window, message, wParam, lParam});
}

void RunModal(const std::function<bool()>& closed, const std::function<bool()>& act) {
  loop::RunModal(closed, [&](std::optional<loop::Millis>) { return loop::Waited{Sim().killed || !act(), 0}; });
}

namespace {

// Messages handled at one instant; beyond this a procedure that keeps posting to itself is
// reported instead of hanging the test.
constexpr long kDispatchesPerInstant = 10'000'000;

}  // namespace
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
    while (loop::DispatchOne()) {
      if (++dispatched == kDispatchesPerInstant) {
        Fail("messages keep arriving without end at " + std::to_string(d.now) + " ms");
        return;
      }
    }
    if (d.now >= target) return;
    const std::optional<msgq::Millis> due = msgq::NextTimerDue(loop::Queue());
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

int PendingQuit() { return loop::Queue().quitRequested ? loop::Queue().quitCode : -1; }

}  // namespace sim

namespace plat {

using namespace sim::detail;

void StartTimer(Window window, unsigned id, unsigned periodMs) {
  if (FindLiveWindow(window) == nullptr) return;
  Note(sim::kTimers, "timer start " + std::to_string(id) + " " + std::to_string(periodMs) +
                         (window == sim::MainWindow() ? "" : " " + sim::NameOf(window)));
  // The first tick comes one interval from now, at the desktop's pace like every later one.
  loop::StartTimer(window, id, periodMs);
}

void StopTimer(Window window, unsigned id) {
  Note(sim::kTimers,
       "timer stop " + std::to_string(id) + (window == sim::MainWindow() ? "" : " " + sim::NameOf(window)));
  loop::StopTimer(window, id);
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
