// The "Finish" and "Result" dialogs on the simulated desktop: the run's place, record, speed,
// misses and date, the Top 10, and the record file they leave behind.
#include <cstring>

#include "game/phases.h"
#include "players/history.h"
#include "players/history_view.h"
#include "odd_entries.h"
#include "players_fixture.h"
#include "resources/dialog_templates.h"

namespace {

// One row of a record book as these tests write and expect it; the date is kept as plain text, so
// it can be longer than the file's field or lack a zero byte.
struct Row {
  std::int32_t record, misses;
  std::string date;
};

// The Top 10's control lines as ShowTopTen sets them, row by row.
std::vector<std::string> TopTenLines(int dialog, const std::vector<Row>& rows) {
  // Always yields ten rows of three lines each. Rows past the end of `rows` are expected as record
  // 0, misses 0 and an empty date, so TopTenLines(143, {}) is an empty Top 10.
  std::vector<std::string> lines;
  char text[64];
  for (int i = 0; i < 10; ++i) {
    const Row row = i < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(i)] : Row{0, 0, ""};
    // %5d right-aligns the number in five places, so record 1234 is expected as " 1234" and misses
    // 5 as "    5".
    std::snprintf(text, sizeof text, "control %d %d \"%5d\"", dialog, kRowRecordBase + i, row.record);
    lines.push_back(text);
    std::snprintf(text, sizeof text, "control %d %d \"%5d\"", dialog, kRowMissesBase + i, row.misses);
    lines.push_back(text);
    // The date is joined as a string rather than printed into the 64-byte buffer, so a long date
    // such as the damaged run of nines is expected whole and not cut short by snprintf.
    lines.push_back("control " + std::to_string(dialog) + " " + std::to_string(kRowDateBase + i) + " \"" + row.date +
                    "\"");
  }
  return lines;
}

// Flattens the parts in their given order, so a whole expected transcript can be built from the
// opening lines, the Top 10 and the closing lines.
std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The expected file bytes: an empty record file with the rows put into rows 0, 1, … in the given
// order; any row not given keeps the empty file's bytes.
Bytes BookFile(const std::vector<Row>& rows) {
  Bytes file = EmptyRecordFile();
  for (std::size_t i = 0; i < rows.size(); ++i)
    PutRecordRow(file, static_cast<int>(i), rows[i].record, rows[i].misses, rows[i].date);
  return file;
}

// Every test starts with the roster Alice and Bob, player 0 selected, and the date 2026-12-05,
// which the dialogs write as "12/05/26".
class ResultDialogsTest : public PlayersSimTest {
 protected:
  void SetUp() override {
    PlayersSimTest::SetUp();
    StartWithRoster({"Alice", "Bob"}, 0);
    sim::SetLocalDate({2026, 12, 5});
    RunResult = RunResultRecord{};
    // The date is filled with 'x' and no zero byte, and the rank is set to 77. A test can then
    // tell whether a dialog wrote them: Finish sets them to "12/05/26" and 0, and Result leaves
    // them as they are.
    std::memset(RunResult.date, 'x', sizeof RunResult.date);
    RunResult.rank = 77;
  }
  // Stores the run in RunResult and scripts the user's actions, by default one OK press. It then
  // runs "Finish" modally with `finished` as the dialog's start value; null means there is no
  // previous run. It returns the dialog's end code, 1 after OK and 2 after Escape.
  std::intptr_t Finish(std::int32_t record, std::int32_t speed, std::int32_t misses,
                       std::vector<sim::DialogAction> actions = {sim::Press(plat::kIdOk)},
                       const FinishedRun* finished = nullptr) {
    RunResult.record = record;
    RunResult.speed = speed;
    RunResult.misses = misses;
    sim::ScriptDialog(kDialogFinish, std::move(actions));
    return plat::RunDialog(sim::ModuleInstance(), kDialogFinish, main, FinishDialogProc,
                           reinterpret_cast<std::intptr_t>(finished));
  }
  // Runs "Result" the same way, with a start value of 0; it leaves RunResult as it is.
  std::intptr_t Result(std::vector<sim::DialogAction> actions = {sim::Press(plat::kIdOk)}) {
    sim::ScriptDialog(kDialogResult, std::move(actions));
    return plat::RunDialog(sim::ModuleInstance(), kDialogResult, main, ResultDialogProc, 0);
  }
};

