// "Player Select" and "Add Player" on the simulated desktop: adding, selecting and deleting.
#include <cstring>

#include "app/status.h"
#include "odd_entries.h"
#include "players/player_dialogs.h"
#include "players_fixture.h"
#include "resources/dialog_templates.h"

namespace {

// The transcript of FillPlayerList with these names (UTF-8) in the slots 0 to 9.
std::vector<std::string> ListLines(const std::vector<std::string>& names) {
  // Example: ListLines({"Alice"}) gives the clear line, then insert 0 "Alice", then inserts 1 to 9
  // with "". Exactly ten inserts are always produced, whatever the number of names.
  std::vector<std::string> lines = {"combo 136 1000 clear"};
  for (std::size_t slot = 0; slot < 10; ++slot) {
    const std::string name = slot < names.size() ? names[slot] : "";
    lines.push_back("combo 136 1000 insert " + std::to_string(slot) + " \"" + name + "\"");
  }
  return lines;
}

// Concatenates the parts in order, so a whole expected transcript can be built from ListLines
// blocks and literal lines.
std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Only the start of the transcript line for the delete question; each caller appends the answer
// and the owner.
const std::string kDeleteQuestion =
    "box \"確認\" \"選択されているプレイヤーを削除してよいですか？\" yes/no question -> ";

class PlayerDialogsTest : public PlayersSimTest {
 protected:
  // Runs Player Select modally over the main window with parameter 0 and returns its end code: 1
  // after OK and 2 after Escape in these tests.
  std::intptr_t OpenPlayerSelect() {
    return plat::RunDialog(sim::ModuleInstance(), kDialogPlayerSelect, main, PlayerSelectDialogProc, 0);
  }
};

TEST_F(PlayerDialogsTest, AddedNameShowsOnlyAfterRefreshAndIsSelectedWithOk) {
  LoadOrCreateRoster();  // no roster file yet: an empty one is created
  // Scripts are queued before the dialog runs. Pressing Add opens Add Player, which consumes its
  // own script, queued on the next line.
  sim::ScriptDialog(kDialogPlayerSelect, {sim::Press(kAddButton), sim::Press(kRefreshButton),
                                          sim::Pick(kPlayerCombo, 0), sim::Press(plat::kIdOk)});
  sim::ScriptDialog(kDialogAddPlayer, {sim::SetText(kNameEdit, "Alice"), sim::Press(plat::kIdOk)});

  EXPECT_EQ(OpenPlayerSelect(), 1);
  // The list is filled once at open and again only after the refresh press (1003). While Add
  // Player is open and right after it closes, the list still shows no names.
  EXPECT_EQ(Seen(), Join({{"dialog 136 \"Player Select\" open"},
                          ListLines({}),
                          {"combo 136 1000 select 0", "user press 136 1001", "dialog 137 \"Add Player\" open",
                           "user set 137 1003 \"Alice\"", "user press 137 1", "dialog 137 end 1",
                           // back in Player Select the list still shows the old names
                           "user press 136 1003"},
                          ListLines({"Alice"}),
                          {"user pick 136 1000 0", "user press 136 1", "dialog 136 end 1"}}));
  // With paint events included, the parent dialog is invalidated after Add Player ends and before
  // the refresh press.
  EXPECT_TRUE(InOrder(sim::Transcript(sim::kDialogs | sim::kPaint),
                      {"dialog 137 end 1", "invalidate dialog 136", "user press 136 1003"}));
  EXPECT_EQ(SelectedPlayerName(), "Alice");

  // Adding saves the roster at once: the file on disk is the empty roster with "Alice" written at
  // slot 0.
  Bytes expected = EmptyRosterFile();
  PutText(expected, RosterNameOffset(0), "Alice");
  EXPECT_EQ(ReadBytes("dat/apname.dat"), expected);
  EXPECT_FALSE(Exists("dat/0.dat")) << "adding a player leaves the slot's record file alone";
}

TEST_F(PlayerDialogsTest, EscapeAfterADeleteKeepsTheDeletedSlotSelectedAndItsBookEmptied) {
  StartWithRoster({"P0", "P1", "P2", "P3", "P4"}, 1);
  Bytes book = EmptyRecordFile();
  // Ten filled rows (record 1000 + row, misses = row), so an emptied book is easy to tell from
  // this one.
  for (int row = 0; row < 10; ++row) PutRecordRow(book, row, 1000 + row, row, "11/22/33");
  WriteBytes("dat/3.dat", book);
  // Slot 1 is selected at open and gets its own copy of the book; it must come through the delete
  // of slot 3 unchanged.
  const Bytes otherBook = book;
  WriteBytes("dat/1.dat", otherBook);

  sim::ScriptDialog(kDialogPlayerSelect, {sim::Pick(kPlayerCombo, 3), sim::Press(kDeleteButton), sim::Escape()});
  sim::AnswerBox(plat::kIdYes);
  // Escape after the delete ends the dialog with 2, yet the delete has already been saved.
  EXPECT_EQ(OpenPlayerSelect(), 2);

  EXPECT_EQ(Seen(), Join({{"dialog 136 \"Player Select\" open"},
                          ListLines({"P0", "P1", "P2", "P3", "P4"}),
                          {"combo 136 1000 select 1", "user pick 136 1000 3", "user press 136 1002",
                           kDeleteQuestion + "Yes (owner dialog 136)"},
                          ListLines({"P0", "P1", "P2", "", "P4"}),
                          {"user key 136 Escape", "dialog 136 end 2"}}));
  // The selection stays on slot 3 even though that slot is now empty, so SelectedSlot reports
  // kNoPlayer.
  EXPECT_EQ(Roster.SelectedPlayer, 3);
  EXPECT_EQ(SelectedSlot(), kNoPlayer) << "the selected slot is empty now";

  Bytes roster = EmptyRosterFile();
  for (int slot = 0; slot < 5; ++slot) PutText(roster, RosterNameOffset(slot), "P" + std::to_string(slot));
  // Only the first byte of "P3" is zeroed; the "3" that follows it stays in the file.
  roster[RosterNameOffset(3)] = 0;  // only the first byte of the slot is cleared
  PutInt32(roster, kRosterSelectedOffset, 3);
  EXPECT_EQ(ReadBytes("dat/apname.dat"), roster);

  // The book in memory, emptied, is written over the slot's file: ten empty rows.
  EXPECT_EQ(ReadBytes("dat/3.dat"), EmptyRecordFile());
  EXPECT_EQ(ReadBytes("dat/1.dat"), otherBook);
}

// One delete scenario. selectedAtOpen -1 means no entry is selected, and answers holds exactly one
// reply for each box the case expects.
struct DeleteCase {
  const char* what;
  std::int32_t selectedAtOpen;
  std::vector<sim::DialogAction> actions;
  std::vector<int> answers;  // to the question
  std::int32_t selectedAfter;
  std::vector<std::string> namesAfter;
  // Only slot 2 starts with a record file: one row holding 500 and 1.
  bool bookEmptied;  // dat/2.dat holds ten empty rows afterwards
};

TEST_F(PlayerDialogsTest, DeleteByTable) {
  const std::vector<std::string> names = {"P0", "P1", "P2"};
  // clang-format off
  const DeleteCase cases[] = {
      {"No keeps everything", 0, {sim::Pick(kPlayerCombo, 2), sim::Press(kDeleteButton), sim::Press(plat::kIdOk)},
       {plat::kIdNo}, 2, names, false},
      {"no entry selected: no question", -1, {sim::Press(kDeleteButton), sim::Press(plat::kIdOk)}, {}, -1, names,
       false},
      {"OK after a delete finds no entry selected", 0,
       {sim::Pick(kPlayerCombo, 2), sim::Press(kDeleteButton), sim::Press(plat::kIdOk)}, {plat::kIdYes}, -1,
       {"P0", "P1", ""}, true},
      {"an empty slot may be deleted too", 0,
       {sim::Pick(kPlayerCombo, 5), sim::Press(kDeleteButton), sim::Escape()}, {plat::kIdYes}, 5, names, false},
      {"OK after a refresh finds no entry selected", 1, {sim::Press(kRefreshButton), sim::Press(plat::kIdOk)}, {}, -1,
       names, false},
      {"an empty entry chosen with OK selects no player", 1, {sim::Pick(kPlayerCombo, 7), sim::Press(plat::kIdOk)},
       {}, 7, names, false},
  };
  // clang-format on
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The folder, the roster in memory and the roster file are reset and rewritten for each case,
    // so no selection or deletion carries over.
    std::filesystem::remove_all("dat");
    MakeDat();
    Roster = RosterFile{};
    StartWithRoster(names, c.selectedAtOpen);
    Bytes book = EmptyRecordFile();
    PutRecordRow(book, 0, 500, 1, "01/01/26");
    WriteBytes("dat/2.dat", book);

    sim::ScriptDialog(kDialogPlayerSelect, c.actions);
    for (int answer : c.answers) sim::AnswerBox(answer);
    const std::size_t boxes = sim::Boxes().size();
    OpenPlayerSelect();
    // Exactly as many new boxes as queued answers; in the cases with no answers, this proves no
    // question was asked.
    EXPECT_EQ(sim::Boxes().size(), boxes + c.answers.size());

    EXPECT_EQ(Roster.SelectedPlayer, c.selectedAfter);
    // The expected slot is the selection only when it lies within 0 to 2 and that slot has a name;
    // otherwise it is kNoPlayer. For example, the case ending at 5 expects kNoPlayer.
    // Short-circuiting keeps PlayerName from being called outside 0 to 2.
    EXPECT_EQ(SelectedSlot(), c.selectedAfter >= 0 && c.selectedAfter < 3 && !PlayerName(c.selectedAfter).empty()
                                  ? c.selectedAfter
                                  : kNoPlayer);
    // The roster is reloaded from disk to show that the selection and the names were saved, not
    // just held in memory.
    Roster = RosterFile{};
    ASSERT_EQ(LoadRoster(), kStatusFileOk);
    EXPECT_EQ(Roster.SelectedPlayer, c.selectedAfter) << "saved";
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(PlayerName(slot), c.namesAfter[static_cast<std::size_t>(slot)]);
    EXPECT_EQ(ReadBytes("dat/2.dat") == EmptyRecordFile(), c.bookEmptied);
  }
}

