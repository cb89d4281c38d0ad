// The run's phase machine and the title texts of each phase.
#include "game/phases.h"

#include <cstdio>
#include <cstring>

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

// A title holds at most this many bytes less one.
constexpr int kTitleSize = 128;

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

// The texts a run writes into the titles, each an indent and what follows it.
enum class TitleLayout : std::int8_t {
  None,        // nothing composed yet
  Banner,      // WaitKey's TopWindow
  Prompt,      // WaitKey's BottomWindow, blink on
  IndentOnly,  // WaitKey's BottomWindow, blink off, and the Countdown's
  Digit,       // the Countdown's TopWindow: `number`
  Time,        // Play's TopWindow: `number` seconds, then the word (`tail`)
  Hits,        // Play's BottomWindow: `number` hits, then the keys to type (`tail`)
};

// A title as the last step composed it, and what it was composed from. A step that would show
// the same writes the same bytes again without formatting them, so that the ticks between two
// changes of a run compose nothing. Of the tail only the bytes that can reach the title are kept.
struct KeptTitle {
  TitleLayout layout = TitleLayout::None;
  std::int32_t number = 0;
  char indent[sizeof Indent.topIndent] = {};
  char tail[kTitleSize] = {};
  char text[kTitleSize] = {};
};

struct KeptTitles {
  KeptTitle top;
  KeptTitle bottom;
};
KeptTitles Kept;

// Copies at most `size` - 1 bytes of `from` into `to`, and a zero byte.
void CopyCut(char* to, std::size_t size, const char* from) {
  const std::size_t length = strnlen(from, size - 1);
  std::memcpy(to, from, length);
  to[length] = '\0';
}

// Writes `layout` into `window` and keeps it in `title`; composes the text only when the layout,
// the indent, the number or the tail differs from what `title` was composed from.
void WriteTitle(plat::Window window, KeptTitle& title, TitleLayout layout, const char* indent, std::int32_t number = 0,
                const char* tail = "") {
  if (title.layout != layout || title.number != number ||
      std::strncmp(title.indent, indent, sizeof title.indent - 1) != 0 ||
      std::strncmp(title.tail, tail, sizeof title.tail - 1) != 0) {
    title.layout = layout;
    title.number = number;
    CopyCut(title.indent, sizeof title.indent, indent);
    CopyCut(title.tail, sizeof title.tail, tail);
    char* const text = title.text;
    const std::size_t size = sizeof title.text;
    const int value = static_cast<int>(number);
    switch (layout) {
      case TitleLayout::Banner: std::snprintf(text, size, "%.31sT i m e  A t t a c k", indent); break;
      case TitleLayout::Prompt: std::snprintf(text, size, "%.31spush any key", indent); break;
      case TitleLayout::IndentOnly: std::snprintf(text, size, "%.31s", indent); break;
      case TitleLayout::Digit: std::snprintf(text, size, "%.31s      %d", indent, value); break;
      case TitleLayout::Time: std::snprintf(text, size, "%.31sTime:%6d   %s", indent, value, tail); break;
      case TitleLayout::Hits: std::snprintf(text, size, "%.31sHit:%5d   %s", indent, value, tail); break;
      case TitleLayout::None: text[0] = '\0'; break;
    }
  }
  plat::WriteWindowTitle(window, title.text);
}

void WaitKeyStep() {
  if (Flags.PendingKeys.count != 0) {
    // The key that ends WaitKey stays queued until the countdown ends; it is never typed.
    GameRun.GamePhase = kPhaseCountdown;
    return;
  }
  if (Flags.TitleRedraw != 0) {
    WriteTitle(Capture.topWindow, Kept.top, TitleLayout::Banner, Indent.topIndent);
    Flags.TitleRedraw = 0;
  }
  // The line shows below 128, is blank from 128 to 256, and starts over at 256 (as it does from
  // a counter that compares with neither).
  TitleLayout bottom = TitleLayout::Prompt;
  if (!(GameRun.BlinkCounter < 256)) {
    GameRun.BlinkCounter = 0;
  } else if (GameRun.BlinkCounter >= 128) {
    bottom = TitleLayout::IndentOnly;
  }
  AdvanceCounter(GameRun.BlinkCounter, 160);
  WriteTitle(Capture.bottomWindow, Kept.bottom, bottom, Indent.bottomIndent);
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
  WriteTitle(Capture.topWindow, Kept.top, TitleLayout::Digit, Indent.topIndent, digit);
  AdvanceCounter(GameRun.CountdownCounter, 100);
  WriteTitle(Capture.bottomWindow, Kept.bottom, TitleLayout::IndentOnly, Indent.bottomIndent);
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

  WriteTitle(Capture.topWindow, Kept.top, TitleLayout::Time, Indent.topIndent, GameRun.ShownSeconds,
             Target.display.Text());
  WriteTitle(Capture.bottomWindow, Kept.bottom, TitleLayout::Hits, Indent.bottomIndent, GameRun.HitCount,
             Target.keys.Text());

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
    case kPhaseWaitKey: WaitKeyStep(); return;
    case kPhaseCountdown: CountdownStep(); return;
    case kPhasePlay: PlayStep(); return;
    case kPhaseRunOver: Flags.GameFinished = 1; return;
    default: return;  // no other value arises
  }
}

void ResetPhases() {
  GameRun = RunState{};
  RunResult = RunResultRecord{};
  Kept = KeptTitles{};
}