TEST_F(ResultDialogsTest, FirstRunOfAPlayerWithoutARecordFile) {
  // The expected transcript shows the place, record, speed, misses, date and the first-record
  // line, then a Top 10 that holds only this run.
  EXPECT_EQ(Finish(1234, 321, 5), 1);
  EXPECT_EQ(Seen(), Join({{"dialog 138 \"Finish\" open", "control 138 1038 \"  1\"", "control 138 1039 \"    1234\"",
                           "control 138 1040 \"  321\"", "control 138 1041 \"    5\"", "control 138 1042 \"12/05/26\"",
                           "control 138 1044 \"はじめての記録\""},
                          TopTenLines(138, {{1234, 5, "12/05/26"}}),
                          {"user press 138 1", "dialog 138 end 1"}}));
  // The shown place "  1" goes with a stored rank of 0.
  EXPECT_EQ(RunResult.rank, 0);
  EXPECT_STREQ(RunResult.date, "12/05/26");
  EXPECT_EQ(ReadBytes("dat/0.dat"), BookFile({{1234, 5, "12/05/26"}}));
  // Only the selected player's file, dat/0.dat, is written.
  EXPECT_FALSE(Exists("dat/1.dat"));
}

// One ranking case: the book on disk, the run's record, the place text expected and the book
// expected after the run.
struct FinishCase {
  const char* what;
  std::vector<Row> stored;
  std::int32_t run;
  const char* place;
  std::vector<Row> after;
};

TEST_F(ResultDialogsTest, FinishRanksTheRunByTable) {
  std::vector<Row> ten;
  // Records run from 100 up to 1000 and a lower record is better, so 90 beats them all. The dates
  // run from "01/00/26" to "01/09/26".
  for (int i = 0; i < 10; ++i) ten.push_back({100 * (i + 1), i, "01/0" + std::to_string(i) + "/26"});
  std::vector<Row> tenWithRun90 = ten;
  // A run of 90 goes in at the top, and the old tenth row (1000) falls off.
  tenWithRun90.insert(tenWithRun90.begin(), Row{90, 3, "12/05/26"});
  tenWithRun90.pop_back();
  std::vector<Row> tenWithRun950 = ten;
  // 950 is worse than 900, so it takes the tenth place and only 1000 drops out.
  tenWithRun950.back() = Row{950, 3, "12/05/26"};

  // clang-format off
  const FinishCase cases[] = {
      {"equal to a stored run: above it", {{100, 0, "01/01/26"}, {200, 0, "01/02/26"}}, 200, "  2",
       {{100, 0, "01/01/26"}, {200, 3, "12/05/26"}, {200, 0, "01/02/26"}}},
      {"better than all ten", ten, 90, "  1", tenWithRun90},
      {"place 10", ten, 950, " 10", tenWithRun950},
      {"slower than all ten: place 11, book unchanged", ten, 1001, " 11", ten},
      {"fewer than ten rows, slower than all", {{100, 0, "01/01/26"}}, 5000, "  2",
       {{100, 0, "01/01/26"}, {5000, 3, "12/05/26"}}},
  };
  // clang-format on
  for (const FinishCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from its own book and a clean transcript, so Seen() shows this run alone.
    WriteBytes("dat/0.dat", BookFile(c.stored));
    sim::ClearTranscript();
    // The misses of 3 and the fixture's date are what each expected row for the run carries.
    Finish(c.run, 400, 3);
    EXPECT_EQ(sim::LastControlText(kDialogFinish, kRunPlace), c.place);
    // InOrder only checks that the lines come in this order; other lines may come between them.
    EXPECT_TRUE(InOrder(Seen(), TopTenLines(138, c.after)));
    EXPECT_EQ(ReadBytes("dat/0.dat"), BookFile(c.after));
  }
}

