// The game driver on the simulated desktop: the refusals of a start and their texts, the keys of
// the main window, and a whole run through BrimetMain to the "Finish" dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/menu.h"
#include "capture/capture.h"
#include "app_fixture.h"
#include "game/driver.h"
#include "game/phases.h"
#include "game/tick_clock.h"
#include "game/typing_target.h"
#include "resources/dialog_templates.h"

namespace {

// Adds helpers for reading message boxes and for starting a run and bringing it to its first Play
// step.
class AppDriver : public AppTest {
 protected:
  // Texts of the boxes shown, as UTF-8.
  static std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    // Each box's text is stored in CP932; sim::ShowCp932 converts it so it can be compared with
    // the UTF-8 literals.
    for (const sim::BoxRecord& box : sim::Boxes()) texts.push_back(sim::ShowCp932(box.text));
    return texts;
  }
  // Both parts are needed: a started run sets GameActive and also hides the main window.
  static bool RunStarted() { return Flags.GameActive != 0 && !sim::IsShown(sim::MainWindow()); }

  // A run started with Enter, its WaitKey ended by a key, and the countdown let pass: the next
  // tick is a Play step.
  void StartAndReachPlay() {
    MakeWords();
    MakePlayer();
    Open();
    CaptureBoth();
    Tap(plat::kVkReturn);
    ASSERT_TRUE(RunStarted());
    // Time passes before Space ends the run's WaitKey.
    sim::Advance(50);
    Tap(plat::kVkSpace);
    // The countdown is let pass: the run is given up to 5000 of simulated time to reach
    // kPhasePlay, and the test stops here if it does not.
    ASSERT_TRUE(sim::AdvanceUntil([] { return GameRun.GamePhase == kPhasePlay; }, 5000));
    sim::Advance(10);  // the first Play step draws the word
    // MakeWords writes only one word, so its keys must be NIHON.
    ASSERT_EQ(std::string(Target.keys.Text()), "NIHON");
  }
};

