// A whole session of the program on the simulated desktop: two windows captured by dragging the
// capture icons, a run started with Enter, a steady typist's keys through the hook, and the
// titles of both windows from the banner to their own titles given back before "Finish".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "resources/dialog_templates.h"
#include "sim_fixture.h"

namespace {

std::vector<std::string> Only(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    if (line.rfind(prefix, 0) == 0) kept.push_back(line);
  }
  return kept;
}

std::string Title(int window, const std::string& text) {
  return "title " + std::to_string(window) + " \"" + text + "\"";
}

// The BottomWindow lines of a run's Play phase for the one word NIHON, each key typed once:
// a hit drops a key; the step that completes a word still shows its last key; the next step
// draws the word again.
std::vector<std::string> HitLines() {
  std::vector<std::string> lines;
  const std::string keys = "NIHON";
  char text[64];
  for (int hits = 0; hits <= 100; ++hits) {
    const int typed = hits % 5;
    const bool wordJustDone = hits > 0 && typed == 0;
    std::snprintf(text, sizeof text, " Hit:%5d   %s", hits, wordJustDone ? "N" : keys.substr(typed).c_str());
    lines.push_back(Title(2, text));
    if (wordJustDone && hits < 100) {
      std::snprintf(text, sizeof text, " Hit:%5d   %s", hits, keys.c_str());
      lines.push_back(Title(2, text));
    }
  }
  return lines;
}

class RunScenario : public AppTest {};

