// The run's phase machine (WaitKey, Countdown, Play, RunOver), one step per timer tick, and the
// title texts it writes into the TopWindow and the BottomWindow.
#pragma once

#include <cstdint>

enum GamePhaseValue : std::int8_t {
  kPhaseWaitKey = 0,
  kPhaseCountdown = 16,
  kPhasePlay = 32,
  kPhaseRunOver = 48,
};

constexpr std::int32_t kHitsPerRun = 100;

// Run state, one process-wide instance. ResetRunState sets what a run starts from; the three
// clocks are not reset by a run (see their comments).
struct RunState {
  std::int8_t GamePhase;      // a GamePhaseValue
  std::int32_t HitCount;      // correct keys of the run
  std::int32_t MissCount;     // wrong keys of the run
  std::int32_t ShownSeconds;  // whole seconds shown in the Play title
  std::int32_t WordDone;      // the word is complete: the next Play step draws a new one
  float BlinkCounter;         // WaitKey blink clock, 160 per second; carried from run to run
  float CountdownCounter;     // countdown clock, 100 per second; 0 again when a countdown ends
  float ElapsedTime;          // Play clock in hundredths of a second; 0 again when Play ends
};
extern RunState GameRun;

// The run just finished; each finished run overwrites it. rank and date are filled when the run
// is ranked into the record book.
struct RunResultRecord {
  char date[16];        // "MM/DD/YY" of the day the run was ranked
  std::int32_t rank;    // 0-based Top 10 place, 10 outside the Top 10
  std::int32_t record;  // the run's time in hundredths of a second
  std::int32_t speed;   // keystrokes per minute
  std::int32_t misses;  // wrong keys of the run
};
extern RunResultRecord RunResult;

// The run-state part of starting a run: HitCount, MissCount and ShownSeconds 0, GamePhase
// WaitKey, no pending key, WordDone 1 (the first Play step draws a word), and the TypingTarget's
// typed and keyCount 0, and the run's key counts zero.
void ResetRunState();

// One step of the phase machine, called by the run's timer tick after MeasureTickRate and
// BuildTitleIndents. Writes the titles of the current phase to the captured windows; the RunOver
// step sets GameFinished.
void AdvancePhase();

// Program-start values of the run state and RunResult, for tests and the scenario runner.
void ResetPhases();
