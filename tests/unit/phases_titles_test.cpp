// The phase machine step by step at a fixed tick rate: the title texts of every phase, the
// blink and countdown clocks, the Play clock's whole seconds, and the RunResult of a run.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "capture/capture.h"
#include "game/key_counts.h"
#include "game/phases.h"
#include "game/tick_clock.h"
#include "game/typing_target.h"
#include "platform/sim/sim.h"
#include "words_test_folder.h"

namespace {

class PhaseTest : public testing::Test {
 protected:
  void SetUp() override {
    sim::Reset();
    top = sim::AddWindow("Top", {0, 0, 400, 100});
    bottom = sim::AddWindow("Bottom", {0, 200, 400, 300});
    ResetProgramState();
    words.Add("nihon.txt", kNihonDisplay + "\nNIHON\n");
    LoadFresh(words);
    ASSERT_EQ(Words.WordLineCount, 2);
    Capture.topWindow = top;
    Capture.bottomWindow = bottom;
    ResetRunState();
    TickClock.TickRate = 100;  // ScaleToTick(x) = x / 100
  }
  // One tick of a run as the timer gives it: the indents, then the step.
  void Step() {
    BuildTitleIndents();
    AdvancePhase();
  }
  std::pair<std::string, std::string> Titles() const { return {sim::TitleOf(top), sim::TitleOf(bottom)}; }
  // The one word of the table becomes `display` (UTF-8), typed `keys`.
  void UseWord(const char* display, const char* keys) {
    words.Add("nihon.txt", Utf8ToCp932(display) + "\n" + keys + "\n");
    LoadFresh(words);
  }

