// The simulated desktop: message order with nested loops, timers and clocks, the keyboard and
// its hook, other applications' titles, painting records and the scripted boxes.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/sim/sim.h"
#include "sim_fixture.h"

namespace {

// A window procedure that writes down every message it is given, and runs a hook per message
// so that a test can make it act (open a box, invalidate, post).
struct Recorder {
  // Message names in arrival order, such as "key 65 repeat" or "tick 1000"; tests compare the
  // whole list against an expected one.
  std::vector<std::string> seen;
  // Runs after the message's name is recorded, so anything it causes, such as a nested box's ticks
  // or a paint, is listed after that message.
  std::function<void(plat::Window, unsigned, std::uintptr_t)> act;
};
// RecordingProc is a plain function with no state of its own, so the fixture points this at its
// Recorder; while null, messages are still handled but nothing is written down.
Recorder* recorder = nullptr;

// Names each message, records it, then lets the test's act run; kWmDestroy posts quit code 3,
// which the closing test expects back from RunMessageLoop.
std::intptr_t RecordingProc(plat::Window window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  std::string name;
  switch (message) {
    case plat::kWmKeyDown:
      // wParam is the virtual-key code, so 'A' is written as 65; the repeat bit marks a press made
      // while the key was already down.
      name = "key " + std::to_string(wParam) + ((lParam & plat::kKeyRepeatBit) ? " repeat" : "");
      break;
    case plat::kWmTimer: name = "tick " + std::to_string(wParam); break;
    case plat::kWmPaint: {
      name = "paint";
      plat::DrawContext context = plat::BeginPaint(window);
      plat::EndPaint(window, context);
      break;
    }
    case plat::kWmLButtonDown:
      name = "down " + std::to_string(plat::PointParamX(lParam)) + "," + std::to_string(plat::PointParamY(lParam));
      break;
    case plat::kWmLButtonUp: name = "up"; break;
    case plat::kWmMouseMove: name = "move"; break;
    case plat::kWmCreate: name = "create"; break;
    case plat::kWmDestroy: name = "destroy"; break;
    case plat::kWmClose: name = "close"; break;
    default: name = "message " + std::to_string(message);
  }
  // TearDown clears the pointer before the base teardown, so messages delivered while the desktop
  // is taken down never touch a dead Recorder.
  if (recorder != nullptr) {
    recorder->seen.push_back(name);
    if (recorder->act) recorder->act(window, message, wParam);
  }
  if (message == plat::kWmDestroy) plat::PostQuitMessage(3);
  // Only kWmClose goes to the default procedure, which is what turns a close into the "destroy"
  // that follows it.
  return message == plat::kWmClose ? plat::DefaultWindowProc(window, message, wParam, lParam) : 0;
}

// Registers the recording class, creates and shows the main window, and settles so its creation
// and first paint are consumed; the record and transcript are then cleared, so each test sees only
// its own messages.
class DesktopTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    // Set before creation, because kWmCreate is delivered inside CreateMainWindow.
    recorder = &rec;
    ASSERT_TRUE(plat::RegisterWindowClass(sim::ModuleInstance(), "recorder", RecordingProc));
    main = plat::CreateMainWindow(sim::ModuleInstance(), "recorder", "brimet", 306, 420);
    plat::ShowWindow(main, true);
    sim::Settle();
    rec.seen.clear();
    sim::ClearTranscript();
  }
  void TearDown() override {
    recorder = nullptr;
    SimTest::TearDown();
  }
  Recorder rec;
  plat::Window main = nullptr;
};

