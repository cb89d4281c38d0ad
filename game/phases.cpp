// The run's phase machine and the title texts of each phase.
#include "game/phases.h"

#include <cstdio>

#include "capture/capture.h"
#include "game/key_counts.h"
#include "game/tick_clock.h"
#include "game/typing_target.h"
#include "platform/platform.h"

RunState GameRun{};
RunResultRecord RunResult{};

namespace {

// The factor of hundredths to seconds is the single-precision 0.01 (0.0099999998), so second n
// first shows at an ElapsedTime of n x 100.0000022.
constexpr float kHundredth = 0.01f;

constexpr int kShortTitleSize = 64;  // WaitKey and Countdown titles
constexpr int kPlayTitleSize = 128;

// Truncation toward zero, kept inside the 32-bit range (NaN gives 0): no value of a clock can
// make the conversion undefined.
std::int32_t TruncateToInt32(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<std::int32_t>(value);
}

// Adds one tick's share of `perSecond` in double precision and stores the sum back in single
// precision; returns the double sum.
double AdvanceCounter(float& counter, float perSecond) {
  const double sum = static_cast<double>(counter) + ScaleToTick(perSecond);
  counter = static_cast<float>(sum);
  return sum;
}

void WaitKeyStep() {
  if (Flags.PendingKeys.count != 0) {
    // The key that ends WaitKey stays queued until the countdown ends; it is never typed.
    GameRun.GamePhase = kPhaseCountdown;
    return;
  }
  if (Flags.TitleRedraw != 0) {
    char top[kShortTitleSize];
    std::snprintf(top, sizeof top, "%.31sT i m e  A t t a c k", Indent.topIndent);
    plat::WriteWindowTitle(Capture.topWindow, top);
    Flags.TitleRedraw = 0;
  }
  // The line shows below 128, is blank from 128 to 256, and starts over at 256.
  char bottom[kShortTitleSize];
  if (GameRun.BlinkCounter < 128) {
    std::snprintf(bottom, sizeof bottom, "%.31spush any key", Indent.bottomIndent);
  } else if (GameRun.BlinkCounter < 256) {
    std::snprintf(bottom, sizeof bottom, "%.31s", Indent.bottomIndent);
  } else {
    std::snprintf(bottom, sizeof bottom, "%.31spush any key", Indent.bottomIndent);
    GameRun.BlinkCounter = 0;
  }
  AdvanceCounter(GameRun.BlinkCounter, 160);
  plat::WriteWindowTitle(Capture.bottomWindow, bottom);
}

void CountdownStep() {
  int digit = 0;
  if (GameRun.CountdownCounter <= 100) {
    digit = 3;
  } else if (GameRun.CountdownCounter <= 200) {
    digit = 2;
  } else if (GameRun.CountdownCounter <= 300) {
    digit = 1;
  }
  if (GameRun.CountdownCounter > 300) {
    GameRun.CountdownCounter = 0;
    ClearPendingKeys();  // every key pressed since WaitKey ended is dropped
    GameRun.GamePhase = kPhasePlay;
    return;
  }
  char top[kShortTitleSize];
  std::snprintf(top, sizeof top, "%.31s      %d", Indent.topIndent, digit);
  plat::WriteWindowTitle(Capture.topWindow, top);
  AdvanceCounter(GameRun.CountdownCounter, 100);
  char bottom[kShortTitleSize];
  std::snprintf(bottom, sizeof bottom, "%.31s", Indent.bottomIndent);
  plat::WriteWindowTitle(Capture.bottomWindow, bottom);
}

// A new word once the one in play is complete.
void DrawWordIfDone() {
  if (GameRun.WordDone == 0) return;
  DrawWord(Target);
  Target.typed = 0;
  GameRun.WordDone = 0;
}

void PlayStep() {
  DrawWordIfDone();
  const double elapsed = AdvanceCounter(GameRun.ElapsedTime, 100);
  GameRun.ShownSeconds = TruncateToInt32(elapsed * static_cast<double>(kHundredth));

  // Every key since the last step, in order. A word completed with keys still to come gives way
  // to the next word at once; otherwise the next step draws it, and the titles show the
  // completed word for this one.
  for (int i = 0; i < Flags.PendingKeys.count && GameRun.HitCount < kHitsPerRun; ++i) {
    DrawWordIfDone();
    const int key = Flags.PendingKeys.codes[i];
    const char shown = Target.keys.Text()[0];  // the next key as the title shows it
    if (MatchKey(Target, key) == 1) {
      ++GameRun.HitCount;
      CountHit(key);
      if (WordComplete(Target)) GameRun.WordDone = 1;
    } else {
      ++GameRun.MissCount;
      CountMiss(shown);
    }
  }
  ClearPendingKeys();

  char top[kPlayTitleSize];
  std::snprintf(top, sizeof top, "%.31sTime:%6d   %s", Indent.topIndent, static_cast<int>(GameRun.ShownSeconds),
                Target.display.Text());
  plat::WriteWindowTitle(Capture.topWindow, top);
  char bottom[kPlayTitleSize];
  std::snprintf(bottom, sizeof bottom, "%.31sHit:%5d   %s", Indent.bottomIndent, static_cast<int>(GameRun.HitCount),
                Target.keys.Text());
  plat::WriteWindowTitle(Capture.bottomWindow, bottom);

  if (GameRun.HitCount < kHitsPerRun) return;
  const double time = static_cast<double>(GameRun.ElapsedTime);  // this step's increment included
  RunResult.record = TruncateToInt32(time);
  const double seconds = time * static_cast<double>(kHundredth);
  // A run whose clock never moved (no tick rate throughout) has no speed to show.
  RunResult.speed = seconds > 0 ? TruncateToInt32(kHitsPerRun / seconds * 60.0) : 0;
  RunResult.misses = GameRun.MissCount;
  GameRun.ElapsedTime = 0;
  GameRun.GamePhase = kPhaseRunOver;
}

}  // namespace

void ResetRunState() {
  GameRun.HitCount = 0;
  GameRun.MissCount = 0;
  GameRun.ShownSeconds = 0;
  GameRun.GamePhase = kPhaseWaitKey;
  ClearPendingKeys();
  GameRun.WordDone = 1;
  Target.typed = 0;
  Target.keyCount = 0;
  ResetKeyCounts();
}

void AdvancePhase() {
  switch (GameRun.GamePhase) {
    case kPhaseWaitKey:
      WaitKeyStep();
      return;
    case kPhaseCountdown:
      CountdownStep();
      return;
    case kPhasePlay:
      PlayStep();
      return;
    case kPhaseRunOver:
      Flags.GameFinished = 1;
      return;
    default:
      return;  // no other value arises
  }
}

void ResetPhases() {
  GameRun = RunState{};
  RunResult = RunResultRecord{};
}