struct AddCase {
  const char* what;
  // The dialog works in code page 932 bytes, so the cases are written in that encoding and the box
  // texts are converted from UTF-8 to compare.
  std::string typed;     // code page 932
  const char* box;       // the status text shown (UTF-8), null for none
  std::intptr_t result;  // how "Add Player" ended
  std::string stored;    // slot 0 afterwards, code page 932
};

TEST_F(PlayerDialogsTest, AddPlayerDialogByTable) {
  // "あ" takes two bytes in code page 932. So 31 L plus kana gives 33 bytes, and the kana is
  // dropped whole at the 32-byte cut; 30 L plus kana gives exactly 32 bytes and is kept.
  const std::string kana = Utf8ToCp932("あ");
  // clang-format off
  const AddCase cases[] = {
      {"a name", "Bob", nullptr, 1, "Bob"},
      {"an empty name closes without adding", "", nullptr, 1, ""},
      {"a leading blank is refused and the dialog stays", " Bob", "空白系文字で始まるPlayerNameは作成できません", 2, ""},
      {"a leading double-byte blank is a letter", Utf8ToCp932("　Bob"), nullptr, 1, Utf8ToCp932("　Bob")},
      {"a long name is cut to 32 bytes", std::string(40, 'L'), nullptr, 1, std::string(32, 'L')},
      {"the cut falls before a split character", std::string(31, 'L') + kana + "LL", nullptr, 1, std::string(31, 'L')},
      {"a whole character at the end stays", std::string(30, 'L') + kana + "LL", nullptr, 1, std::string(30, 'L') + kana},
  };
  // clang-format on
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty roster in memory for each case, so slot 0 is free and receives the name.
    Roster = RosterFile{};
    std::vector<sim::DialogAction> actions = {sim::SetText(kNameEdit, c.typed), sim::Press(plat::kIdOk)};
    // When a refusal box is expected, it is answered OK, and the dialog stays open, so an Escape
    // is queued to end it; this is why those cases end with 2.
    if (c.box != nullptr) {
      sim::AnswerBox(plat::kIdOk);
      actions.push_back(sim::Escape());  // the dialog stayed open: leave it
    }
    sim::ScriptDialog(kDialogAddPlayer, actions);
    const std::size_t boxes = sim::Boxes().size();
    EXPECT_EQ(plat::RunDialog(sim::ModuleInstance(), kDialogAddPlayer, main, AddPlayerDialogProc, 0), c.result);
    // ASSERT rather than EXPECT, so that back() below is never reached with no box shown.
    ASSERT_EQ(sim::Boxes().size(), boxes + (c.box != nullptr ? 1 : 0));
    if (c.box != nullptr) {
      EXPECT_EQ(sim::Boxes().back().text, Utf8ToCp932(c.box));
      EXPECT_EQ(sim::Boxes().back().caption, "Error");
      EXPECT_EQ(sim::NameOf(sim::Boxes().back().owner), "dialog 137");
    }
    EXPECT_EQ(PlayerName(0), c.stored);
  }
}