// Uses a fresh Recorder and sim::Reset to watch creation from nothing; a second registration of
// the same class fails, an unknown class gives no window, and an invalidate plus two updates
// settle into a single paint.
TEST_F(DesktopTest, CreationSendsCreateAndShowingPaintsOnce) {
  Recorder fresh;
  recorder = &fresh;
  sim::Reset();
  ASSERT_TRUE(plat::RegisterWindowClass(sim::ModuleInstance(), "recorder", RecordingProc));
  EXPECT_FALSE(plat::RegisterWindowClass(sim::ModuleInstance(), "recorder", RecordingProc));
  EXPECT_EQ(plat::CreateMainWindow(sim::ModuleInstance(), "unknown", "x", 10, 10), nullptr);
  plat::Window window = plat::CreateMainWindow(sim::ModuleInstance(), "recorder", "brimet", 306, 420);
  EXPECT_EQ(fresh.seen, std::vector<std::string>{"create"}) << "kWmCreate arrives inside the creation";
  EXPECT_FALSE(sim::IsShown(window));
  plat::ShowWindow(window, true);
  plat::InvalidateWindow(window);
  plat::UpdateWindow(window);
  plat::UpdateWindow(window);
  sim::Settle();
  EXPECT_EQ(fresh.seen, (std::vector<std::string>{"create", "paint"}));
  EXPECT_EQ(sim::Transcript(sim::kWindows), (std::vector<std::string>{"create main \"brimet\" 306x420", "show main"}));
}

// With a 10 ms period the first tick comes at 10; at 15 two keys and an invalidation wait, and at
// 20 the keys come first, then the paint, then the tick.
TEST_F(DesktopTest, KeysPressedBeforeATickAreHandledBeforeIt) {
  plat::StartTimer(main, 1000, 10);
  sim::Advance(10);
  sim::Advance(5);
  sim::TapKey('A');
  plat::InvalidateWindow(main);
  sim::TapKey('B');
  sim::Advance(5);
  EXPECT_EQ(rec.seen, (std::vector<std::string>{"tick 1000", "key 65", "key 66", "paint", "tick 1000"}));
}

// SendToWindow calls the procedure at once (0x0400 is written as 1024) although key A is already
// waiting; the key arrives only with Settle.
TEST_F(DesktopTest, ASentMessageIsADirectCallAheadOfWaitingOnes) {
  sim::TapKey('A');
  plat::SendToWindow(main, 0x0400, 0, 0);
  EXPECT_EQ(rec.seen, std::vector<std::string>{"message 1024"});
  sim::Settle();
  EXPECT_EQ(rec.seen, (std::vector<std::string>{"message 1024", "key 65"}));
}

// The invalidation stays pending through 100 ms while hidden; showing brings exactly one paint.
TEST_F(DesktopTest, AHiddenWindowIsPaintedOnlyOnceShown) {
  plat::ShowWindow(main, false);
  plat::InvalidateWindow(main);
  sim::Advance(100);
  EXPECT_TRUE(rec.seen.empty());
  plat::ShowWindow(main, true);
  sim::Settle();
  EXPECT_EQ(rec.seen, std::vector<std::string>{"paint"});
}

// A message box run from the key handler has its own loop: the paint and two ticks arrive inside
// it before ShowMessageBox returns 1, while the press and release on the main window produce no
// messages.
TEST_F(DesktopTest, TheMainWindowRepaintsAndTicksInsideABoxButGetsNoPointerInput) {
  plat::StartTimer(main, 1000, 10);
  bool boxOpen = false;
  rec.act = [&](plat::Window window, unsigned message, std::uintptr_t wParam) {
    if (message == plat::kWmTimer && boxOpen) {
      // act runs on each tick delivered inside the box's loop, which is the only time boxOpen is
      // true.
      sim::MovePointer(OnMain(10, 10));  // the box disables its owner: no pointer input
      sim::PressButton();
      sim::ReleaseButton();
    }
    if (message != plat::kWmKeyDown || wParam != 'B') return;
    plat::InvalidateWindow(window);
    boxOpen = true;
    const int answer = plat::ShowMessageBox(window, "text", "Error", plat::kBoxOk);
    boxOpen = false;
    rec.seen.push_back("box " + std::to_string(answer));
  };
  // The box is answered 25 ms after it opens, leaving room for the ticks at 10 and 20.
  sim::AnswerBox(plat::kIdOk, 25);
  sim::TapKey('B');
  sim::Settle();
  EXPECT_EQ(rec.seen, (std::vector<std::string>{"key 66", "paint", "tick 1000", "tick 1000", "box 1"}));
  EXPECT_EQ(sim::Transcript(sim::kBoxes), std::vector<std::string>{"box \"Error\" \"text\" -> OK"});
}

