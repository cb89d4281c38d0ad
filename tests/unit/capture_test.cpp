// Window capture by dragging a capture icon of the main window onto another window: the
// confirmation and error texts byte for byte, what each release keeps, and the titles given back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/status.h"
#include "app_fixture.h"
#include "sim_fixture.h"

namespace {

// The program's main window, with neither words nor players: nothing but capture can happen.
class CaptureTest : public AppTest {
 protected:
  // Two windows are added beside the main one. ABC, at screen (400, 0)-(800, 300), has a title;
  // the other, at (400, 400)-(800, 700), has an empty title. Clearing the transcript afterwards
  // leaves only what each test itself causes.
  void SetUp() override {
    AppTest::SetUp();
    main = Open();
    abc = sim::AddWindow("ABC", {400, 0, 800, 300});
    untitled = sim::AddWindow("", {400, 400, 800, 700});
    sim::ClearTranscript();
  }
  // Builds the expected confirmation bytes, the same text as the format strings with the title put
  // in for %s.
  static std::string Confirmation(const char* title, const char* role) {
    return Utf8ToCp932(std::string("[ ") + title + " ]\n\nこのウィンドウを " + role + " に設定します");
  }
  plat::Window main = nullptr;
  plat::Window abc = nullptr;
  plat::Window untitled = nullptr;
};

TEST_F(CaptureTest, MessageTextsAreTheExactCodePage932Bytes) {
  EXPECT_EQ(std::string(kCaptureNoWindowText), Utf8ToCp932("ハンドルの取得に失敗しました"));
  EXPECT_EQ(std::string(kCaptureNoTitleText), Utf8ToCp932("タイトルバーのテキストが取得できませんでした\n"
                                                          "指定したウィンドウにタイトルバーがない場合は取得できません\n"
                                                          "タイトルバーの上でマウスボタンを離してください"));
  EXPECT_EQ(std::string(kCaptureConfirmTop), Utf8ToCp932("[ %s ]\n\nこのウィンドウを TopWindow に設定します"));
  EXPECT_EQ(std::string(kCaptureConfirmBottom), Utf8ToCp932("[ %s ]\n\nこのウィンドウを BottomWindow に設定します"));
  // The error text has 14 characters of 2 bytes each, hence 28 bytes.
  EXPECT_EQ(std::strlen(kCaptureNoWindowText), 28u);
  EXPECT_EQ(std::string(kConfirmCaption), "\x8A\x6D\x94\x46");
}

// (500, 10) and (500, 150) fall inside ABC, and (500, 500) inside the untitled window. Nowhere is
// hit at (2000, 2000), so the handle is replaced by nullptr. An untitled target is kept but its
// title is not marked saved. A release over the main window's client area or caption changes
// nothing and shows no box.
TEST_F(CaptureTest, WhatAReleaseDoes) {
  struct Case {
    const char* name;
    CaptureRole role;
    plat::Point to;  // screen
    std::vector<std::string> transcript;
    bool captures;       // the role's handle is replaced
    const char* handle;  // "abc", "untitled" or "none", when replaced
    int saved;
    // clang-format off
  } cases[] = {
      {"the TopWindow icon onto ABC", CaptureRole::Top, {500, 10},
       {"box \"確認\" \"[ ABC ]\\n\\nこのウィンドウを TopWindow に設定します\" -> OK"}, true, "abc", 1},
      {"the BottomWindow icon onto ABC", CaptureRole::Bottom, {500, 150},
       {"box \"確認\" \"[ ABC ]\\n\\nこのウィンドウを BottomWindow に設定します\" -> OK"}, true, "abc", 1},
      {"onto no window at all", CaptureRole::Top, {2000, 2000},
       {"box \"Error\" \"ハンドルの取得に失敗しました\" -> OK"}, true, "none", 0},
      {"onto a window without a title", CaptureRole::Bottom, {500, 500},
       {"box \"Error\" \"タイトルバーのテキストが取得できませんでした\\n指定したウィンドウにタイトルバーがない場合は取得で"
        "きません\\nタイトルバーの上でマウスボタンを離してください\" -> OK"},
       true, "untitled", 0},
      {"back onto the main window's client area", CaptureRole::Top, {200, 300}, {}, false, "", 0},
      {"onto the main window's caption", CaptureRole::Top, {150, 5}, {}, false, "", 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // ResetCapture clears the handles and flags, so each case starts with no window captured.
    ResetCapture();
    sim::ClearTranscript();
    // An answer is queued only when a box is expected.
    if (!c.transcript.empty()) sim::AnswerBox(plat::kIdOk);
    DragIcon(c.role, c.to);
    EXPECT_EQ(sim::Transcript(), c.transcript);
    const plat::Window handle = c.role == CaptureRole::Top ? Capture.topWindow : Capture.bottomWindow;
    const plat::Window expected = std::string(c.handle) == "abc"        ? abc
                                  : std::string(c.handle) == "untitled" ? untitled
                                                                        : nullptr;
    EXPECT_EQ(handle, expected);
    EXPECT_EQ(c.role == CaptureRole::Top ? Capture.topTitleSaved : Capture.bottomTitleSaved, c.saved);
    // Both drag flags are cleared after every release, whatever it captured.
    EXPECT_EQ(Capture.draggingTop, 0);
    EXPECT_EQ(Capture.draggingBottom, 0);
    // The pointer and cursor steps are the same in every case, including releases that capture
    // nothing.
    EXPECT_TRUE(
        InOrder(sim::Transcript(sim::kPointer | sim::kPaint),
                {"capture pointer main", "cursor capture", "cursor arrow", "release pointer", "invalidate main"}));
  }
}

TEST_F(CaptureTest, AClickWithoutADragCapturesNothing) {
  Capture.topWindow = abc;
  // A release with no press before it: the handle stays, no box appears, yet the cursor is still
  // reset and the pointer released.
  OnLButtonUp(main, 600, 50, 0);
  EXPECT_EQ(Capture.topWindow, abc);
  EXPECT_TRUE(sim::Transcript().empty());
  EXPECT_EQ(sim::Transcript(sim::kPointer), (std::vector<std::string>{"cursor arrow", "release pointer"}));
}

// A 100-byte title is kept as its first 63 bytes. Both the confirmation and the restored title use
// that cut.
TEST_F(CaptureTest, ALongTitleIsKeptAsItsFirst63Bytes) {
  const std::string title(100, 'T');
  plat::Window wide = sim::AddWindow(title, {900, 0, 1300, 300});
  sim::AnswerBox(plat::kIdOk);
  DragIcon(CaptureRole::Top, {1000, 10});
  EXPECT_EQ(std::string(Capture.topTitle), title.substr(0, 63));
  ASSERT_EQ(sim::Boxes().size(), 1u);
  EXPECT_EQ(sim::Boxes()[0].text, Confirmation(title.substr(0, 63).c_str(), "TopWindow"));
  plat::WriteWindowTitle(wide, "game text");
  RestoreCapturedTitles();
  EXPECT_EQ(sim::TitleOf(wide), title.substr(0, 63));
}

// Both roles capture ABC. Top saves "ABC"; the title then changes, so Bottom saves "XYZ".
// Restoring writes "ABC" and then "XYZ" to the same window, so "XYZ" is what remains. Because the
// saved flags stay set, a second restore writes both again, giving four lines.
TEST_F(CaptureTest, RestoringWritesTheSavedTitlesTopFirst) {
  sim::AnswerBox(plat::kIdOk);
  DragIcon(CaptureRole::Top, {500, 10});
  plat::WriteWindowTitle(abc, "XYZ");  // the application changes its own title
  sim::AnswerBox(plat::kIdOk);
  DragIcon(CaptureRole::Bottom, {500, 10});
  EXPECT_EQ(sim::Boxes()[1].text, Confirmation("XYZ", "BottomWindow"));
  sim::ClearTranscript();
  RestoreCapturedTitles();
  RestoreCapturedTitles();  // the flags stay: every end of a run and the teardown restore again
  EXPECT_EQ(sim::Transcript(sim::kTitles | sim::kTitleRewrites),
            (std::vector<std::string>{"title 1 \"ABC\"", "title 1 \"XYZ\"", "title 1 \"ABC\"", "title 1 \"XYZ\""}));
}

// The second capture takes the untitled window but keeps the saved flag set by the first, now with
// an empty title. Restoring therefore writes "" over "game text" and leaves ABC alone.
TEST_F(CaptureTest, AFailedCaptureKeepsTheEarlierSavedFlagWithAnEmptyTitle) {
  sim::AnswerBox(plat::kIdOk);
  DragIcon(CaptureRole::Top, {500, 10});
  sim::AnswerBox(plat::kIdOk);
  DragIcon(CaptureRole::Top, {500, 500});  // onto the window without a title
  EXPECT_EQ(Capture.topWindow, untitled);
  EXPECT_EQ(Capture.topTitleSaved, 1);
  EXPECT_STREQ(Capture.topTitle, "");
  plat::WriteWindowTitle(untitled, "game text");
  RestoreCapturedTitles();
  EXPECT_EQ(sim::TitleOf(untitled), "");
  EXPECT_EQ(sim::TitleOf(abc), "ABC");
}

// With nothing saved, restoring writes nothing. After the captured window closes, the restore
// attempt is recorded as failed and brings up no box.
TEST_F(CaptureTest, NothingSavedNothingWrittenAndAClosedWindowFailsQuietly) {
  RestoreCapturedTitles();
  EXPECT_TRUE(sim::Transcript(sim::kTitles | sim::kTitleRewrites).empty());
  sim::AnswerBox(plat::kIdOk);
  DragIcon(CaptureRole::Bottom, {500, 10});
  sim::CloseWindow(abc);
  sim::ClearTranscript();
  RestoreCapturedTitles();
  EXPECT_EQ(sim::Transcript(), std::vector<std::string>{"title 1 \"ABC\" failed"});
}

}  // namespace
