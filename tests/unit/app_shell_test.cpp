// The program's frame on the simulated desktop: start-up without folders, the roster created at
// start, the first paint's sizing, the teardown order, and BrimetMain's exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/menu.h"
#include "app_fixture.h"
#include "game/tick_clock.h"
#include "odd_entries.h"

namespace {

// Returns the lines from the first one equal to first through the end, or nothing when there is no
// such line. For {"a", "destroy main", "b"} and "destroy main" it gives {"destroy main", "b"}.
std::vector<std::string> After(const std::vector<std::string>& lines, const std::string& first) {
  const auto at = std::find(lines.begin(), lines.end(), first);
  return at == lines.end() ? std::vector<std::string>{} : std::vector<std::string>(at, lines.end());
}

class AppShell : public AppTest {};

// Steps run in turn. First no box may have appeared; then a click at (50, 225), on Time Attack,
// starts a game with no words; then Escape. The one queued OK answers the single error box that
// the click brings up.
TEST_F(AppShell, StartsWithoutFoldersSilentlyAndReportsTheMissingWordsOnTheFirstStart) {
  sim::AnswerBox(plat::kIdOk);
  const int code = RunProgram({
      [] { EXPECT_TRUE(sim::Boxes().empty()) << "nothing is reported at start"; },
      [] { ClickAt(50, 225); },
      [] { Tap(plat::kVkEscape); },
  });
  EXPECT_EQ(code, 0);
  ASSERT_EQ(sim::Boxes().size(), 1u);
  EXPECT_EQ(sim::Boxes()[0].caption, "Error");
  EXPECT_EQ(sim::Boxes()[0].text, Utf8ToCp932("wordフォルダ内にタイプデータファイルがありません"));
  // With no dat folder at start, the folder is made and an empty roster is written into it.
  EXPECT_EQ(ReadBytes("dat/apname.dat"), EmptyRosterFile()) << "the folder dat is made for the new roster";
}

// A roster that cannot be read is named at start and left alone; one that cannot be created is
// named too. Either way the program starts.
TEST_F(AppShell, StartUpSaysWhenTheRosterCannotBeReadOrCreated) {
  // make builds one broken layout on disk, and message is the UTF-8 text expected in the only
  // error box.
  struct Case {
    const char* what;
    void (*make)();
    const char* message;  // UTF-8
  };
  // clang-format off
  const Case cases[] = {
      {"the roster is a named pipe", [] { MakeDat(); MakePipe("dat/apname.dat"); },
       "dat/apname.dat を読み込めません（通常のファイルではありません）\n\nこのファイルには保存しません"},
      {"the roster is a folder", [] { std::filesystem::create_directories("dat/apname.dat"); },
       "dat/apname.dat を読み込めません（通常のファイルではありません）\n\nこのファイルには保存しません"},
      {"dat is a file", [] { WriteBytes("dat", Bytes{'x'}); },
       "dat/apname.dat に保存できませんでした（フォルダ dat を作成できません）"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes dat first so the layout built by one case cannot leak into the next.
    std::filesystem::remove_all("dat");
    c.make();
    sim::Reset();
    ResetProgramState();
    sim::AnswerBox(plat::kIdOk);
    EXPECT_EQ(RunProgram({[] { Tap(plat::kVkEscape); }}), 0);
    ASSERT_EQ(sim::Boxes().size(), 1u);
    EXPECT_EQ(sim::Boxes()[0].caption, "Error");
    EXPECT_EQ(sim::Boxes()[0].text, Utf8ToCp932(c.message));
    // No case leaves a regular roster file behind: the pipe and the folder are left alone, and
    // with dat a file, nothing can be created.
    EXPECT_FALSE(std::filesystem::is_regular_file("dat/apname.dat")) << "nothing was stored";
  }
}

TEST_F(AppShell, CreatesTheEmptyRosterFileWhenTheFolderDatHasNone) {
  MakeDat();
  Open();
  const Bytes file = ReadBytes("dat/apname.dat");
  ASSERT_EQ(file.size(), std::size_t{kRosterFileSize});
  // The file starts with the 13-byte header "AllPlayerName", and its selected index is 0.
  EXPECT_EQ(std::string(file.begin(), file.begin() + 13), "AllPlayerName");
  EXPECT_EQ(GetInt32(file, kRosterSelectedOffset), 0);
  EXPECT_TRUE(sim::Boxes().empty());
}

// Frames of different thickness on each side, including none at all. After the first paint the
// client area must still be 300 by 400 and the window must sit at (0, 0).
TEST_F(AppShell, FirstPaintMakesTheClientArea300By400WhateverTheFrame) {
  struct Frame {
    int left, top, right, bottom;
  };
  for (const Frame frame : {Frame{0, 0, 0, 0}, Frame{3, 22, 3, 3}, Frame{1, 31, 9, 2}, Frame{7, 7, 7, 7}}) {
    SCOPED_TRACE(testing::Message() << "frame " << frame.left << "," << frame.top << "," << frame.right << ","
                                    << frame.bottom);
    sim::Reset();
    ResetProgramState();
    sim::SetFrame(frame.left, frame.top, frame.right, frame.bottom);
    plat::Window main = Open();
    const plat::Rect client = plat::GetClientRect(main);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 400);
    const plat::Rect outer = plat::GetWindowRect(main);
    EXPECT_EQ(outer.left, 0);
    EXPECT_EQ(outer.top, 0);
    // The move is made once; the paint it asks for follows the first one.
    plat::InvalidateWindow(main);
    sim::Settle();
    const std::vector<std::string> lines = sim::Transcript(sim::kWindows | sim::kPaint);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("move ", 0) == 0; }),
              1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "paint main"), 3);
  }
}