TEST_F(PlayerDialogsTest, TheEleventhPlayerIsRefusedAndABlankNameRetriedWithADoubleByteBlank) {
  std::vector<std::string> ten;
  for (int slot = 0; slot < 10; ++slot) ten.push_back("P" + std::to_string(slot));
  // All ten slots are named, so Add has no free slot.
  StartWithRoster(ten, 4);
  // A byte copy of the file, to show that the refused add writes nothing.
  const Bytes before = ReadBytes("dat/apname.dat");

  sim::ScriptDialog(kDialogPlayerSelect, {sim::Press(kAddButton), sim::Escape()});
  // OK with "Zed" shows the no-room box, answered OK on the next line; the dialog stays open, and
  // Cancel then ends it with 2.
  sim::ScriptDialog(kDialogAddPlayer,
                    {sim::SetText(kNameEdit, "Zed"), sim::Press(plat::kIdOk), sim::Press(plat::kIdCancel)});
  sim::AnswerBox(plat::kIdOk);
  EXPECT_EQ(OpenPlayerSelect(), 2);
  EXPECT_TRUE(InOrder(Seen(), {"user press 137 1",
                               "box \"Error\" \"登録可能な領域がありません 既存のプレイヤーを削除してください\\n\\n"
                               "Player Select ダイアログの[Del]ボタンで削除できます\" -> OK (owner dialog 137)",
                               "user press 137 2", "dialog 137 end 2", "dialog 136 end 2"}));
  EXPECT_EQ(ReadBytes("dat/apname.dat"), before);

  // Free a slot, then try a name with a blank in front, and again with a double-byte blank.
  sim::ClearTranscript();
  // Slot 6 is picked and deleted (the question is answered Yes on the next line), which frees a
  // slot for Add. The refresh then shows the new name in the list.
  sim::ScriptDialog(kDialogPlayerSelect, {sim::Pick(kPlayerCombo, 6), sim::Press(kDeleteButton), sim::Press(kAddButton),
                                          sim::Press(kRefreshButton), sim::Escape()});
  sim::AnswerBox(plat::kIdYes);
  // The name with a plain leading blank is refused with a box (answered OK below), and the dialog
  // stays open. The retry with a double-byte blank counts as a letter and is stored in the freed
  // slot 6.
  sim::ScriptDialog(kDialogAddPlayer, {sim::SetText(kNameEdit, " Zed"), sim::Press(plat::kIdOk),
                                       sim::SetText(kNameEdit, Utf8ToCp932("　Zed")), sim::Press(plat::kIdOk)});
  sim::AnswerBox(plat::kIdOk);
  EXPECT_EQ(OpenPlayerSelect(), 2);
  EXPECT_TRUE(
      InOrder(Seen(), {kDeleteQuestion + "Yes (owner dialog 136)", "user set 137 1003 \" Zed\"",
                       "box \"Error\" \"空白系文字で始まるPlayerNameは作成できません\" -> OK (owner dialog 137)",
                       "user set 137 1003 \"　Zed\"", "dialog 137 end 1", "user press 136 1003",
                       "combo 136 1000 insert 6 \"　Zed\"", "dialog 136 end 2"}));
  // Added and deleted players stay so after Escape.
  Roster = RosterFile{};
  // After Escape, the reloaded file still holds the new name in slot 6 and the selection 6.
  ASSERT_EQ(LoadRoster(), kStatusFileOk);
  EXPECT_EQ(PlayerName(6), Utf8ToCp932("　Zed"));
  EXPECT_EQ(Roster.SelectedPlayer, 6);
}

