// Prints how honest the record of a run is on the simulated desktop: the record of many runs
// of the whole program with jittery timer ticks and a steady typist against the true duration
// of their Play phase, and a run started long after the previous one, with and without the
// tick clock restarted.
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "app/app.h"
#include "app/main_window.h"
#include "app/menu.h"
#include "app/status.h"
#include "capture/capture.h"
#include "game/driver.h"
#include "game/keyboard_hook.h"
#include "game/phases.h"
#include "game/tick_clock.h"
#include "game/typing_target.h"
#include "platform/sim/sim.h"
#include "players/roster.h"
#include "resources/dialog_templates.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "record-accuracy: %s\n", what.c_str());
  std::exit(2);
}

// A temporary working folder holding "word" with three words (日本 NIHON, 可 KA-, word WORD)
// and "dat"; the working directory while it lives.
class WorkFolder {
 public:
  WorkFolder() {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "brimet-accuracy-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) Fail("no temporary folder");
    dir_ = pattern;
    std::filesystem::current_path(dir_);
    std::filesystem::create_directory("word");
    std::filesystem::create_directory("dat");
    std::ofstream("word/three.txt", std::ios::binary) << "\x93\xFA\x96\x7B\nNIHON\n\x89\xC8\nKA-\nword\nWORD\n";
  }
  ~WorkFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

 private:
  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

struct Desk {
  plat::Window main = nullptr;
};

// A fresh desktop and the program as at start-up: its main window opened as the entry point
// opens it (the generator seeded from the desktop's clock, so from `seed`), a player "typist"
// selected, and two windows captured by dragging the icons onto them.
Desk OpenDesk(std::uint32_t seed, unsigned tickMin, unsigned tickMax) {
  sim::Reset(seed);
  sim::SetFailureHandler([](const std::string& failure) { Fail("desktop failure: " + failure); });
  sim::SetTickPeriod(tickMin, tickMax);
  sim::SetCalendarSeconds(1'764'892'800u + seed);
  ResetProgramState();
  std::error_code ignored;
  std::filesystem::remove("dat/apname.dat", ignored);
  std::filesystem::remove("dat/0.dat", ignored);
  if (!RegisterMainClass(sim::ModuleInstance()) || !CreateMainWindow(sim::ModuleInstance(), 1)) Fail("no main window");
  sim::Settle();
  Desk desk;
  desk.main = sim::MainWindow();
  if (AddPlayer("typist") != 0) Fail("no player");
  const plat::Window top = sim::AddWindow("Top", {400, 0, 900, 300});
  const plat::Window bottom = sim::AddWindow("Bottom", {400, 400, 900, 700});
  sim::AnswerBox(plat::kIdOk);
  sim::Drag(plat::ClientToScreen(desk.main, kTopIconAt), {600, 10});
  sim::AnswerBox(plat::kIdOk);
  sim::Drag(plat::ClientToScreen(desk.main, kBottomIconAt), {600, 410});
  if (Capture.topWindow != top || Capture.bottomWindow != bottom) Fail("windows not captured");
  return desk;
}

// The key a steady typist presses for the next byte to type.
int NextKeyToType() {
  const char next = Target.keys.Text()[0];
  return next == '-' ? static_cast<int>(plat::kVkMinus) : static_cast<unsigned char>(next);
}

struct Outcome {
  int record;           // hundredths, as the game recorded
  double trueDuration;  // hundredths, from the tick that ended the countdown to the 100th hit
};

// One run: a key after `waitMs` of the banner, then a correct key every `keyEveryMs`.
// `restart` true starts the run with Enter; false starts it as StartRun would if it let the
// tick clock carry on from the previous run. "Finish" is closed with OK at the end.
Outcome PlayRun(const Desk& desk, unsigned waitMs, unsigned keyEveryMs, bool restart = true) {
  sim::ScriptDialog(kDialogFinish, {sim::Press(plat::kIdOk)});
  if (restart) {
    sim::TapKey(plat::kVkReturn);
    sim::Settle();
  } else {
    Menu.LastPointer = kTimeAttackAt;
    if (CheckStart() != kStatusOk) Fail("a run cannot start");
    InstallKeyboardHook(desk.main);
    plat::ShowWindow(desk.main, false);
    ResetRunState();
    Flags.GameActive = 1;
    plat::StartTimer(desk.main, kRunTimerId, kRunTimerPeriodMs);
  }
  if (Flags.GameActive == 0) Fail("the run did not start");
  sim::Advance(waitMs);
  sim::TapKey(plat::kVkSpace);
  sim::AdvanceUntil([] { return GameRun.GamePhase == kPhasePlay; }, 60'000);
  const std::uint64_t playFrom = sim::Elapsed();
  sim::AdvanceUntil([] { return GameRun.WordDone == 0; }, 60'000);  // the typist sees the first word
  std::uint64_t lastHitAt = playFrom;
  int hits = 0;
  while (Flags.GameActive != 0) {
    sim::TapKey(NextKeyToType());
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
  const WorkFolder folder;
  Batch("jittery ticks", 2, 5, 200);
  Batch("steady 3 ms ticks", 3, 3, 50);
  Batch("15-16 ms ticks of a default Windows timer", 15, 16, 50);
  std::printf("a run started long after the previous one, a key at its first tick:\n");
  for (std::uint8_t carried = 0; carried < 3; ++carried) LongPause(true, carried);
  for (std::uint8_t carried = 0; carried < 3; ++carried) LongPause(false, carried);
  return 0;
}