// The first idle call queues A, a quit with code 4 and B, and returns true to keep the loop going;
// the loop returns 4 only after the paint, A and B are all handled, including B, queued after the
// quit.
TEST_F(DesktopTest, QuitEndsTheLoopOnceWaitingInputIsHandled) {
  int step = 0;
  sim::SetIdleScript([&] {
    switch (step++) {
      case 0:
        sim::TapKey('A');
        plat::PostQuitMessage(4);
        sim::TapKey('B');
        return true;
      default: return false;
    }
  });
  plat::InvalidateWindow(main);
  EXPECT_EQ(plat::RunMessageLoop(), 4);
  EXPECT_EQ(rec.seen, (std::vector<std::string>{"paint", "key 65", "key 66"}));
}

// The idle script sends a close; the default procedure destroys the window, RecordingProc posts
// quit 3, and the loop returns that code with no main window left.
TEST_F(DesktopTest, ClosingDestroysTheWindowAndItsQuitEndsTheLoop) {
  sim::SetIdleScript([&] {
    plat::SendToWindow(main, plat::kWmClose, 0, 0);
    return false;
  });
  EXPECT_EQ(plat::RunMessageLoop(), 3);
  EXPECT_EQ(rec.seen, (std::vector<std::string>{"close", "destroy"}));
  EXPECT_EQ(sim::MainWindow(), nullptr);
}

// Under a failure handler, gaps in the script are reported instead of blocking: the yes/no box
// falls back to No, an OK box to OK, a Yes answer that an OK box cannot take to OK, and a loop
// with no idle script returns -1, four failures in all.
TEST_F(DesktopTest, ScriptGapsAreReportedNotHung) {
  std::vector<std::string> failures;
  sim::SetFailureHandler([&](const std::string& failure) { failures.push_back(failure); });
  EXPECT_EQ(plat::ShowMessageBox(main, "Delete?", "Confirm", plat::kBoxYesNo | plat::kBoxIconQuestion), plat::kIdNo);
  EXPECT_EQ(plat::ShowMessageBox(main, "Done", "Error", plat::kBoxOk), plat::kIdOk);
  sim::AnswerBox(plat::kIdYes);
  EXPECT_EQ(plat::ShowMessageBox(main, "Done", "Error", plat::kBoxOk), plat::kIdOk) << "Yes does not fit an OK box";
  EXPECT_EQ(plat::RunMessageLoop(), -1) << "a loop with nothing to drive it";
  ASSERT_EQ(failures.size(), 4u);
  EXPECT_NE(failures[0].find("no scripted answer"), std::string::npos) << failures[0];
  EXPECT_EQ(sim::Transcript(sim::kBoxes)[0], "box \"Confirm\" \"Delete?\" yes/no question -> No");
}

// A fixed 3 ms period ticks exactly at 3, 6 … 30; after SetTickPeriod(2, 5) the gaps over 2000 ms
// take every value from 2 to 5 and depend only on the seed.
TEST_F(DesktopTest, TimersTickAtTheRequestedPeriodOrAtTheDesktopsJitteryPace) {
  std::vector<std::uint64_t> at;
  rec.act = [&](plat::Window, unsigned message, std::uintptr_t) {
    if (message == plat::kWmTimer) at.push_back(sim::Elapsed());
  };
  plat::StartTimer(main, 1000, 3);
  sim::Advance(30);
  EXPECT_EQ(at, (std::vector<std::uint64_t>{3, 6, 9, 12, 15, 18, 21, 24, 27, 30}));

  // Reset drops the registered class and the window, so each paced run rebuilds both.
  auto paced = [&](std::uint32_t seed) {
    sim::Reset(seed);
    EXPECT_TRUE(plat::RegisterWindowClass(sim::ModuleInstance(), "recorder", RecordingProc));
    plat::Window window = plat::CreateMainWindow(sim::ModuleInstance(), "recorder", "brimet", 306, 420);
    sim::SetTickPeriod(2, 5);
    at.clear();
    plat::StartTimer(window, 1000, 3);
    sim::Advance(2000);
    std::set<std::uint64_t> gaps;
    for (std::size_t i = 1; i < at.size(); ++i) gaps.insert(at[i] - at[i - 1]);
    EXPECT_EQ(gaps, (std::set<std::uint64_t>{2, 3, 4, 5}));
    return at;
  };
  const std::vector<std::uint64_t> first = paced(11);
  EXPECT_EQ(paced(11), first) << "the same seed gives the same ticks";
  EXPECT_NE(paced(12), first);
}