TEST_F(AppDriver, ARefusedStartShowsTheFirstReasonOnlyFromTimeAttackByClickOrAnywhereByEnter) {
  // The cases show the order of the start checks. Missing or unplayable words are reported first,
  // then a missing player, then missing windows. Only the first failing check gives a message.
  enum class Words { None, Unplayable, Playable };
  enum class Captured { None, TopOnly, Both };
  struct Case {
    const char* name;
    Words words;
    bool player;
    Captured captured;
    const char* text;  // UTF-8; null when the run starts
  };
  // These are the exact Error box texts expected for each refusal, compared after conversion from
  // CP932.
  const char* const kNoWords = "wordフォルダ内にタイプデータファイルがありません";
  const char* const kNoPlayer = "プレイヤーを選択してください。";
  const char* const kNotCaptured = "TopWindow・BottomWindow を割り当ててください";
  const Case cases[] = {
      {"nothing in place", Words::None, false, Captured::None, kNoWords},
      {"a player and both windows but no words", Words::None, true, Captured::Both, kNoWords},
      {"only words no key can type", Words::Unplayable, true, Captured::Both, kNoWords},
      {"words but no player", Words::Playable, false, Captured::Both, kNoPlayer},
      {"a player but no window", Words::Playable, true, Captured::None, kNotCaptured},
      {"a player but only the TopWindow", Words::Playable, true, Captured::TopOnly, kNotCaptured},
      {"everything in place", Words::Playable, true, Captured::Both, nullptr},
  };
  for (const bool byEnter : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (byEnter ? ", Enter" : ", click"));
      // All cases run in one fixture, so the desktop, the program state and the folders left by
      // the previous case are cleared first.
      sim::Reset();
      ResetProgramState();
      std::filesystem::remove_all("word");
      std::filesystem::remove_all("dat");
      if (c.words == Words::Playable) MakeWords();
      if (c.words == Words::Unplayable) {
        std::filesystem::create_directory("word");
        // The only key line here is lower case, so no word can be played; this counts as no words.
        WriteBytes("word/kana.txt", Bytes{0x93, 0xFA, 0x96, 0x7B, '\n', 'n', 'i', 'h', 'o', 'n', '\n'});
      }
      if (c.player) MakePlayer();
      Open();
      if (c.captured != Captured::None) {
        top = sim::AddWindow("editor", {400, 0, 900, 300});
        // The confirmation is answered in advance, before the drag that shows it.
        sim::AnswerBox(plat::kIdOk);
        sim::Drag(OnMain(60, 100), {600, 100});
      }
      if (c.captured == Captured::Both) {
        bottom = sim::AddWindow("xterm", {400, 400, 900, 700});
        sim::AnswerBox(plat::kIdOk);
        sim::Drag(OnMain(120, 100), {600, 500});
      }
      // The capture confirmations already shown are counted here, so later checks look only at
      // boxes that appear after this point.
      const std::size_t boxesBefore = sim::Boxes().size();

      // Clicks anywhere but on "T i m e A t t a c k" show no message, whatever is missing
      // ("R e s u l t" opens its dialog for a selected player).
      if (c.player) sim::ScriptDialog(kDialogResult, {sim::Press(plat::kIdOk)});
      for (const plat::Point p : {plat::Point{10, 10}, plat::Point{200, 300}, plat::Point{50, 255}}) {
        ClickAt(p.x, p.y);
      }
      EXPECT_EQ(sim::Boxes().size(), boxesBefore);
      EXPECT_FALSE(RunStarted());

      // The Error box is answered with OK in advance so the start attempt returns.
      if (c.text != nullptr) sim::AnswerBox(plat::kIdOk);
      if (byEnter) {
        // The pointer is put away from Time Attack to show that Enter still tries the start.
        MoveTo(250, 390);
        Tap(plat::kVkReturn);
      } else {
        // (100, 225) is the Time Attack item; a click there tries the start.
        ClickAt(100, 225);
      }
      if (c.text == nullptr) {
        EXPECT_EQ(sim::Boxes().size(), boxesBefore);
        EXPECT_TRUE(RunStarted());
        // Starting by Enter also leaves Time Attack as the hovered item.
        EXPECT_EQ(Menu.HoverItem, kHoverTimeAttack);
      } else {
        ASSERT_EQ(sim::Boxes().size(), boxesBefore + 1);
        EXPECT_EQ(BoxTexts().back(), c.text);
        // Each refusal box has the caption "Error", and the main window stays shown.
        EXPECT_EQ(sim::ShowCp932(sim::Boxes().back().caption), "Error");
        EXPECT_FALSE(RunStarted());
        EXPECT_TRUE(sim::IsShown(sim::MainWindow()));
      }
    }
  }
}