TEST_F(AppShell, EscapeDuringARunGivesBothTitlesBackThenRemovesHookAndTimerThenFreesTheDrawing) {
  MakeWords();
  MakePlayer();
  // Taken before the run, so that deleting the menu font shows up as exactly one font fewer.
  const int liveFonts = sim::Live().fonts;
  const int code = RunProgram({
      [this] { CaptureBoth(); },
      [] { Tap(plat::kVkReturn); },
      [] { sim::Advance(200); },
      [] {
        // Cleared just before Escape, so the teardown lines are not mixed with those of the
        // capture and the run.
        sim::ClearTranscript();
        Tap(plat::kVkEscape);
      },
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(sim::TitleOf(top), "editor");
  EXPECT_EQ(sim::TitleOf(bottom), "xterm");
  const std::vector<std::string> teardown =
      After(sim::Transcript(sim::kWindows | sim::kTitles | sim::kHook | sim::kTimers | sim::kPaint), "destroy main");
  // After the window is destroyed: titles are restored top first, then the hook is reset, then the
  // timer stopped, then both bitmaps deleted.
  EXPECT_EQ(teardown,
            (std::vector<std::string>{"destroy main", "title 1 \"editor\"", "title 2 \"xterm\"", "hook reset",
                                      "timer stop 1000", "delete bitmap IDB_BACK", "delete bitmap IDB_CAPCUR"}));
  EXPECT_EQ(sim::Live().bitmaps, 0);
  EXPECT_EQ(sim::Live().memoryContexts, 0);
  EXPECT_EQ(sim::Live().fonts, liveFonts - 1) << "the menu font is deleted";
  // The keys tapped during the run reached neither captured window.
  EXPECT_EQ(sim::KeysReceived(top) + sim::KeysReceived(bottom), 0) << "the hook kept the keys from the windows";
}

TEST_F(AppShell, CloseWithNothingCapturedWritesNoTitleAndTouchesNoHookOrTimer) {
  MakeWords();
  MakePlayer();
  // The extra window shows that a close with nothing captured leaves other windows' titles alone.
  plat::Window editor = sim::AddWindow("editor", {400, 0, 900, 300});
  const int code = RunProgram({
      [] { MoveTo(50, 255); },
      [] { plat::SendToWindow(sim::MainWindow(), plat::kWmClose, 0, 0); },
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(sim::MainWindow(), nullptr);
  EXPECT_EQ(sim::TitleOf(editor), "editor");
  EXPECT_EQ(sim::Transcript(sim::kTitles | sim::kTitleRewrites | sim::kHook | sim::kTimers),
            std::vector<std::string>{});
}

TEST_F(AppShell, EveryCommandMessageIsIgnored) {
  MakeWords();
  MakePlayer();
  plat::Window main = Open();
  MoveTo(50, 225);
  sim::ClearTranscript();
  // Each command id is sent with 1 in the high word. Every send returns 0, nothing is recorded,
  // and no game starts, even with the pointer on Time Attack.
  for (const unsigned id : {0u, 1u, 2u, 1000u, 0xFFFFu}) {
    EXPECT_EQ(plat::SendToWindow(main, plat::kWmCommand, id | (1u << 16), 0), 0);
  }
  sim::Settle();
  EXPECT_EQ(sim::Transcript(sim::kEverything), std::vector<std::string>{});
  EXPECT_EQ(Flags.GameActive, 0);
}

TEST_F(AppShell, AnUnhandledMessageGoesToTheDesktopsDefault) {
  plat::Window main = Open();
  sim::ClearTranscript();
  // The call returns 0, leaves the window shown and records nothing.
  EXPECT_EQ(MainWndProc(main, 0x0020 /* a message the game does not handle */, 1, 2), 0);
  EXPECT_TRUE(sim::IsShown(main));
  EXPECT_EQ(sim::Transcript(sim::kEverything), std::vector<std::string>{});
}

}  // namespace