// The clock keeps 32 bits: 0xFFFFFFF0 plus 32 is 0x1_00000010, read back as 0x10; calendar seconds
// and the local date are set directly and read back unchanged.
TEST_F(DesktopTest, TheMillisecondClockWraps) {
  sim::SetMillisecondClock(0xFFFFFFF0u);
  EXPECT_EQ(plat::MillisecondClock(), 0xFFFFFFF0u);
  sim::Advance(32);
  EXPECT_EQ(plat::MillisecondClock(), 0x10u);
  sim::SetCalendarSeconds(1234);
  sim::SetLocalDate({2026, 12, 5});
  EXPECT_EQ(plat::CalendarSeconds(), 1234u);
  EXPECT_EQ(plat::GetLocalDate().month, 12);
}

// With the main window hidden and the editor focused, the hook sends every press to the main
// window, a second press without release as a repeat, and Shift too, but no releases; after
// ResetHook, X reaches the editor, its only key.
TEST_F(DesktopTest, TheHookTakesEveryKeyPressAndNoReleases) {
  plat::Window editor = sim::AddWindow("editor", {400, 0, 800, 300});
  plat::ShowWindow(main, false);
  sim::FocusWindow(editor);
  plat::SetHandle(main);
  plat::SetHook();
  sim::PressKey('N');
  sim::PressKey('N');  // held: an automatic repeat
  sim::ReleaseKey('N');
  sim::PressKey('N');
  sim::TapKey(plat::kVkShift);
  sim::Settle();
  plat::ResetHook();
  sim::TapKey('X');
  sim::Settle();
  EXPECT_EQ(rec.seen, (std::vector<std::string>{"key 78", "key 78 repeat", "key 78", "key 16"}));
  EXPECT_EQ(sim::KeysReceived(editor), 1) << "only the key after ResetHook reaches the focused application";
  EXPECT_EQ(sim::Transcript(sim::kHook), (std::vector<std::string>{"hook handle main", "hook set", "hook reset"}));
}

// Without the hook only A, pressed while the main window had the focus, reaches it; hiding the
// main window moves the focus to the editor, so B and C both go there.
TEST_F(DesktopTest, WithoutTheHookKeysGoToTheFocusedWindow) {
  plat::Window editor = sim::AddWindow("editor", {400, 0, 800, 300});
  sim::TapKey('A');  // the main window is shown and has the focus
  sim::FocusWindow(editor);
  sim::TapKey('B');
  sim::FocusWindow(main);
  plat::ShowWindow(main, false);  // hiding passes the focus to the top window
  sim::TapKey('C');
  sim::Settle();
  EXPECT_EQ(rec.seen, std::vector<std::string>{"key 65"});
  EXPECT_EQ(sim::FocusedWindow(), editor);
  EXPECT_EQ(sim::KeysReceived(editor), 2);
}