TEST_F(AppDriver, EnterStartsARunWhereverThePointerIs) {
  struct Case {
    const char* name;
    bool move;
    plat::Point at;  // client coordinates
  };
  // clang-format off
  const Case cases[] = {
      {"never moved", false, {0, 0}},
      {"on Result", true, {50, 255}},
      {"on a capture icon", true, {60, 100}},
      {"on the player-select spot", true, {250, 40}},
      {"outside the window", true, {500, 500}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Reset();
    ResetProgramState();
    std::filesystem::remove_all("word");
    std::filesystem::remove_all("dat");
    MakeWords();
    MakePlayer();
    Open();
    CaptureBoth();
    if (c.move) MoveTo(c.at.x, c.at.y);
    Tap(plat::kVkReturn);
    EXPECT_TRUE(RunStarted());
    // Enter records the Time Attack point as the last pointer position, wherever the pointer
    // really is.
    EXPECT_EQ(Menu.LastPointer.x, kTimeAttackAt.x);
    EXPECT_EQ(Menu.LastPointer.y, kTimeAttackAt.y);
    // The only boxes are CaptureBoth's two capture confirmations, so no error was shown.
    EXPECT_TRUE(sim::Boxes().size() == 2u) << "only the two capture confirmations";
  }
}

TEST_F(AppDriver, EnterDuringARunIsSilentAndStartsNothingNew) {
  MakeWords();
  MakePlayer();
  Open();
  CaptureBoth();
  Tap(plat::kVkReturn);
  ASSERT_TRUE(RunStarted());
  // The transcript is cleared so the check below sees only what the second Enter did.
  sim::ClearTranscript();
  Tap(plat::kVkReturn);
  // This is the value CheckStart gives while a run is already active.
  EXPECT_EQ(CheckStart(), 1024);
  EXPECT_EQ(sim::Transcript(sim::kBoxes | sim::kTimers | sim::kHook | sim::kWindows), std::vector<std::string>{});
  EXPECT_EQ(Flags.PendingKeys.count, 0) << "Enter never reaches the queue";
}

TEST_F(AppDriver, AnIconReleasedDuringARunCapturesNothingAndEveryTitleComesBack) {
  MakeWords();
  MakePlayer();
  Open();
  CaptureBoth();
  plat::Window third = sim::AddWindow("notes", {400, 800, 900, 950});
  // The TopWindow icon is held while Enter starts the run, and released over a third window.
  sim::MovePointer(OnMain(60, 100));
  sim::PressButton();
  sim::Settle();
  Tap(plat::kVkReturn);
  ASSERT_TRUE(RunStarted());
  sim::Advance(500);
  // The release happens 500 time units into the run, over the third window.
  sim::MovePointer({600, 850});
  sim::ReleaseButton();
  sim::Settle();
  EXPECT_EQ(Capture.topWindow, top) << "the run's TopWindow stays captured";
  EXPECT_EQ(Capture.draggingTop, 0);
  EXPECT_EQ(sim::Boxes().size(), 2u) << "no confirmation during a run";
  EXPECT_EQ(sim::TitleOf(third), "notes") << "the third window was never written";
  // Escape ends the run, and both captured windows get their own titles back.
  Tap(plat::kVkEscape);
  EXPECT_EQ(sim::TitleOf(top), "editor");
  EXPECT_EQ(sim::TitleOf(bottom), "xterm");
}

TEST_F(AppDriver, ResultOpensItsDialogOnlyForASelectedPlayer) {
  struct Case {
    const char* name;
    bool player;
    bool selected;
    bool opens;
  };
  for (const Case c : {Case{"selected player", true, true, true}, Case{"player not selected", true, false, false},
                       Case{"no roster", false, false, false}}) {
    SCOPED_TRACE(c.name);
    sim::Reset();
    ResetProgramState();
    // Only "dat" is removed here; no case needs words.
    std::filesystem::remove_all("dat");
    if (c.player) MakePlayer(c.selected);
    Open();
    if (c.opens) sim::ScriptDialog(kDialogResult, {sim::Press(plat::kIdOk)});
    sim::ClearTranscript();
    ClickAt(50, 255);
    const std::vector<std::string> dialogs = sim::Transcript(sim::kDialogs);
    // rfind with a start position of 0 tests for a prefix: the first dialog opened must be the
    // Result dialog's line, and only in the selected-player case.
    EXPECT_EQ(!dialogs.empty() && dialogs.front().rfind("dialog 143", 0) == 0, c.opens);
    // No case shows a box, so a missing player gives no error message here.
    EXPECT_TRUE(sim::Boxes().empty());
  }
}

TEST_F(AppDriver, PlayerSelectSpotOpensTheDialogAndTheStartAttemptAfterItIsSilent) {
  MakeWords();
  // The player is in the roster but not selected, so the dialog's pick of entry 0 makes the
  // selection.
  MakePlayer(false);
  Open();
  sim::ScriptDialog(kDialogPlayerSelect, {sim::Pick(kPlayerCombo, 0), sim::Press(plat::kIdOk)});
  ClickAt(250, 40);
  EXPECT_TRUE(sim::Boxes().empty());
  EXPECT_EQ(Roster.SelectedPlayer, 0);
  bool nameDrawn = false;
  // Any draw call with the text "taro" counts.
  for (const sim::DrawCall& call : sim::DrawCalls()) nameDrawn = nameDrawn || call.text == "taro";
  EXPECT_TRUE(nameDrawn) << "the name of the player now selected is painted";
}

TEST_F(AppDriver, ArrowKeysMoveTheIndentsUpToTheirBoundsAlsoWhenHeld) {
  struct Case {
    const char* name;
    int key;
    std::int8_t topBefore, bottomBefore;
    // 40 presses are more than the 31 steps from 0, so holding the key hits the bound; later
    // repeats must not go past it.
    int presses;  // held down: every press after the first is an automatic repeat
    std::int8_t topAfter, bottomAfter;
    std::int32_t titleRedraw;
  };
  const Case cases[] = {
      {"Up held to its bound", plat::kVkUp, 0, 0, 40, 31, 0, 1},
      {"Up at 31", plat::kVkUp, 31, 5, 1, 31, 5, 1},
      {"Down held to 0", plat::kVkDown, 3, 5, 5, 0, 5, 1},
      {"Down at 0", plat::kVkDown, 0, 5, 1, 0, 5, 1},
      {"Right held to its bound", plat::kVkRight, 4, 0, 40, 4, 31, 0},
      {"Right once", plat::kVkRight, 4, 30, 1, 4, 31, 0},
      {"Left held to 0", plat::kVkLeft, 4, 3, 6, 4, 0, 0},
      {"Left at 0", plat::kVkLeft, 4, 0, 1, 4, 0, 0},
  };
  // The window is opened once; the counts and TitleRedraw are set before each case instead.
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Indent.topCount = c.topBefore;
    Indent.bottomCount = c.bottomBefore;
    Flags.TitleRedraw = 0;
    for (int i = 0; i < c.presses; ++i) sim::PressKey(c.key);
    sim::ReleaseKey(c.key);
    sim::Settle();
    EXPECT_EQ(Indent.topCount, c.topAfter);
    EXPECT_EQ(Indent.bottomCount, c.bottomAfter);
    // Up and Down set TitleRedraw to 1, even when the count is already at its bound; Right and
    // Left leave it 0.
    EXPECT_EQ(Flags.TitleRedraw, c.titleRedraw);
    // The arrow keys never enter the typing queue.
    EXPECT_EQ(Flags.PendingKeys.count, 0);
  }
}