// Saves that fail are said, naming the file; the dialogs go on with the roster in memory.
TEST_F(PlayerDialogsTest, EachSaveThatFailsIsSaidAndTheDialogsGoOn) {
  std::filesystem::remove_all("dat");
  // A regular file named "dat" means the folder cannot be created, so every save in this test
  // fails.
  WriteBytes("dat", Bytes{'x'});  // no folder "dat" can be made
  LoadOrCreateRoster();
  // The fault recorded at start-up is cleared so that only the dialogs' own save failures show as
  // boxes.
  LastFileFault = FileFault{};  // start-up's own message is the shell's
  sim::ScriptDialog(kDialogPlayerSelect, {sim::Press(kAddButton), sim::Press(kRefreshButton),
                                          sim::Pick(kPlayerCombo, 0), sim::Press(plat::kIdOk)});
  sim::ScriptDialog(kDialogAddPlayer, {sim::SetText(kNameEdit, "Alice"), sim::Press(plat::kIdOk)});
  // One answer each for the two failed saves: the add in Add Player and the OK in Player Select.
  sim::AnswerBox(plat::kIdOk);
  sim::AnswerBox(plat::kIdOk);
  EXPECT_EQ(OpenPlayerSelect(), 1);
  const std::string box =
      "box \"Error\" \"dat/apname.dat に保存できませんでした（フォルダ dat を作成できません）\" -> OK";
  EXPECT_TRUE(InOrder(Seen(), {"user press 137 1", box + " (owner dialog 137)", "dialog 137 end 1", "user press 136 1",
                               box + " (owner dialog 136)", "dialog 136 end 1"}));
  // The roster in memory keeps the new name and its selection even though neither could be saved.
  EXPECT_EQ(SelectedPlayerName(), "Alice");
  EXPECT_TRUE(std::filesystem::is_regular_file("dat"));
}

// Deleting a player whose record file is a named pipe empties the slot, and says that the
// book could not be emptied: the pipe is not replaced by a file.
TEST_F(PlayerDialogsTest, DeleteSaysWhenTheBookCannotBeEmptied) {
  StartWithRoster({"P0", "P1"}, 0);
  // The slot's record file is a named pipe, which the store refuses as not a regular file.
  MakePipe("dat/1.dat");
  sim::ScriptDialog(kDialogPlayerSelect, {sim::Pick(kPlayerCombo, 1), sim::Press(kDeleteButton), sim::Escape()});
  sim::AnswerBox(plat::kIdYes);
  sim::AnswerBox(plat::kIdOk);
  OpenPlayerSelect();
  EXPECT_TRUE(
      InOrder(Seen(), {kDeleteQuestion + "Yes (owner dialog 136)",
                       "box \"Error\" \"dat/1.dat に保存できませんでした（通常のファイルではありません）\" -> OK "
                       "(owner dialog 136)"}));
  // The name is cleared even though emptying the book failed, and the pipe is left in place.
  EXPECT_TRUE(PlayerName(1).empty());
  EXPECT_TRUE(IsPipe("dat/1.dat"));
}

}  // namespace