// The press over the client area at 5,6 is seen, but the move and release off the window are not;
// once CapturePointer is called, the move and release off the window are delivered.
TEST_F(DesktopTest, PointerInputGoesToTheClientAreaOrToTheWindowHoldingTheCapture) {
  sim::MovePointer(OnMain(5, 6));
  sim::PressButton();
  sim::MovePointer({2000, 10});  // off the window: not seen
  sim::ReleaseButton();
  sim::MovePointer(OnMain(5, 6));
  sim::PressButton();
  sim::Settle();
  plat::CapturePointer(main);
  sim::MovePointer({2000, 10});
  sim::ReleaseButton();
  sim::Settle();
  EXPECT_EQ(rec.seen, (std::vector<std::string>{"move", "down 5,6", "move", "down 5,6", "move", "up"}));
}

TEST_F(DesktopTest, TitlesOfOtherWindows) {
  const std::string japanese = Utf8ToCp932("日本語のタイトル");  // 16 bytes
  plat::Window a = sim::AddWindow(japanese, {0, 0, 100, 100});
  plat::Window b = sim::AddWindow("", {50, 50, 150, 150});
  char buffer[64];
  EXPECT_EQ(plat::ReadWindowTitle(a, buffer, 64), 16);
  EXPECT_EQ(std::string(buffer), japanese);
  // With 6 bytes of room, 5 could fit before the terminator, but the cut falls back to 4 so no
  // two-byte character is split.
  EXPECT_EQ(plat::ReadWindowTitle(a, buffer, 6), 4) << "a cut never splits a two-byte character";
  EXPECT_EQ(std::string(buffer), japanese.substr(0, 4));
  EXPECT_EQ(plat::ReadWindowTitle(b, buffer, 64), 0);

  // b, added later, lies over a at 60,60; closing it later uncovers a there.
  EXPECT_EQ(plat::WindowFromPoint({60, 60}), b) << "the window on top";
  EXPECT_EQ(plat::WindowFromPoint({10, 10}), a);
  EXPECT_EQ(plat::WindowFromPoint({500, 500}), nullptr);

  // Both writes succeed, yet the transcripts hold one entry for them, so rewriting the same text
  // is recorded once.
  EXPECT_TRUE(plat::WriteWindowTitle(a, "one"));
  EXPECT_TRUE(plat::WriteWindowTitle(a, "one"));
  // An unreadable title reads as zero bytes, the same as an empty one.
  sim::SetTitleReadable(a, false);
  EXPECT_EQ(plat::ReadWindowTitle(a, buffer, 64), 0);
  sim::CloseWindow(b);
  EXPECT_EQ(plat::WindowFromPoint({60, 60}), a);
  EXPECT_FALSE(plat::WriteWindowTitle(b, "gone"));
  EXPECT_EQ(plat::ReadWindowTitle(b, buffer, 64), 0);
  EXPECT_EQ(sim::Transcript(sim::kTitles), (std::vector<std::string>{"title 1 \"one\"", "title 2 \"gone\" failed"}));
  EXPECT_EQ(sim::Transcript(sim::kTitleRewrites), std::vector<std::string>{"title 1 \"one\""});
}