TEST_F(AppDriver, KeysOutsideARunChangeNothing) {
  MakeWords();
  MakePlayer();
  Open();
  // The pointer is moved before the transcript is cleared, so any hover redraw is left out of the
  // check.
  MoveTo(100, 225);
  sim::ClearTranscript();
  // These are a letter, a digit, Space, Shift, minus and the virtual key 0xDE. None of them may
  // queue a key, start a run or leave any trace.
  for (const int key : {int{'A'}, int{'5'}, int{plat::kVkSpace}, int{plat::kVkShift}, int{plat::kVkMinus}, 0xDE}) {
    SCOPED_TRACE(key);
    Tap(key);
    EXPECT_EQ(Flags.PendingKeys.count, 0);
    EXPECT_EQ(Flags.GameActive, 0);
  }
  EXPECT_EQ(sim::Transcript(sim::kEverything), std::vector<std::string>{});
}

TEST_F(AppDriver, ALetterHeldDownCountsOnceWhileEachTapCounts) {
  StartAndReachPlay();
  for (int i = 0; i < 5; ++i) {
    // Each PressKey while the key is held is a repeat, so the five presses count as one key: a
    // single hit.
    sim::PressKey('N');  // held: four automatic repeats follow the press
    sim::Advance(10);
  }
  sim::ReleaseKey('N');
  EXPECT_EQ(GameRun.HitCount, 1);
  EXPECT_EQ(GameRun.MissCount, 0);
  for (int i = 0; i < 3; ++i) {
    // Each Tap is a separate press and release. Q is wrong, so each one counts as a miss.
    Tap('Q');
    sim::Advance(10);
  }
  EXPECT_EQ(GameRun.HitCount, 1);
  EXPECT_EQ(GameRun.MissCount, 3);
  // After N, the BottomWindow's title ends with the keys still to type, "IHON".
  EXPECT_EQ(sim::TitleOf(bottom).substr(sim::TitleOf(bottom).size() - 4), "IHON");
}

