// Keys of a run as a player gives them: through the keyboard hook to the hidden main window,
// into the one-key mailbox, and matched by the next Play step.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sim_fixture.h"

namespace {

class RunKeysTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    main = OpenMainWindow();
    top = sim::AddWindow("Top", {400, 0, 800, 100});
    bottom = sim::AddWindow("Bottom", {400, 200, 800, 300});
    stand_in::ResetGame({{"\x93\xFA\x96\x7B", "NIHON"}});  // 日本
    Capture.topWindow = top;
    Capture.bottomWindow = bottom;
    stand_in::StartRun(main);
  }
  // One tick of the run's 3 ms timer.
  static void Tick() { sim::Advance(3); }
  // From WaitKey to the tick before the first Play step.
  static void ToPlay() {
    sim::TapKey('A');
    ASSERT_TRUE(sim::AdvanceUntil([] { return GameRun.GamePhase == kPhasePlay; }, 10'000));
  }
  plat::Window main = nullptr;
  plat::Window top = nullptr;
  plat::Window bottom = nullptr;
};

struct KeyEvent {
  enum Kind { Tap, Press, Release, Tick } kind;
  int key = 0;
};
KeyEvent Tap(int key) { return {KeyEvent::Tap, key}; }
KeyEvent Press(int key) { return {KeyEvent::Press, key}; }
KeyEvent Release(int key) { return {KeyEvent::Release, key}; }
const KeyEvent kTick{KeyEvent::Tick};

TEST_F(RunKeysTest, KeysDuringPlay) {
  struct Case {
    const char* name;
    std::vector<KeyEvent> events;
    int hits;
    int misses;
    const char* keysLeft;
  } cases[] = {
      {"a hit", {Tap('N'), kTick}, 1, 0, "IHON"},
      {"a miss leaves the position", {Tap('X'), kTick}, 0, 1, "NIHON"},
      {"Shift is a key press, and a miss", {Tap(plat::kVkShift), kTick}, 0, 1, "NIHON"},
      {"two keys between ticks: only the later counts", {Tap(plat::kVkShift), Tap('N'), kTick}, 1, 0, "IHON"},
      {"two keys between ticks: a later miss hides a hit", {Tap('N'), Tap('X'), kTick}, 0, 1, "NIHON"},
      {"a held key counts once", {Press('N'), kTick, Press('N'), kTick, Press('N'), kTick}, 1, 0, "IHON"},
      {"a release is no key press", {Press('N'), kTick, Release('N'), kTick}, 1, 0, "IHON"},
      {"ticks without keys change nothing", {kTick, kTick}, 0, 0, "NIHON"},
      {"misses never lower the hits", {Tap('N'), kTick, Tap('X'), kTick, Tap('X'), kTick, Tap('I'), kTick}, 2, 2,
       "HON"},
      {"a finished word shows its last key for one step",
       {Tap('N'), kTick, Tap('I'), kTick, Tap('H'), kTick, Tap('O'), kTick, Tap('N'), kTick}, 5, 0, "N"},
      {"then the next word is drawn",
       {Tap('N'), kTick, Tap('I'), kTick, Tap('H'), kTick, Tap('O'), kTick, Tap('N'), kTick, kTick}, 5, 0, "NIHON"},
      {"arrow keys are never typed", {Tap(plat::kVkUp), Tap(plat::kVkLeft), kTick}, 0, 0, "NIHON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stand_in::EndRun(main);
    stand_in::ResetGame({{"\x93\xFA\x96\x7B", "NIHON"}});
    Capture.topWindow = top;
    Capture.bottomWindow = bottom;
    stand_in::StartRun(main);
    sim::ReleaseKey('N');  // a key held by the case before
    ToPlay();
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
    sim::TapKey(stand_in::NextKeyToType());
    sim::Advance(50);
  }
  EXPECT_EQ(GameRun.HitCount, 20);
  EXPECT_EQ(sim::KeysReceived(top), 0);
  EXPECT_EQ(sim::KeysReceived(bottom), 0);
}

}  // namespace
