// Prints how honest the record of a run is on the simulated desktop: the record of many runs
// with jittery timer ticks and a steady typist against the true duration of their Play phase,
// and a run started long after the previous one, with and without the tick clock restarted.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/sim/sim.h"
#include "run_stand_in.h"

namespace {

struct Desk {
  plat::Window main = nullptr;
};

std::intptr_t Proc(plat::Window window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  return stand_in::WindowProc(window, message, wParam, lParam);
}

// A fresh desktop with the main window and two captured windows; the game as at program start.
Desk OpenDesk(std::uint32_t seed, unsigned tickMin, unsigned tickMax) {
  sim::Reset(seed);
  sim::SetFailureHandler([](const std::string& failure) {
    std::fprintf(stderr, "desktop failure: %s\n", failure.c_str());
    std::exit(2);
  });
  sim::SetTickPeriod(tickMin, tickMax);
  stand_in::ResetGame({{"\x93\xFA\x96\x7B", "NIHON"}, {"\x89\xC8", "KA-"}, {"word", "WORD"}}, seed);
  plat::RegisterWindowClass(sim::ModuleInstance(), "brimet", Proc);
  Desk desk;
  desk.main = plat::CreateMainWindow(sim::ModuleInstance(), "brimet", "brimet", 306, 420);
  plat::ShowWindow(desk.main, true);
  Capture.topWindow = sim::AddWindow("Top", {400, 0, 900, 300});
  Capture.bottomWindow = sim::AddWindow("Bottom", {400, 400, 900, 700});
  Capture.topTitleSaved = Capture.bottomTitleSaved = 1;
  sim::Settle();
  return desk;
}

struct Outcome {
  int record;           // hundredths, as the game recorded
  double trueDuration;  // hundredths, from the tick that ended the countdown to the 100th hit
};

// One run: a key after `waitMs` of the banner, then a correct key every `keyEveryMs`.
// `restart` false starts the run as if the tick clock carried on from the previous run.
Outcome PlayRun(const Desk& desk, unsigned waitMs, unsigned keyEveryMs, bool restart = true) {
  if (restart) {
    stand_in::StartRun(desk.main);
  } else {
    InstallKeyboardHook(desk.main);
    plat::ShowWindow(desk.main, false);
    ResetRunState();
    Flags.GameActive = 1;
    plat::StartTimer(desk.main, stand_in::kRunTimer, stand_in::kRunTimerPeriod);
  }
  sim::Advance(waitMs);
  sim::TapKey(plat::kVkSpace);
  sim::AdvanceUntil([] { return GameRun.GamePhase == kPhasePlay; }, 60'000);
  const std::uint64_t playFrom = sim::Elapsed();
  sim::AdvanceUntil([] { return GameRun.WordDone == 0; }, 60'000);  // the typist sees the first word
  std::uint64_t lastHitAt = playFrom;
  int hits = 0;
  while (Flags.GameActive != 0) {
    sim::TapKey(stand_in::NextKeyToType());
    // The key is matched by the next tick; wait for it and note when it counted.
    sim::AdvanceUntil([&] { return GameRun.HitCount != hits || Flags.GameActive == 0; }, keyEveryMs);
    if (GameRun.HitCount != hits || Flags.GameActive == 0) {
      hits = GameRun.HitCount;
      lastHitAt = sim::Elapsed();
    }
    const std::uint64_t spent = sim::Elapsed() - lastHitAt;
    if (Flags.GameActive != 0 && spent < keyEveryMs) sim::Advance(keyEveryMs - spent);
  }
  // The run ends one tick after the 100th hit (the RunOver step); the hit's own tick counts.
  for (const sim::TranscriptEntry& entry : sim::Entries()) {
    if (entry.line.find("Hit:  100") != std::string::npos) lastHitAt = entry.at;
  }
  return Outcome{RunResult.record, static_cast<double>(lastHitAt - playFrom) / 10.0};
}

void Batch(const char* name, unsigned tickMin, unsigned tickMax, int runs) {
  std::map<int, int> histogram;  // record - true duration, rounded toward zero
  double worst = 0;
  double sum = 0;
  for (int run = 0; run < runs; ++run) {
    const Desk desk = OpenDesk(1000u + static_cast<std::uint32_t>(run), tickMin, tickMax);
    const Outcome outcome = PlayRun(desk, 500 + static_cast<unsigned>(run * 37 % 1500), 140);
    const double error = outcome.record - outcome.trueDuration;
    sum += error;
    worst = std::max(worst, std::fabs(error));
    ++histogram[static_cast<int>(std::trunc(error))];
  }
  std::printf("%s: %d runs, ticks every %u-%u ms, a key every 140 ms\n", name, runs, tickMin, tickMax);
  std::printf("  record - true Play duration, hundredths: mean %+.3f, worst %.3f\n", sum / runs, worst);
  std::printf("  distribution:");
  for (const auto& [error, count] : histogram) std::printf(" [%+d]=%d", error, count);
  std::printf("\n");
}

// Two runs ten minutes apart; the second run's key comes before its first tick, the worst case
// for a rate carried over from before the pause. `carried` is where the three-tick measurement
// stood when the first run ended (it depends on how many ticks that run had).
void LongPause(bool restart, std::uint8_t carried) {
  const Desk desk = OpenDesk(77, 3, 3);
  const Outcome first = PlayRun(desk, 700, 140);
  sim::Advance(600'000);
  TickClock.tickCount = carried;
  const Outcome second = PlayRun(desk, 0, 140, restart);
  std::printf("  %-36s carried tick %u: first run %d (true %.1f), after the pause %d (true %.1f)\n",
              restart ? "tick clock restarted with each run:" : "tick clock carried over (not done):", carried,
              first.record, first.trueDuration, second.record, second.trueDuration);
}

}  // namespace

int main() {
  Batch("jittery ticks", 2, 5, 200);
  Batch("steady 3 ms ticks", 3, 3, 50);
  Batch("15-16 ms ticks of a default Windows timer", 15, 16, 50);
  std::printf("a run started long after the previous one, a key at its first tick:\n");
  for (std::uint8_t carried = 0; carried < 3; ++carried) LongPause(true, carried);
  for (std::uint8_t carried = 0; carried < 3; ++carried) LongPause(false, carried);
  return 0;
}
