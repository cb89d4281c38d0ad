// A player's history at its costs to the player: opening the History window of a player with
// 10,000 runs (the file read, the picture laid out and drawn, on the simulated desktop) must stay
// interactive, well under 100 ms; and appending a run at the end of it must cost no more than
// saving the record book, which every run also does (the ratio is printed after the run).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/app_instance.h"
#include "bench/scratch_home.h"
#include "platform/sim/sim.h"
#include "players/history.h"
#include "players/record_book.h"
#include "players/roster.h"
#include "resources/dialog_templates.h"

namespace {

constexpr int kRuns = 10000;

HistoryEntry Run(int i) {
  HistoryEntry entry{};
  entry.when = plat::LocalTime{plat::LocalDate{2026, 1 + i / 28 % 12, 1 + i % 28}, i % 24, i % 60, i % 60};
  entry.record = 1500 + (i * 7919) % 900 - i / 20;
  entry.speed = 6000000 / entry.record;
  entry.misses = i % 7;
  entry.words = 0x1f2e3d4c5b6a7980ull;
  for (int k = 0; k < kCountedKeyCount; ++k) {
    entry.keys.expected[k] = (k * 13 + i) % 40;
    entry.keys.missed[k] = (k + i) % 5 == 0 ? 1 : 0;
  }
  return entry;
}

// A temporary working folder holding "dat" with player 0's history of kRuns runs and the record
// book, player 0 selected; removed at exit.
struct PlayerWithHistory {
  ScratchHome home{"brimet-bench-history", "dat"};

  PlayerWithHistory() {
    std::FILE* file = std::fopen("dat/0-history.csv", "wb");
    std::fprintf(file, "%s\n", HistoryHeader());
    char line[kHistoryLineRoom];
    for (int i = 0; i < kRuns; ++i) {
      const int length = FormatHistoryLine(Run(i), line, sizeof line);
      std::fwrite(line, 1, static_cast<std::size_t>(length), file);
    }
    std::fclose(file);
    std::memcpy(Roster.names[0], "taro", 5);
    Roster.SelectedPlayer = 0;
    SaveRecordBook(1);
  }
};

const PlayerWithHistory& Player() {
  static const PlayerWithHistory player;
  return player;
}

// 履歴 pressed in "Result": the history read, the window opened, its picture laid out and drawn
// (every draw call recorded by the sim), closed by Escape.
void BM_OpenHistoryWindowOf10000Runs(benchmark::State& state) {
  Player();
  for (auto _ : state) {
    state.PauseTiming();
    sim::Reset();
    AppInstance = sim::ModuleInstance();
    sim::ScriptDialog(kDialogHistory, {sim::Escape()});
    state.ResumeTiming();
    ResultDialogProc(nullptr, plat::kWmCommand, plat::MakeCommandParam(kHistoryButton, 0), 0);
  }
  std::size_t drawn = 0;
  for (const sim::DrawCall& call : sim::DrawCalls()) drawn += call.kind == sim::DrawCall::Kind::Line ? 1 : 0;
  if (sim::UnusedDialogScripts() != 0 || drawn < 500) state.SkipWithError("the History window was not drawn");
}
BENCHMARK(BM_OpenHistoryWindowOf10000Runs)->Unit(benchmark::kMillisecond);

// A run appended to a history that already holds kRuns runs (it grows by the run each time).
void BM_AppendRun(benchmark::State& state) {
  Player();
  const HistoryEntry run = Run(kRuns);
  for (auto _ : state) {
    if (!AppendHistory(0, run)) state.SkipWithError("the run was not appended");
  }
}
BENCHMARK(BM_AppendRun)->Unit(benchmark::kMicrosecond);

// The record book saved, as "Finish" does after every run.
void BM_AppendRun_Baseline(benchmark::State& state) {
  Player();
  for (auto _ : state) {
    if (SaveRecordBook(0) != 1) state.SkipWithError("the record book was not saved");
  }
}
BENCHMARK(BM_AppendRun_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