  const std::string kNihonDisplay = Utf8ToCp932("日本");
  TestWordFolder words;  // the one word 日本, typed NIHON
  plat::Window top = nullptr;
  plat::Window bottom = nullptr;
};

TEST_F(PhaseTest, WaitKeyWritesTheBannerOnceAndThePromptEveryStep) {
  Step();
  EXPECT_EQ(Titles(), std::make_pair(std::string(" T i m e  A t t a c k"), std::string(" push any key")));
  EXPECT_EQ(Flags.TitleRedraw, 0);
  sim::ClearTranscript();
  Step();
  EXPECT_EQ(sim::Transcript(sim::kTitles | sim::kTitleRewrites), std::vector<std::string>{"title 2 \" push any key\""});
}

TEST_F(PhaseTest, ThePromptBlinksWithTheBlinkClock) {
  struct Case {
    float before;
    const char* shown;
    float after;
    // clang-format off
  } cases[] = {
      {0.0f, " push any key", 1.6f},  {127.9f, " push any key", 129.5f}, {128.0f, " ", 129.6f},
      {255.9f, " ", 257.5f},          {256.0f, " push any key", 1.6f},  // starts over
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    GameRun.BlinkCounter = c.before;
    Step();
    EXPECT_EQ(sim::TitleOf(bottom), c.shown);
    EXPECT_FLOAT_EQ(GameRun.BlinkCounter, c.after);
  }
}

TEST_F(PhaseTest, AKeyEndsWaitKeyWithoutWritingAndStaysQueued) {
  QueuePendingKey('N');
  sim::ClearTranscript();
  Step();
  EXPECT_EQ(GameRun.GamePhase, kPhaseCountdown);
  EXPECT_EQ(Flags.PendingKeys.count, 1);
  EXPECT_TRUE(sim::Transcript(sim::kTitles | sim::kTitleRewrites).empty());
}

TEST_F(PhaseTest, TheCountdownShowsThreeTwoOneThenPlayBegins) {
  struct Case {
    float counter;
    const char* shown;  // null: the step that starts Play, which writes nothing
    // clang-format off
  } cases[] = {
      {0.0f, "       3"},   {100.0f, "       3"}, {100.5f, "       2"}, {200.0f, "       2"},
      {200.25f, "       1"}, {300.0f, "       1"}, {300.5f, nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    GameRun.GamePhase = kPhaseCountdown;
    GameRun.CountdownCounter = c.counter;
    QueuePendingKey('X');
    sim::ClearTranscript();
    Step();
    if (c.shown != nullptr) {
      EXPECT_EQ(Titles(), std::make_pair(std::string(c.shown), std::string(" ")));
      EXPECT_FLOAT_EQ(GameRun.CountdownCounter, c.counter + 1.0f);
      EXPECT_EQ(GameRun.GamePhase, kPhaseCountdown);
    } else {
      EXPECT_TRUE(sim::Transcript(sim::kTitles | sim::kTitleRewrites).empty());
      EXPECT_EQ(GameRun.GamePhase, kPhasePlay);
      EXPECT_EQ(GameRun.CountdownCounter, 0.0f);
      EXPECT_EQ(Flags.PendingKeys.count, 0) << "keys pressed during the countdown are dropped";
    }
  }
}

TEST_F(PhaseTest, PlayTitlesShowTimeWordHitsAndKeysToType) {
  Indent.bottomCount = 3;
  GameRun.GamePhase = kPhasePlay;
  GameRun.ElapsedTime = 1200.0f;
  GameRun.HitCount = 7;
  Step();  // draws the word, as the first Play step does
  EXPECT_EQ(Titles(), std::make_pair(" Time:    12   " + kNihonDisplay, std::string("   Hit:    7   NIHON")));
  EXPECT_EQ(Target.typed, 0);
  EXPECT_EQ(GameRun.WordDone, 0);
}

// Between two Play steps one thing changes: the second step's titles show it, however little
// it is, and a step after which nothing changed writes the same titles again (as the transcript
// shows them, in UTF-8).
TEST_F(PhaseTest, PlayTitlesFollowWhatChangedSinceTheLastStep) {
  const std::string longKeys(99, '1');
  struct Case {
    const char* what;
    std::string keys;  // the key line in play at the first step
    std::function<void()> change;
    std::string top;
    std::string bottom;
  } cases[] = {
      {"nothing", "NIHON", [] {}, " Time:    12   日本", " Hit:    7   NIHON"},
      {"a miss", "NIHON", [] { QueuePendingKey('X'); }, " Time:    12   日本", " Hit:    7   NIHON"},
      {"the second shown", "NIHON", [] { GameRun.ElapsedTime = 1299.5f; }, " Time:    13   日本", " Hit:    7   NIHON"},
      {"a hit", "NIHON", [] { QueuePendingKey('N'); }, " Time:    12   日本", " Hit:    8   IHON"},
      {"the upper offset", "NIHON", [] { Indent.topCount = 3; }, "   Time:    12   日本", " Hit:    7   NIHON"},
      {"the lower offset", "NIHON", [] { Indent.bottomCount = 2; }, " Time:    12   日本", "  Hit:    7   NIHON"},
      {"the word, with the same hits", "NIHON",
       [] {
         Target.display.Assign(Utf8ToCp932("東京").c_str(), -1);
         SetTargetKeys(Target, "TOUKYOU");
       },
       " Time:    12   東京", " Hit:    7   TOUKYOU"},
      {"the last key of a long key line", longKeys + "1", [&] { SetTargetKeys(Target, (longKeys + "2").c_str()); },
       " Time:    12   日本", " Hit:    7   " + longKeys + "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetRunState();
    Indent.topCount = 0;
    Indent.bottomCount = 0;
    GameRun.GamePhase = kPhasePlay;
    GameRun.ElapsedTime = 1200.0f;
    GameRun.HitCount = 7;
    GameRun.WordDone = 0;
    Target.display.Assign(kNihonDisplay.c_str(), -1);
    SetTargetKeys(Target, c.keys.c_str());
    Step();
    c.change();
    sim::ClearTranscript();
    Step();
    EXPECT_EQ(sim::Transcript(sim::kTitles | sim::kTitleRewrites),
              (std::vector<std::string>{"title 1 \"" + c.top + "\"", "title 2 \"" + c.bottom + "\""}));
  }
}

TEST_F(PhaseTest, TheShownSecondUsesTheSinglePrecisionHundredth) {
  struct Case {
    float before;
    float tickRate;  // ScaleToTick(100) = 100 / tickRate
    int seconds;
    // clang-format off
  } cases[] = {
      {99.0f, 100.0f, 0},       // exactly 100.0 shows 0
      {100.0f, 100000.0f, 1},   // 100.001 shows 1
      {2999.0f, 100.0f, 29},    // exactly 3000.0 shows 29
      {3000.0f, 1.0e6f, 30},    // 3000.0001 shows 30
      {5.0f, 0.0f, 0},          // no rate yet: the clock stands still
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    GameRun.GamePhase = kPhasePlay;
    GameRun.ElapsedTime = c.before;
    TickClock.TickRate = c.tickRate;
    Step();
    EXPECT_EQ(GameRun.ShownSeconds, c.seconds);
  }
  EXPECT_EQ(GameRun.ElapsedTime, 5.0f);
}

TEST_F(PhaseTest, TheHundredthHitWritesTheRunResult) {
  struct Case {
    float before;  // ElapsedTime before the step that adds 1.0
    int misses;
    int record;
    int speed;
  } cases[] = {{2999.0f, 0, 3000, 200}, {5999.0f, 40, 6000, 100}, {1233.5f, 3, 1234, 486}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    GameRun.GamePhase = kPhasePlay;
    GameRun.ElapsedTime = c.before;
    GameRun.HitCount = 99;
    GameRun.MissCount = c.misses;
    GameRun.WordDone = 0;
    SetTargetKeys(Target, "N");
    Target.typed = 0;
    QueuePendingKey('N');
    Step();
    EXPECT_EQ(sim::TitleOf(bottom), " Hit:  100   N");
    EXPECT_EQ(RunResult.record, c.record);
    EXPECT_EQ(RunResult.speed, c.speed);
    EXPECT_EQ(RunResult.misses, c.misses);
    EXPECT_EQ(GameRun.ElapsedTime, 0.0f);
    EXPECT_EQ(GameRun.GamePhase, kPhaseRunOver);
    EXPECT_EQ(Flags.GameFinished, 0);
    sim::ClearTranscript();
    Step();
    EXPECT_EQ(Flags.GameFinished, 1) << "the RunOver step";
    EXPECT_TRUE(sim::Transcript(sim::kTitles | sim::kTitleRewrites).empty());
    Flags.GameFinished = 0;
  }
}

TEST_F(PhaseTest, ARunWhoseClockNeverMovedHasNoSpeedRatherThanAnUndefinedOne) {
  GameRun.GamePhase = kPhasePlay;
  GameRun.HitCount = 99;
  GameRun.WordDone = 0;
  SetTargetKeys(Target, "N");
  Target.typed = 0;
  QueuePendingKey('N');
  TickClock.TickRate = 0;
  Step();
  EXPECT_EQ(RunResult.record, 0);
  EXPECT_EQ(RunResult.speed, 0);
}

TEST_F(PhaseTest, AnUnknownPhaseDoesNothing) {
  GameRun.GamePhase = 5;
  QueuePendingKey('N');
  sim::ClearTranscript();
  Step();
  EXPECT_TRUE(sim::Transcript(sim::kTitles | sim::kTitleRewrites).empty());
  EXPECT_EQ(GameRun.GamePhase, 5);
  EXPECT_EQ(Flags.PendingKeys.count, 1);
  EXPECT_EQ(Flags.GameFinished, 0);
}

TEST_F(PhaseTest, OneWindowInBothRolesEndsEachStepWithTheBottomText) {
  Capture.bottomWindow = top;
  GameRun.GamePhase = kPhasePlay;
  Step();
  EXPECT_EQ(sim::TitleOf(top), " Hit:    0   NIHON");
}

// Every title of every phase opens with its indent: max(count, 1) blanks, whatever the count.
TEST_F(PhaseTest, EveryTitleOpensWithItsIndent) {
  for (int count = 0; count <= 31; ++count) {
    SCOPED_TRACE(count);
    Indent.topCount = static_cast<std::int8_t>(count);
    Indent.bottomCount = static_cast<std::int8_t>(31 - count);
    const std::string onTop = "title 1 \"" + std::string(static_cast<std::size_t>(std::max(count, 1)), ' ');
    const std::string onBottom = "title 2 \"" + std::string(static_cast<std::size_t>(std::max(31 - count, 1)), ' ');
    ResetRunState();
    Flags.TitleRedraw = 1;
    GameRun.BlinkCounter = 0;
    sim::ClearTranscript();
    Step();  // WaitKey: banner and prompt
    GameRun.BlinkCounter = 200;
    Step();  // WaitKey: the prompt blanked
    QueuePendingKey('A');
    Step();  // to the countdown
    Step();  // a digit
    GameRun.CountdownCounter = 301;
    Step();  // to Play
    Step();  // Play
    EXPECT_EQ(sim::Transcript(sim::kTitles | sim::kTitleRewrites),
              (std::vector<std::string>{onTop + "T i m e  A t t a c k\"", onBottom + "push any key\"", onBottom + "\"",
                                        onTop + "      3\"", onBottom + "\"", onTop + "Time:     0   日本\"",
                                        onBottom + "Hit:    0   NIHON\""}));
  }
}

// A run's counts per key: a hit counts its key as expected, a miss counts the key the title
// showed next as expected and missed.
TEST_F(PhaseTest, KeyCountsHitsAndMissesWhereTheyHappen) {
  UseWord("写真", "SHASHINN");
  auto Type = [this](const std::string& keys) {
    for (const char key : keys) QueuePendingKey(key);
    Step();
  };
  auto Expected = [](char key) { return KeyCounts.expected[CountedKeyIndex(key)]; };
  auto Missed = [](char key) { return KeyCounts.missed[CountedKeyIndex(key)]; };
  GameRun.GamePhase = kPhasePlay;
  Step();          // draws SHASHINN
  Type("SYQASI");  // S Y A S I: hits in other spellings; Q a miss where the title showed A
  EXPECT_EQ(GameRun.HitCount, 5);
  EXPECT_EQ(GameRun.MissCount, 1);
  EXPECT_EQ(Expected('S'), 2);
  EXPECT_EQ(Expected('Y'), 1);
  EXPECT_EQ(Expected('A'), 2);
  EXPECT_EQ(Missed('A'), 1);
  EXPECT_EQ(Expected('H'), 0) << "SI was typed: H was never the key taken";
  EXPECT_EQ(Expected('Q'), 0) << "a wrong key counts where it was expected, not as itself";
  Type("Q");  // the title shows NN: a miss of N
  EXPECT_EQ(Missed('N'), 1);
  ResetRunState();
  EXPECT_EQ(Expected('S'), 0) << "every run counts afresh";
}

}  // namespace
