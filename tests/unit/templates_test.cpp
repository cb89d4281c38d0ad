// The dialog templates hold the controls, texts and keyboard order that the dialogs rely on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/sim/sim.h"
#include "resources/dialog_templates.h"

namespace {

// Edits, combo boxes and buttons are the controls that Tab stops at; every other kind is passed
// over.
bool TakesInput(const ControlTemplate& c) {
  return c.kind == ControlKind::Edit || c.kind == ControlKind::ComboBox || c.kind == ControlKind::Button;
}

// Linear search returning the first control with the id, or nullptr when none has it.
const ControlTemplate* FindControl(const DialogTemplate& dialog, int id) {
  for (int i = 0; i < dialog.controlCount; ++i)
    if (dialog.controls[i].id == id) return &dialog.controls[i];
  return nullptr;
}

// The ids of the controls that Tab visits, in Tab order.
std::vector<int> TabOrder(const DialogTemplate& dialog) {
  // Tab order is simply the table order of the input controls, with no separate tab index: Add
  // Player's edit, OK and Cancel give 1003, 1, 2.
  std::vector<int> ids;
  for (int i = 0; i < dialog.controlCount; ++i)
    if (TakesInput(dialog.controls[i])) ids.push_back(dialog.controls[i].id);
  return ids;
}

struct DialogCase {
  int id;
  std::string caption;
  int width, height;
  bool systemMenu, toolWindow;
  std::vector<int> tabOrder;  // the first one has the focus when the dialog opens
  std::vector<int> ids;       // every id the game addresses
};

TEST(DialogTemplates, EachDialogHasItsFrameControlsAndKeyboardOrder) {
  // The Top 10 block has 30 ids, three per row: record 1008+row, misses 1018+row and date
  // 1028+row. Finish and Result each add their own ids to it.
  std::vector<int> topTenIds;
  for (int id = 1008; id <= 1037; ++id) topTenIds.push_back(id);
  std::vector<int> finishIds = topTenIds;
  for (int id = 1038; id <= 1042; ++id) finishIds.push_back(id);
  finishIds.push_back(1044);
  finishIds.push_back(1);
  std::vector<int> resultIds = topTenIds;
  resultIds.push_back(1);
  resultIds.push_back(1043);

  const DialogCase cases[] = {
      {136, "Player Select", 187, 83, false, true, {1000, 1001, 1002, 1003, 1}, {1006, 1000, 1001, 1002, 1003, 1}},
      {137, "Add Player", 153, 71, false, true, {1003, 1, 2}, {1003, 1, 2}},
      {138, "Finish", 262, 201, false, true, {1}, finishIds},
      {143, "Result", 163, 239, true, false, {1, 1043}, resultIds},
      {150, "History", 314, 225, true, false, {1}, {1045, 1}},
  };
  for (const DialogCase& expected : cases) {
    SCOPED_TRACE(expected.caption);
    const DialogTemplate* dialog = FindDialogTemplate(expected.id);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->id, expected.id);
    EXPECT_EQ(std::string(dialog->caption), expected.caption);
    EXPECT_EQ(dialog->width, expected.width);
    EXPECT_EQ(dialog->height, expected.height);
    // clang-format off
    EXPECT_EQ(std::string(dialog->fontFace), "\x82l\x82r \x82o\x83S\x83V\x83" "b\x83N");  // ＭＳ Ｐゴシック
    // clang-format on
    EXPECT_EQ(dialog->fontPoints, 9);
    EXPECT_EQ(dialog->systemMenu, expected.systemMenu);
    EXPECT_EQ(dialog->toolWindow, expected.toolWindow);
    EXPECT_EQ(TabOrder(*dialog), expected.tabOrder);

    // Ids must be unique within a dialog, except kNoControlId, which every unaddressed label
    // shares.
    std::set<int> seen;
    int defaults = 0;
    for (int i = 0; i < dialog->controlCount; ++i) {
      const ControlTemplate& c = dialog->controls[i];
      ASSERT_NE(c.text, nullptr) << "control " << i;
      if (c.id != kNoControlId) {
        EXPECT_TRUE(seen.insert(c.id).second) << "id " << c.id << " twice";
      }
      // Exactly one control per dialog may carry the default style, and it must be button 1.
      if (c.style & kStyleDefaultButton) {
        ++defaults;
        EXPECT_EQ(c.kind, ControlKind::Button);
        EXPECT_EQ(c.id, 1) << "Enter presses OK";
      }
      // Every control lies inside its dialog.
      EXPECT_GE(c.x, 0);
      EXPECT_GE(c.y, 0);
      EXPECT_LE(c.x + c.width, dialog->width) << "control " << i;
      if (c.kind != ControlKind::ComboBox) {  // a combo box's height includes its dropped list
        EXPECT_LE(c.y + c.height, dialog->height) << "control " << i;
      }
    }
    EXPECT_EQ(defaults, 1);
    // Comparing as sets checks both directions: no expected id is missing and the template holds
    // no extra one.
    EXPECT_EQ(std::set<int>(expected.ids.begin(), expected.ids.end()), seen);
  }
  // Id 0 and id 139, which lies between ids in use, have no template and give nullptr.
  EXPECT_EQ(FindDialogTemplate(0), nullptr);
  EXPECT_EQ(FindDialogTemplate(139), nullptr);
}