TEST_F(RunScenario, TwoWindowsCapturedAndAWholeRunInTheirTitles) {
  plat::Window main = OpenWithWordsAndPlayer();  // the one word 日本, typed NIHON
  const std::string memoTitle = Utf8ToCp932("メモ帳 - memo.txt");
  plat::Window memo = sim::AddWindow(memoTitle, {400, 0, 900, 300});
  plat::Window xterm = sim::AddWindow("xterm", {400, 400, 900, 700});
  plat::Window untitled = sim::AddWindow("", {1000, 0, 1200, 200});
  sim::ClearTranscript();

  // Capturing: a release over nothing, one over a window without a title, then the two windows.
  for (int i = 0; i < 4; ++i) sim::AnswerBox(plat::kIdOk);
  sim::Drag(OnMain(60, 100), {2000, 2000});
  sim::Drag(OnMain(120, 100), {1100, 100});
  sim::Drag(OnMain(60, 100), {600, 10});
  sim::Drag(OnMain(120, 100), {600, 450});
  EXPECT_EQ(
      sim::Transcript(),
      (std::vector<std::string>{
          "box \"Error\" \"ハンドルの取得に失敗しました\" -> OK",
          "box \"Error\" \"タイトルバーのテキストが取得できませんでした\\n指定したウィンドウにタイトルバーがない場合は"
          "取得できません\\nタイトルバーの上でマウスボタンを離してください\" -> OK",
          "box \"確認\" \"[ メモ帳 - memo.txt ]\\n\\nこのウィンドウを TopWindow に設定します\" -> OK",
          "box \"確認\" \"[ xterm ]\\n\\nこのウィンドウを BottomWindow に設定します\" -> OK"}));
  ASSERT_EQ(sim::Boxes().size(), 4u);
  EXPECT_EQ(sim::Boxes()[2].text, Utf8ToCp932("[ メモ帳 - memo.txt ]\n\nこのウィンドウを TopWindow に設定します"));
  EXPECT_EQ(sim::Boxes()[3].text, Utf8ToCp932("[ xterm ]\n\nこのウィンドウを BottomWindow に設定します"));
  EXPECT_EQ(sim::Boxes()[2].caption, "\x8A\x6D\x94\x46");
  ASSERT_EQ(Capture.topWindow, memo);
  ASSERT_EQ(Capture.bottomWindow, xterm);

  // The run: started with Enter, a key after two seconds of the banner, then a steady typist at
  // one key every 150 ms who slips twice. "Finish" is closed with OK.
  sim::ScriptDialog(kDialogFinish, {sim::Press(plat::kIdOk)});
  sim::ClearTranscript();
  ASSERT_TRUE(StartWithEnter());
  sim::Advance(2000);
  sim::TapKey(plat::kVkSpace);
  ASSERT_TRUE(sim::AdvanceUntil([] { return GameRun.GamePhase == kPhasePlay; }, 10'000));
  const std::uint64_t playFrom = sim::Elapsed();
  ASSERT_TRUE(sim::AdvanceUntil([] { return GameRun.WordDone == 0; }, 100)) << "the first word appears";
  int keys = 0;
  while (Flags.GameActive != 0 && keys < 200) {
    const bool slip = keys == 30 || keys == 70;
    sim::TapKey(slip ? 'Q' : NextKeyToType());
    ++keys;
    sim::Advance(150);
  }
  ASSERT_EQ(Flags.GameActive, 0) << "the run did not end";

  const std::vector<std::string> lines = sim::Transcript();
  const std::vector<std::string> opening{
      "hook handle main",
      "hook set",
      "hide main",
      "timer start 1000 3",
      Title(1, " T i m e  A t t a c k"),
      Title(2, " push any key"),
      Title(2, " "),
      Title(2, " push any key"),
      Title(1, "       3"),
      Title(2, " "),
      Title(1, "       2"),
      Title(1, "       1"),
      Title(1, " Time:     0   日本"),
      Title(2, " Hit:    0   NIHON"),
  };
  ASSERT_GE(lines.size(), opening.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(opening.size())), opening);
  // The window is shown again only at the end of the run; "Finish" follows.
  const auto shown = std::find(lines.begin(), lines.end(), "show main");
  ASSERT_NE(shown, lines.end());
  ASSERT_GE(shown - lines.begin(), static_cast<long>(opening.size()) + 5);

  // Play: every hit on the BottomWindow in turn, the seconds counting up on the TopWindow.
  const std::vector<std::string> play(lines.begin() + static_cast<long>(opening.size()) - 2, shown - 4);
  EXPECT_EQ(Only(play, "title 2 "), HitLines());
  const std::vector<std::string> seconds = Only(play, "title 1 ");
  for (std::size_t s = 0; s < seconds.size(); ++s) {
    char text[64];
    std::snprintf(text, sizeof text, " Time:%6d   日本", static_cast<int>(s));
    EXPECT_EQ(seconds[s], Title(1, text));
  }

  // The 100th hit ends the run: both titles given back, timer and hook removed, window shown;
  // then "Finish" opens and is closed, and nothing else happens.
  const std::vector<std::string> closing(shown - 5, shown + 1);
  EXPECT_EQ(closing, (std::vector<std::string>{Title(2, " Hit:  100   N"), Title(1, "メモ帳 - memo.txt"),
                                               Title(2, "xterm"), "timer stop 1000", "hook reset", "show main"}));
  const std::vector<std::string> finish(shown + 1, lines.end());
  ASSERT_FALSE(finish.empty());
  EXPECT_EQ(finish.front(), "dialog 138 \"Finish\" open");
  EXPECT_EQ(finish.back(), "dialog 138 end 1");
  EXPECT_EQ(Only(finish, "dialog ").size() + Only(finish, "control ").size() + Only(finish, "user ").size(),
            finish.size())
      << "after the window is shown, only \"Finish\" and what is done in it";
  EXPECT_EQ(sim::TitleOf(memo), memoTitle);
  EXPECT_EQ(sim::TitleOf(xterm), "xterm");

  // The record is the time of Play: from the tick that ended the countdown to the 100th hit.
  std::uint64_t lastHitAt = 0;
  for (const sim::TranscriptEntry& entry : sim::Entries()) {
    if (entry.line == Title(2, " Hit:  100   N")) lastHitAt = entry.at;
  }
  const long trueHundredths = static_cast<long>(lastHitAt - playFrom) / 10;
  EXPECT_LE(std::labs(RunResult.record - trueHundredths), 2) << RunResult.record << " vs " << trueHundredths;
  EXPECT_EQ(RunResult.misses, 2);
  EXPECT_LE(std::labs(RunResult.speed - 600000 / RunResult.record), 1);
  EXPECT_EQ(static_cast<int>(seconds.size()), RunResult.record / 100 + 1);

  EXPECT_EQ(sim::KeysReceived(memo) + sim::KeysReceived(xterm) + sim::KeysReceived(untitled), 0)
      << "no application saw a key of the run";
  EXPECT_TRUE(sim::IsShown(main));
}

TEST_F(RunScenario, ClosingDuringARunGivesBothTitlesBack) {
  OpenWithWordsAndPlayer();
  plat::Window a = sim::AddWindow("A", {400, 0, 900, 300});
  plat::Window b = sim::AddWindow("B", {400, 400, 900, 700});
  CaptureAt({600, 10}, {600, 450});
  ASSERT_TRUE(StartWithEnter());
  sim::Advance(500);
  ASSERT_EQ(sim::TitleOf(a), " T i m e  A t t a c k");
  sim::ClearTranscript();
  Tap(plat::kVkEscape);  // through the hook to the hidden window, which closes itself
  EXPECT_FALSE(sim::IsOpen(sim::MainWindow()));
  EXPECT_EQ(sim::TitleOf(a), "A");
  EXPECT_EQ(sim::TitleOf(b), "B");
  EXPECT_EQ(sim::PendingQuit(), 0);
  EXPECT_TRUE(
      InOrder(sim::Transcript(), {"destroy main", "title 1 \"A\"", "title 2 \"B\"", "hook reset", "timer stop 1000"}));
}

}  // namespace
