// The Xwayland notice at start: shown over the menu until the player answers はい to "not again",
// which a file in "dat" remembers; never shown on other desktops.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/desktop_notice.h"
#include "app_fixture.h"

namespace {

class DesktopNoticeTest : public AppTest {
 protected:
  void TearDown() override {
    StartNotice = DesktopNotice::kNone;
    AppTest::TearDown();
  }
  // A fresh start of the program on `desktop`, answering a box with `answer` (0: none expected),
  // closed again with Escape. Returns the boxes it showed.
  static std::vector<sim::BoxRecord> StartAndClose(DesktopNotice desktop, int answer = 0) {
    sim::Reset();
    sim::SetFailureHandler([](const std::string& failure) { ADD_FAILURE() << "desktop: " << failure; });
    ResetProgramState();
    StartNotice = desktop;
    if (answer != 0) sim::AnswerBox(answer);
    Open();
    Tap(plat::kVkEscape);
    return sim::Boxes();
  }
};

TEST_F(DesktopNoticeTest, TheTextSaysWhatXwaylandLimitsInCodePage932) {
  EXPECT_EQ(std::string(kNoticeCaption), Utf8ToCp932("お知らせ"));
  EXPECT_EQ(std::string(kTextXwaylandNotice),
            Utf8ToCp932("このデスクトップは Wayland です。brimet は Xwayland を通して動いています。\n\n"
                        "・TopWindow・BottomWindow にできるのは、X11 のプログラム（xterm など\n"
                        "　Xwayland で動くもの）のウィンドウだけです。\n"
                        "・Wayland のウィンドウにフォーカスがあるときに打ったキーは、ゲームに\n"
                        "　届きません。ゲーム中は X11 のウィンドウにフォーカスを置いてください。\n\n"
                        "次回からこのお知らせを表示しないようにしますか？"));
}

TEST_F(DesktopNoticeTest, ShownOverTheMenuAtEachStartUntilThePlayerSaysNotAgain) {
  MakeDat();
  const std::vector<sim::BoxRecord> boxes = StartAndClose(DesktopNotice::kXwayland, plat::kIdNo);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, kNoticeCaption);
  EXPECT_EQ(boxes[0].text, kTextXwaylandNotice);
  EXPECT_EQ(boxes[0].style, unsigned{plat::kBoxYesNo});
  EXPECT_NE(boxes[0].owner, nullptr);
  EXPECT_FALSE(std::filesystem::exists(NoticeOffPath()));

  EXPECT_EQ(StartAndClose(DesktopNotice::kXwayland, plat::kIdYes).size(), 1u);
  EXPECT_TRUE(std::filesystem::is_regular_file(NoticeOffPath()));
  EXPECT_EQ(StartAndClose(DesktopNotice::kXwayland).size(), 0u);
}

TEST_F(DesktopNoticeTest, NeverShownOnOtherDesktops) {
  MakeDat();
  EXPECT_EQ(StartAndClose(DesktopNotice::kNone).size(), 0u);
  EXPECT_FALSE(std::filesystem::exists(NoticeOffPath()));
}

}  // namespace