TEST_F(AppDriver, ATimerOtherThanTheRunsOnlyMeasuresAndRebuildsTheIndents) {
  StartAndReachPlay();
  const RunState before = GameRun;
  const std::uint8_t ticks = TickClock.tickCount;
  Indent.topCount = 5;
  sim::ClearTranscript();
  // Timer id 7 is not the run's timer, so the hit count and elapsed time must stay the same.
  plat::SendToWindow(sim::MainWindow(), plat::kWmTimer, 7, 0);
  EXPECT_EQ(GameRun.HitCount, before.HitCount);
  EXPECT_EQ(GameRun.ElapsedTime, before.ElapsedTime);
  // The tick counter still advances, modulo 3.
  EXPECT_EQ(TickClock.tickCount, (ticks + 1) % 3);
  // The top indent is rebuilt from topCount 5 as five spaces, but no window title is written.
  EXPECT_EQ(std::string(Indent.topIndent), "     ");
  EXPECT_EQ(sim::Transcript(sim::kTitles | sim::kTitleRewrites), std::vector<std::string>{});
}

TEST_F(AppDriver, AWholeRunThroughTheProgramEndsInFinishWithItsRecordStored) {
  MakeWords();
  MakePlayer();
  sim::SetLocalDate({2026, 12, 12});
  // The Finish dialog is scripted to wait 500 and then press OK.
  sim::ScriptDialog(kDialogFinish, {sim::Wait(500), sim::Press(plat::kIdOk)});
  // Each step runs when the program waits for input. Here the steps are: capture the windows,
  // press Enter, then end WaitKey and let the countdown pass into Play.
  std::vector<std::function<void()>> steps = {
      [this] { CaptureBoth(); },
      [] { Tap(plat::kVkReturn); },
      [] {
        sim::Advance(100);
        Tap(plat::kVkSpace);
        sim::AdvanceUntil([] { return GameRun.GamePhase == kPhasePlay; }, 5000);
        sim::Advance(10);
      },
  };
  // 100 correct keys, taking NIHON in turn. Each tap is followed by 20 of simulated time.
  for (int hit = 0; hit < 100; ++hit) {
    steps.push_back([hit] {
      Tap("NIHON"[hit % 5]);
      sim::Advance(20);
    });
  }
  // By this step the run must be over and the main window shown again; Escape then lets BrimetMain
  // end.
  steps.push_back([] {
    EXPECT_EQ(Flags.GameActive, 0);
    EXPECT_TRUE(sim::IsShown(sim::MainWindow()));
    Tap(plat::kVkEscape);
  });
  const int code = RunProgram(std::move(steps));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(sim::TitleOf(top), "editor");
  EXPECT_EQ(sim::TitleOf(bottom), "xterm");
  EXPECT_EQ(RunResult.misses, 0);
  EXPECT_GT(RunResult.record, 0);
  // The record file must have its full fixed size, and its row 0 must hold this run's record.
  const Bytes file = ReadBytes("dat/0.dat");
  ASSERT_EQ(file.size(), std::size_t{kRecordFileSize});
  EXPECT_EQ(GetInt32(file, RecordRowOffset(0)), RunResult.record);
  const std::vector<std::string> lines =
      sim::Transcript(sim::kTitles | sim::kTimers | sim::kHook | sim::kWindows | sim::kDialogs);
  // The run ends in this order: titles back, timer, hook, window shown, then "Finish".
  const std::vector<std::string> end = {"title 1 \"editor\"", "title 2 \"xterm\"", "timer stop 1000", "hook reset",
                                        "show main"};
  // The first "editor" title line marks where the run ends. The next five lines must match end
  // exactly.
  auto at = std::find(lines.begin(), lines.end(), end[0]);
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(std::vector<std::string>(at, at + 5), end);
  // The line right after "show main" must be the Finish dialog's, tested by prefix.
  EXPECT_EQ((at + 5)->rfind("dialog 138", 0), 0u);
}

}  // namespace