// Bytes are shown as UTF-8 with newline, tab, quote and backslash escaped; a byte with no
// character, a lead byte at the end, and the lead of a two-byte code with no character are written
// as \xNN, the trail 0x40 of that code then showing as '@'.
TEST_F(DesktopTest, TranscriptsShowCodePage932AsUtf8) {
  struct Case {
    std::string bytes;
    std::string shown;
    // clang-format off
  } cases[] = {
      {"\x82\xA0\x8A\x6D\x94\x46", "あ確認"},
      {"a\nb\t\"c\"\\", "a\\nb\\t\\\"c\\\"\\\\"},
      {"\xB1\xB2", "ｱｲ"},
      // clang-format off
      {"x\xFF" "y\x82", "x\\xFFy\\x82"},  // a byte no character has, and a lead byte at the end
      // clang-format on
      {"\x85\x40", "\\x85@"},  // a two-byte code with no character
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(sim::ShowCp932(c.bytes), c.shown);
  // The reverse conversion, which the tests use to build their expected titles.
  EXPECT_EQ(Utf8ToCp932("確認"), "\x8A\x6D\x94\x46");
}

// Each drawing call is recorded with colours turned from 0x00BBGGRR into #RRGGBB (0x0000FF shows
// #FF0000, 0x00FF8000 shows #0080FF) and the rectangle {10,20,40,25} as 30x5; the fill after
// EndPaint leaves no record.
TEST_F(DesktopTest, PaintingIsRecordedCallByCall) {
  static plat::Font font = plat::MakeFont(12, 400, 128, 49, "Gothic");
  rec.act = [&](plat::Window window, unsigned message, std::uintptr_t) {
    if (message != plat::kWmKeyDown) return;
    plat::Bitmap back = plat::LoadBitmapResource(sim::ModuleInstance(), "IDB_BACK");
    EXPECT_EQ(plat::GetBitmapSize(back).width, 300);
    EXPECT_EQ(plat::LoadBitmapResource(sim::ModuleInstance(), "IDB_NONE"), nullptr);
    plat::DrawContext paint = plat::BeginPaint(window);
    plat::DrawContext memory = plat::CreateMemoryContext(paint, back);
    plat::CopyPixels(paint, 0, 0, 300, 400, memory, 0, 0);
    plat::SelectFont(paint, font);
    plat::SetTransparentText(paint);
    plat::SetTextColour(paint, 0x0000FF);
    plat::DrawTextAt(paint, 40, 220, "T i m e A t t a c k", 19);
    plat::FillRectangle(paint, plat::Rect{10, 20, 40, 25}, 0x00FF8000);
    plat::DrawLine(paint, plat::Point{1, 2}, plat::Point{30, -4}, 0x000000FF);
    plat::EndPaint(window, paint);
    plat::FillRectangle(paint, plat::Rect{0, 0, 1, 1}, 0);  // after EndPaint: nothing drawn
    EXPECT_EQ(sim::Live().memoryContexts, 1);
    plat::DeleteMemoryContext(memory);
    plat::DeleteBitmap(back);
  };
  sim::TapKey('A');
  sim::Settle();
  EXPECT_EQ(sim::Transcript(sim::kPaint),
            (std::vector<std::string>{"load bitmap IDB_BACK", "paint main", "copy IDB_BACK 0,0 300x400 -> 0,0",
                                      "text 40,220 #FF0000 \"T i m e A t t a c k\"", "fill 10,20 30x5 #0080FF",
                                      "line 1,2 -> 30,-4 #FF0000", "delete bitmap IDB_BACK"}));
  // Four draw calls: copy, text, fill and line; the text, at index 1, carries the selected font
  // and the transparent mode.
  ASSERT_EQ(sim::DrawCalls().size(), 4u);
  EXPECT_EQ(sim::DrawCalls()[1].font, "Gothic 12");
  EXPECT_TRUE(sim::DrawCalls()[1].transparent);
  // Both live counts return to zero once the memory context and the bitmap are deleted.
  EXPECT_EQ(sim::Live().bitmaps, 0);
  EXPECT_EQ(sim::Live().memoryContexts, 0);
}

// Deleting the bitmap while a memory context holds it is refused and reported; the delete after
// the context goes succeeds, and the repeated bitmap and font deletes are reported, three failures
// in all.
TEST_F(DesktopTest, DeletingADrawingObjectTwiceIsReported) {
  std::vector<std::string> failures;
  sim::SetFailureHandler([&](const std::string& failure) { failures.push_back(failure); });
  plat::Bitmap icon = plat::LoadBitmapResource(sim::ModuleInstance(), "IDB_CAPCUR");
  plat::DrawContext memory = plat::CreateMemoryContext(nullptr, icon);
  plat::DeleteBitmap(icon);  // still held by the context: refused
  plat::DeleteMemoryContext(memory);
  plat::DeleteBitmap(icon);
  plat::DeleteBitmap(icon);
  plat::Font font = plat::MakeFont(12, 400, 128, 49, "Gothic");
  plat::DeleteFont(font);
  plat::DeleteFont(font);
  EXPECT_EQ(failures.size(), 3u);
}

}  // namespace