TEST_F(ResultDialogsTest, ADateWithoutAZeroByteIsShownToTheEndOfItsFieldAndSavedClosed) {
  // A date that fills its whole field with no zero byte.
  const std::string damaged(kDateFieldSize, '9');
  WriteBytes("dat/0.dat", BookFile({{100, 0, damaged}}));
  Finish(50, 400, 3);
  EXPECT_TRUE(InOrder(Seen(), TopTenLines(138, {{50, 3, "12/05/26"}, {100, 0, damaged}})));

  Bytes expected = BookFile({{50, 3, "12/05/26"}, {100, 0, damaged}});
  // Row 0 took the run's date text; the old bytes behind its zero byte stayed.
  PutText(expected, RecordRowOffset(0) + kEntryDateOffset + 9, std::string(15, '9'));
  // When the damaged date moves to row 1, it is saved with a zero in the last byte of its field.
  expected[RecordRowOffset(1) + kEntryDateOffset + kDateFieldSize - 1] = 0;  // the damaged date is written closed
  EXPECT_EQ(ReadBytes("dat/0.dat"), expected);
}

TEST_F(ResultDialogsTest, EscapeClosesFinishAfterTheRunIsStored) {
  // Escape ends "Finish" with 2, yet the run is already in the file.
  EXPECT_EQ(Finish(700, 200, 0, {sim::Escape()}), 2);
  EXPECT_EQ(ReadBytes("dat/0.dat"), BookFile({{700, 0, "12/05/26"}}));
}

