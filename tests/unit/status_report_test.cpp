// ReportError: every status shows its own text, or nothing, in an "Error" box with one OK button.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "app/status.h"
#include "platform/sim/sim.h"
#include "players/byte_image.h"
#include "sim_fixture.h"

namespace {

using ReportErrorTest = SimTest;

struct StatusCase {
  std::int32_t status;
  const char* utf8;  // the text shown, written readably; null: no box
};

TEST_F(ReportErrorTest, EachStatusShowsItsTextOrNothing) {
  plat::Window main = OpenMainWindow();
  const char* unknown = "原因不明のエラーが発生しました";
  const StatusCase cases[] = {
      {0, nullptr},
      {1, nullptr},
      {512, nullptr},
      {1024, nullptr},
      {1025, nullptr},
      {256, "ファイルが見つかりません"},
      {513, "空白系文字で始まるPlayerNameは作成できません"},
      {515, "Player Name は32バイト以内で入力してください"},
      {516,
       "登録可能な領域がありません 既存のプレイヤーを削除してください\n\n"
       "Player Select ダイアログの[Del]ボタンで削除できます"},
      {1026, "TopWindow・BottomWindow を割り当ててください"},
      {1283, "wordフォルダ内にタイプデータファイルがありません"},
      {4306, "プレイヤーを選択してください。"},
      // Statuses outside the table, the word scan's own among them.
      {514, unknown},
      {1281, unknown},
      {1282, unknown},
      {2, unknown},
      {-1, unknown},
      {INT_MIN, unknown},
      {INT_MAX, unknown},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.status);
    const std::size_t before = sim::Boxes().size();
    if (c.utf8 != nullptr) sim::AnswerBox(plat::kIdOk);
    ReportError(main, c.status);
    if (c.utf8 == nullptr) {
      EXPECT_EQ(sim::Boxes().size(), before);
      EXPECT_EQ(StatusMessage(c.status), nullptr);
      continue;
    }
    ASSERT_EQ(sim::Boxes().size(), before + 1);
    const sim::BoxRecord& box = sim::Boxes().back();
    EXPECT_EQ(box.text, Utf8ToCp932(c.utf8));
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.style, unsigned{plat::kBoxOk});
    EXPECT_EQ(box.owner, main);
    EXPECT_EQ(box.result, plat::kIdOk);
  }
}

TEST_F(ReportErrorTest, TheFullRosterTextBreaksTwiceBeforeTheHint) {
  // The exact bytes around the two line feeds, and the one ASCII blank after "ありません".
  const std::string text = StatusMessage(516);
  // clang-format off
  const std::string hint = "\n\nPlayer Select \x83_\x83" "C\x83" "A\x83\x8D\x83O";
  // clang-format on
  EXPECT_NE(text.find(hint), std::string::npos);
  EXPECT_EQ(text.find('\n'), text.find(hint));
  EXPECT_EQ(text.rfind('\n'), text.find(hint) + 1);
  EXPECT_NE(text.find("\x82\xB9\x82\xF1 \x8A\xF9"), std::string::npos);  // せん 既
}

// The message of a stored file that could not be read or saved names the file and the reason;
// ReportFileFault shows a pending one once, in an "Error" box.
TEST_F(ReportErrorTest, FileFaultsNameTheFileAndTheReason) {
  using plat::FileResult;
  const struct {
    bool saving, noFolder;
    FileResult result;
    const char* utf8;
    // clang-format off
  } cases[] = {
      {false, false, FileResult::NotAFile, "dat/3.dat を読み込めません（通常のファイルではありません）\n\nこのファイルには保存しません"},
      {false, false, FileResult::Denied, "dat/3.dat を読み込めません（アクセスが拒否されました）\n\nこのファイルには保存しません"},
      {false, false, FileResult::Failed, "dat/3.dat を読み込めません（読み取りエラーが発生しました）\n\nこのファイルには保存しません"},
      {true, false, FileResult::NoSpace, "dat/3.dat に保存できませんでした（ディスクの空き容量が足りません）"},
      {true, false, FileResult::Denied, "dat/3.dat に保存できませんでした（書き込みが許可されていません）"},
      {true, false, FileResult::NotAFile, "dat/3.dat に保存できませんでした（通常のファイルではありません）"},
      {true, false, FileResult::Failed, "dat/3.dat に保存できませんでした（書き込みエラーが発生しました）"},
      {true, true, FileResult::NotAFile, "dat/3.dat に保存できませんでした（フォルダ dat を作成できません）"},
  };
  // clang-format on
  plat::Window main = OpenMainWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    LastFileFault = FileFault{true, c.saving, c.noFolder, c.result, "dat/3.dat"};
    EXPECT_EQ(FileFaultMessage(LastFileFault), Utf8ToCp932(c.utf8));
    const std::size_t before = sim::Boxes().size();
    sim::AnswerBox(plat::kIdOk);
    ReportFileFault(main);
    ReportFileFault(main);  // shown once
    ASSERT_EQ(sim::Boxes().size(), before + 1);
    EXPECT_EQ(sim::Boxes().back().text, Utf8ToCp932(c.utf8));
    EXPECT_EQ(sim::Boxes().back().caption, "Error");
    EXPECT_EQ(sim::Boxes().back().owner, main);
  }
}

TEST(StatusTexts, ConfirmationTextsAreTheirCodePage932Bytes) {
  EXPECT_EQ(std::string(kConfirmCaption), Utf8ToCp932("確認"));
  // clang-format off
  EXPECT_EQ(std::string(kConfirmCaption), "\x8Am\x94" "F");
  // clang-format on
  EXPECT_EQ(std::string(kTextConfirmDeletePlayer), Utf8ToCp932("選択されているプレイヤーを削除してよいですか？"));
  EXPECT_EQ(std::string(kErrorCaption), "Error");
}

}  // namespace
