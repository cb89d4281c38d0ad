// Keys of a run as a player gives them: through the keyboard hook to the hidden main window,
// into the queue of pending keys, and matched in order by the next Play step. Runs of the whole program,
// started with Enter after the two windows were captured.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app_fixture.h"

namespace {

class RunKeysTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    OpenAndStart();
  }
  // The program opened on the desktop as it is, windows "Top" and "Bottom" captured, and a
  // run started with Enter.
  void OpenAndStart() {
    OpenWithWordsAndPlayer();
    top = sim::AddWindow("Top", {400, 0, 800, 100});
    bottom = sim::AddWindow("Bottom", {400, 200, 800, 300});
    CaptureAt({600, 50}, {600, 250});
    ASSERT_EQ(Capture.topWindow, top);
    ASSERT_EQ(Capture.bottomWindow, bottom);
    ASSERT_TRUE(StartWithEnter());
  }
  // One tick of the run's 3 ms timer.
  static void Tick() { sim::Advance(3); }
  // From WaitKey to the tick before the first Play step.
  static void ToPlay() {
    sim::TapKey('A');
    ASSERT_TRUE(sim::AdvanceUntil([] { return GameRun.GamePhase == kPhasePlay; }, 10'000));
  }
};

struct KeyEvent {
  enum Kind { Tap, Press, Release, Tick } kind;
  int key = 0;
};
KeyEvent KeyTap(int key) { return {KeyEvent::Tap, key}; }
KeyEvent KeyPress(int key) { return {KeyEvent::Press, key}; }
KeyEvent KeyRelease(int key) { return {KeyEvent::Release, key}; }
const KeyEvent kTick{KeyEvent::Tick};

TEST_F(RunKeysTest, KeysDuringPlay) {
  struct Case {
    const char* name;
    std::vector<KeyEvent> events;
    int hits;
    int misses;
    const char* keysLeft;
    // clang-format off
  } cases[] = {
      {"a hit", {KeyTap('N'), kTick}, 1, 0, "IHON"},
      {"a miss leaves the position", {KeyTap('X'), kTick}, 0, 1, "NIHON"},
      {"Shift is a key press, and a miss", {KeyTap(plat::kVkShift), kTick}, 0, 1, "NIHON"},
      {"two keys between ticks both count, in order", {KeyTap(plat::kVkShift), KeyTap('N'), kTick}, 1, 1, "IHON"},
      {"a later miss hides no hit", {KeyTap('N'), KeyTap('X'), kTick}, 1, 1, "IHON"},
      {"three keys between ticks", {KeyTap('N'), KeyTap('I'), KeyTap('H'), kTick}, 3, 0, "ON"},
      {"a word finished between ticks gives way to the next at once",
       {KeyTap('N'), KeyTap('I'), KeyTap('H'), KeyTap('O'), KeyTap('N'), KeyTap('N'), kTick}, 6, 0, "IHON"},
      {"a held key counts once", {KeyPress('N'), kTick, KeyPress('N'), kTick, KeyPress('N'), kTick}, 1, 0, "IHON"},
      {"a release is no key press", {KeyPress('N'), kTick, KeyRelease('N'), kTick}, 1, 0, "IHON"},
      {"ticks without keys change nothing", {kTick, kTick}, 0, 0, "NIHON"},
      {"misses never lower the hits", {KeyTap('N'), kTick, KeyTap('X'), kTick, KeyTap('X'), kTick, KeyTap('I'), kTick}, 2, 2,
       "HON"},
      {"a finished word shows its last key for one step",
       {KeyTap('N'), kTick, KeyTap('I'), kTick, KeyTap('H'), kTick, KeyTap('O'), kTick, KeyTap('N'), kTick}, 5, 0, "N"},
      {"then the next word is drawn",
       {KeyTap('N'), kTick, KeyTap('I'), kTick, KeyTap('H'), kTick, KeyTap('O'), kTick, KeyTap('N'), kTick, kTick}, 5, 0, "NIHON"},
      {"arrow keys are never typed", {KeyTap(plat::kVkUp), KeyTap(plat::kVkLeft), kTick}, 0, 0, "NIHON"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case on a desktop and a program of its own (no key held, no run left over).
    sim::Reset();
    ResetProgramState();
    ASSERT_NO_FATAL_FAILURE(OpenAndStart());
    ASSERT_FALSE(sim::IsKeyDown('N'));
    ASSERT_NO_FATAL_FAILURE(ToPlay());
    Tick();  // the first Play step draws the word
    for (const KeyEvent& event : c.events) {
      switch (event.kind) {
        case KeyEvent::Tap: sim::TapKey(event.key); break;
        case KeyEvent::Press: sim::PressKey(event.key); break;
        case KeyEvent::Release: sim::ReleaseKey(event.key); break;
        case KeyEvent::Tick: Tick(); break;
      }
    }
    EXPECT_EQ(GameRun.HitCount, c.hits);
    EXPECT_EQ(GameRun.MissCount, c.misses);
    EXPECT_STREQ(Target.keys.Text(), c.keysLeft);
    char title[64];
    std::snprintf(title, sizeof title, " Hit:%5d   %s", c.hits, c.keysLeft);
    EXPECT_EQ(sim::TitleOf(bottom), title);
  }
}

TEST_F(RunKeysTest, TheKeyThatEndsWaitKeyIsNeverTyped) {
  sim::Advance(30);
  sim::TapKey('N');  // the word's first key
  ASSERT_TRUE(sim::AdvanceUntil([] { return GameRun.GamePhase == kPhasePlay; }, 10'000));
  Tick();
  EXPECT_EQ(GameRun.HitCount, 0);
  EXPECT_EQ(GameRun.MissCount, 0);
  EXPECT_STREQ(Target.keys.Text(), "NIHON");
}

TEST_F(RunKeysTest, KeysDuringTheCountdownAreDropped) {
  sim::TapKey('A');
  sim::Advance(1500);
  ASSERT_EQ(GameRun.GamePhase, kPhaseCountdown);
  sim::TapKey('N');
  sim::Advance(600);
  sim::TapKey('X');
  ASSERT_TRUE(sim::AdvanceUntil([] { return GameRun.GamePhase == kPhasePlay; }, 10'000));
  Tick();
  EXPECT_EQ(GameRun.HitCount, 0);
  EXPECT_EQ(GameRun.MissCount, 0);
}

TEST_F(RunKeysTest, UpAndDownDuringWaitKeyRewriteTheBannerWithTheNewIndent) {
  sim::Advance(30);
  sim::ClearTranscript();
  sim::TapKey(plat::kVkUp);
  sim::TapKey(plat::kVkUp);
  sim::TapKey(plat::kVkRight);
  Tick();
  EXPECT_EQ(GameRun.GamePhase, kPhaseWaitKey) << "arrow keys never end WaitKey";
  // A Right arrow from 0 to 1 leaves the bottom indent at one blank: its prompt is unchanged.
  EXPECT_EQ(sim::Transcript(sim::kTitles), std::vector<std::string>{"title 1 \"  T i m e  A t t a c k\""});
  EXPECT_EQ(sim::TitleOf(bottom), " push any key");
}

TEST_F(RunKeysTest, TheFocusedApplicationGetsNoneOfTheRunsKeys) {
  sim::FocusWindow(top);
  ToPlay();
  Tick();
  for (int i = 0; i < 20; ++i) {
    sim::TapKey(NextKeyToType());
    sim::Advance(50);
  }
  EXPECT_EQ(GameRun.HitCount, 20);
  EXPECT_EQ(sim::KeysReceived(top), 0);
  EXPECT_EQ(sim::KeysReceived(bottom), 0);
}

}  // namespace