TEST(DialogTemplates, FinishAndResultShareOneTopTenBlock) {
  const DialogTemplate& finish = *FindDialogTemplate(138);
  const DialogTemplate& result = *FindDialogTemplate(143);
  // 1 + 4 + 10 × 4 = 45, since each of the ten rows has a label and three fields.
  constexpr int kBlock = 45;  // group box, 4 captions, 10 rows of label, record, misses, date
  ASSERT_GT(finish.controlCount, kBlock);
  // Result is the block plus exactly two controls; Finish has more after the block.
  ASSERT_EQ(result.controlCount, kBlock + 2);
  for (int i = 0; i < kBlock; ++i) {
    SCOPED_TRACE(i);
    const ControlTemplate& a = finish.controls[i];
    const ControlTemplate& b = result.controls[i];
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(std::string(a.text), std::string(b.text));
    EXPECT_EQ(a.style, b.style);
  }
  EXPECT_EQ(finish.controls[0].kind, ControlKind::GroupBox);
  EXPECT_EQ(std::string(finish.controls[0].text), "Top 10");
  for (int row = 0; row < 10; ++row) {
    SCOPED_TRACE(row);
    // Rows are 15 apart from 35: row 0 is at 35 and row 9 at 170, and a height of 9 keeps them
    // from overlapping.
    const int y = 35 + 15 * row;
    const ControlTemplate* record = FindControl(finish, 1008 + row);
    const ControlTemplate* misses = FindControl(finish, 1018 + row);
    const ControlTemplate* date = FindControl(finish, 1028 + row);
    ASSERT_TRUE(record && misses && date);
    EXPECT_EQ(record->x, 30);
    EXPECT_EQ(misses->x, 70);
    EXPECT_EQ(date->x, 110);
    for (const ControlTemplate* c : {record, misses, date}) {
      EXPECT_EQ(c->y, y);
      EXPECT_EQ(c->height, 9);
      EXPECT_EQ(std::string(c->text), "Static");
      EXPECT_EQ(c->style, unsigned{kStyleRight});
    }
    // The row label, "1." to "10.", centred in front of the row.
    bool labelFound = false;
    for (int i = 0; i < finish.controlCount; ++i) {
      const ControlTemplate& c = finish.controls[i];
      // Row labels have no id, so they are found by position: x 15 and the row's y.
      if (c.id == kNoControlId && c.x == 15 && c.y == y) {
        labelFound = true;
        EXPECT_EQ(std::string(c.text), std::to_string(row + 1) + ".");
        EXPECT_EQ(c.style, unsigned{kStyleCentre});
      }
    }
    EXPECT_TRUE(labelFound);
  }
}

// Every text of every template, in table order, written readably here and converted to code
// page 932 by the desktop's own converter: the table's byte escapes must agree.
TEST(DialogTemplates, TextsAreTheCodePage932FormsOfTheirWords) {
  // The 5 headers, 10 row labels and 30 "Static" fields make the 45 texts of the shared block, in
  // table order.
  std::vector<std::string> topTen = {"Top 10", "順位", "記録", "ミス", "日付"};
  for (int row = 1; row <= 10; ++row) topTen.push_back(std::to_string(row) + ".");
  for (int field = 0; field < 30; ++field) topTen.push_back("Static");
  std::vector<std::string> finish = topTen;
  for (const char* text : {"今回の結果", "順位：", "Static", "記録：", "Static", "スピード：", "Static", "打/分",
                           "ミス：", "Static", "日付：", "Static", "", "OK"})
    finish.push_back(text);
  std::vector<std::string> result = topTen;
  result.push_back("OK");
  result.push_back("履歴");

  const struct {
    int id;
    std::vector<std::string> texts;
  } dialogs[] = {
      {136, {"プレイヤーを選択してください", "Player  :", "", "Add", "Del", "更新", "OK"}},
      {137, {"名前を入力してください", "Player Name :", "", "OK", "ｷｬﾝｾﾙ"}},
      {138, finish},
      {143, result},
      {150, {"", "閉じる"}},
  };
  for (const auto& expected : dialogs) {
    SCOPED_TRACE(expected.id);
    const DialogTemplate& dialog = *FindDialogTemplate(expected.id);
    EXPECT_EQ(std::string(dialog.fontFace), Utf8ToCp932("ＭＳ Ｐゴシック"));
    // The counts must match before indexing, so ASSERT stops at a table that is shorter or longer
    // than the list.
    ASSERT_EQ(static_cast<std::size_t>(dialog.controlCount), expected.texts.size());
    for (int i = 0; i < dialog.controlCount; ++i)
      EXPECT_EQ(std::string(dialog.controls[i].text), Utf8ToCp932(expected.texts[static_cast<std::size_t>(i)])) << i;
  }
}

}  // namespace