// "Finish" when the run cannot be stored: it is ranked into an empty book (never the book of
// the player before), shown, and the message names the file and the reason; nothing replaces
// what is there.
TEST_F(ResultDialogsTest, FinishSaysWhenTheRunCannotBeStored) {
  // A way to make dat/0.dat unusable, and the message box line expected for it.
  struct Case {
    const char* what;
    void (*make)();
    const char* box;  // UTF-8
  };
  // clang-format off
  const Case cases[] = {
      {"the record file is a named pipe", [] { MakePipe("dat/0.dat"); },
       "box \"Error\" \"dat/0.dat を読み込めません（通常のファイルではありません）\\n\\nこのファイルには保存しません\" -> OK "
       "(owner dialog 138)"},
      {"no folder dat can be made",
       [] {
         // With dat as a regular file, the folder dat cannot be created.
         std::filesystem::remove_all("dat");
         WriteBytes("dat", Bytes{'x'});
       },
       "box \"Error\" \"dat/0.dat に保存できませんでした（フォルダ dat を作成できません）\" -> OK (owner dialog 138)"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("dat");
    MakeDat();
    // Bob (player 1) is selected, given a book with a 500 row, and shown in "Result", so his book
    // is loaded. If Alice's run were ranked into his book, the 500 row would show.
    StartWithRoster({"Alice", "Bob"}, 1);
    WriteBytes("dat/1.dat", BookFile({{500, 1, "01/01/26"}}));
    Result();  // Bob's book is in memory
    Roster.SelectedPlayer = 0;
    c.make();
    sim::ClearTranscript();
    // Queues the OK answer for the expected error box.
    sim::AnswerBox(plat::kIdOk);
    // The count before, so exactly one new box can be required.
    const std::size_t boxes = sim::Boxes().size();
    EXPECT_EQ(Finish(1000, 200, 0), 1);
    EXPECT_EQ(sim::LastControlText(kDialogFinish, kRunPlace), "  1") << "ranked into an empty book";
    EXPECT_TRUE(InOrder(Seen(), TopTenLines(138, {{1000, 0, "12/05/26"}})));
    EXPECT_EQ(sim::Boxes().size(), boxes + 1) << "one message for the load, the creation and the save";
    EXPECT_TRUE(InOrder(Seen(), {c.box, "user press 138 1"}));
    // Whatever was at dat/0.dat is not replaced by a regular file.
    EXPECT_FALSE(std::filesystem::is_regular_file("dat/0.dat"));
  }
}

TEST_F(ResultDialogsTest, ResultOfABookThatCannotBeReadShowsItEmptyAndSaysSo) {
  WriteBytes("dat/1.dat", BookFile({{500, 1, "01/01/26"}}));
  Roster.SelectedPlayer = 1;
  Result();
  // Bob's book is loaded first; Alice's record path is then a folder, so her file cannot be read
  // as a regular file.
  std::filesystem::create_directory("dat/0.dat");
  Roster.SelectedPlayer = 0;
  sim::ClearTranscript();
  sim::AnswerBox(plat::kIdOk);
  Result();
  EXPECT_TRUE(InOrder(Seen(), TopTenLines(143, {})));
  EXPECT_TRUE(InOrder(
      Seen(),
      {"box \"Error\" \"dat/0.dat を読み込めません（通常のファイルではありません）\\n\\nこのファイルには保存しません\" "
       "-> OK (owner dialog 143)"}));
  // The folder is left in place.
  EXPECT_TRUE(std::filesystem::is_directory("dat/0.dat"));
}

TEST_F(ResultDialogsTest, ResultShowsTheTopTenAndCreatesAMissingFile) {
  RunResult.record = 4242;
  EXPECT_EQ(Result(), 1);
  EXPECT_EQ(Seen(),
            Join({{"dialog 143 \"Result\" open"}, TopTenLines(143, {}), {"user press 143 1", "dialog 143 end 1"}}));
  // A missing file is created as an empty record file.
  EXPECT_EQ(ReadBytes("dat/0.dat"), EmptyRecordFile());

  // Unsorted rows with a negative record are shown as stored: "Result" neither sorts nor ranks
  // them.
  const std::vector<Row> rows = {{111, 1, "02/03/26"}, {222, 2, "02/04/26"}, {-3, 9, "02/05/26"}};
  WriteBytes("dat/0.dat", BookFile(rows));
  sim::ClearTranscript();
  EXPECT_EQ(Result({sim::Escape()}), 2);
  EXPECT_TRUE(InOrder(Seen(), TopTenLines(143, rows)));
  EXPECT_EQ(ReadBytes("dat/0.dat"), BookFile(rows)) << "Result never ranks or saves";
  // RunResult keeps the fixture's rank and the record set above.
  EXPECT_EQ(RunResult.rank, 77);
  EXPECT_EQ(RunResult.record, 4242);
}

// The line under the run: against the previous run (from the history, handed in) and the best
// of the book before the run enters it.
TEST_F(ResultDialogsTest, FinishComparesTheRunWithThePreviousOneAndTheBest) {
  // Each case: the book, the previous run from the history (true and its record, or empty for
  // none), the run and the expected line. The differences are run minus previous and run minus
  // best: 1150 gives +50 and +150. A run below the best, such as 999, shows 新記録 in place of the
  // best part; an equal run shows ±0. A part is left out when its source is missing.
  const struct {
    const char* what;
    std::vector<Row> stored;
    FinishedRun finished;
    std::int32_t run;
    std::string line;  // UTF-8
    // clang-format off
  } cases[] = {
      {"slower than both", {{1000, 0, "01/01/26"}}, {true, 1100}, 1150, "前回 +50  最高 +150"},
      {"faster than the previous run, not the best", {{1000, 0, "01/01/26"}}, {true, 1300}, 1177, "前回 -123  最高 +177"},
      {"a new best", {{1000, 0, "01/01/26"}}, {true, 1000}, 999, "前回 -1  新記録"},
      {"equal to both", {{1000, 0, "01/01/26"}}, {true, 1000}, 1000, "前回 ±0  最高 ±0"},
      {"a book but no history (runs before there was one)", {{1000, 0, "01/01/26"}}, {}, 1200, "最高 +200"},
      {"a history but an empty book", {}, {true, 900}, 1000, "前回 +100"},
      {"neither", {}, {}, 1000, "はじめての記録"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes("dat/0.dat", BookFile(c.stored));
    Finish(c.run, 400, 3, {sim::Press(plat::kIdOk)}, &c.finished);
    // The control text is compared against the line converted from UTF-8 to CP932.
    EXPECT_EQ(sim::LastControlText(kDialogFinish, kRunComparison), Utf8ToCp932(c.line));
  }
}

// 履歴 in "Result" opens the player's History window over it; closing it returns to "Result".
TEST_F(ResultDialogsTest, TheHistoryButtonOpensThePictureOfThePlayersRuns) {
  // Two history runs for player 0: 2000, then 1500. K is expected 20 times and missed 5 times, so
  // it is shown as 25%.
  HistoryEntry run{};
  run.when = plat::LocalTime{plat::LocalDate{2026, 12, 5}, 10, 0, 0};
  run.record = 2000;
  run.keys.expected[CountedKeyIndex('K')] = 20;
  run.keys.missed[CountedKeyIndex('K')] = 5;
  ASSERT_TRUE(AppendHistory(0, run));
  run.record = 1500;
  ASSERT_TRUE(AppendHistory(0, run));

  // "Result" presses the history button, then OK; "History" is closed with Escape.
  sim::ScriptDialog(kDialogResult, {sim::Press(kHistoryButton), sim::Press(plat::kIdOk)});
  sim::ScriptDialog(kDialogHistory, {sim::Escape()});
  EXPECT_EQ(plat::RunDialog(sim::ModuleInstance(), kDialogResult, main, ResultDialogProc, 0), 1);
  EXPECT_TRUE(InOrder(sim::Transcript(sim::kDialogs | sim::kPaint),
                      {"dialog 143 \"Result\" open", "user press 143 1043", "dialog 150 \"History\" open",
                       "paint dialog 150 control 1045 600x380", "fill 0,0 600x380 #FFFFFF", "user key 150 Escape",
                       "dialog 150 end 2", "user press 143 1", "dialog 143 end 1"}));
  // The two runs as a line from the older, higher (slower) one to the newer one; K named.
  const std::vector<std::string> paint = sim::Transcript(sim::kPaint);
  // The layout is computed again for the same runs and a 600x380 control, to know the two points
  // the line should join.
  const HistoryLayout layout = LayoutHistory(HistoryRuns{{2000, 1500}, run.keys}, {600, 380});
  ASSERT_EQ(layout.records.size(), 2u);
  char line[96];
  std::snprintf(line, sizeof line, "line %d,%d -> %d,%d #0060C0", layout.records[0].x, layout.records[0].y,
                layout.records[1].x, layout.records[1].y);
  EXPECT_TRUE(InOrder(paint, {line}));
  EXPECT_TRUE(InOrder(paint, {"text 8,364 #000000 \"苦手なキー： K 25%\""})) << sim::TranscriptText(sim::kPaint);
  // Every scripted dialog was used.
  EXPECT_EQ(sim::UnusedDialogScripts(), 0);
}

TEST_F(ResultDialogsTest, EachPlayerHasABookOfItsOwn) {
  Finish(800, 200, 1);
  Roster.SelectedPlayer = 1;
  // The same day's run for Bob goes into dat/1.dat and leaves Alice's file as it was.
  Finish(900, 200, 2);
  EXPECT_EQ(ReadBytes("dat/0.dat"), BookFile({{800, 1, "12/05/26"}}));
  EXPECT_EQ(ReadBytes("dat/1.dat"), BookFile({{900, 2, "12/05/26"}}));
  Roster.SelectedPlayer = 0;
  Result();
  // Row 0 of Alice's Top 10 shows her own 800, not Bob's 900.
  EXPECT_EQ(sim::LastControlText(kDialogResult, kRowRecordBase), "  800");
}

}  // namespace
