// The painted menu: the hover rules at the edges of both menu texts, one repaint per crossing,
// the player name, the font, and the capture icon missing from its square while it is dragged.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/menu.h"
#include "app_fixture.h"
#include "capture/capture.h"
#include "resources/bitmap_file.h"

namespace {

// Fixture whose helpers read back what the simulated desktop recorded: the draw calls of the
// latest paint, the colour of one menu text in that paint, and how many main-window paints the
// transcript holds.
class AppMenu : public AppTest {
 protected:
  // The draw calls of the last paint of the main window.
  static std::vector<sim::DrawCall> LastPaint() {
    // LastPaint walks backwards to the last copy of IDB_BACK and returns that call and every call
    // after it. If no such copy exists, the walk stops at the first call and the whole list comes
    // back.
    const std::vector<sim::DrawCall>& all = sim::DrawCalls();
    auto begin = all.end();
    // A paint begins with the background copied to (0, 0).
    while (begin != all.begin()) {
      --begin;
      if (begin->kind == sim::DrawCall::Kind::Copy && begin->bitmap == "IDB_BACK") break;
    }
    return std::vector<sim::DrawCall>(begin, all.end());
  }
  // The colour a text was drawn in by the last paint (its shadows left out); "" when not drawn.
  static std::string ColourOf(const std::string& text) {
    for (const sim::DrawCall& call : LastPaint()) {
      if (call.kind == sim::DrawCall::Kind::Text && call.text == text && call.colour != kShadowColour) {
        return call.colour == kHoverColour ? "red" : call.colour == kTextColour ? "white" : "other";
      }
    }
    return "";
  }
  // Counts the "paint main" lines recorded since the transcript was last cleared, so callers clear
  // it first.
  static int Paints() {
    const std::vector<std::string> lines = sim::Transcript(sim::kPaint);
    return static_cast<int>(std::count(lines.begin(), lines.end(), "paint main"));
  }
};

// Checks that the rectangles are half-open, as the cases show. Time Attack covers x 40..159 and y
// 220..231, so (159, 231) hovers but (160, 220) and (40, 232) do not. Result covers x 40..119 and
// y 250..261, so (119, 261) hovers and (120, 261) does not. (130, 255) is at Result's height but
// past its right edge.
TEST_F(AppMenu, HoverFollowsBothRectanglesWithTheirRightAndBottomEdgesOutside) {
  struct Case {
    int x, y;
    std::int8_t item;
  };
  // clang-format off
  const Case cases[] = {
      {40, 220, kHoverTimeAttack}, {159, 231, kHoverTimeAttack}, {100, 225, kHoverTimeAttack},
      {160, 220, kHoverNone},      {40, 232, kHoverNone},        {39, 220, kHoverNone},
      {40, 219, kHoverNone},       {40, 250, kHoverResult},      {119, 261, kHoverResult},
      {120, 261, kHoverNone},      {119, 262, kHoverNone},       {40, 249, kHoverNone},
      {130, 255, kHoverNone},      {-5, 225, kHoverNone},        {0, 0, kHoverNone},
  };
  // clang-format on
  Open();
  EXPECT_EQ(ColourOf(kTimeAttackText), "white") << "at start-up the pointer is at (0, 0)";
  EXPECT_EQ(ColourOf(kResultText), "white");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    MoveTo(c.x, c.y);
    EXPECT_EQ(Menu.HoverItem, c.item);
    // Forces a paint after every move, even one that crossed nothing, so ColourOf reads a paint
    // made after this move and not an older one.
    plat::InvalidateWindow(sim::MainWindow());
    sim::Settle();
    EXPECT_EQ(ColourOf(kTimeAttackText), c.item == kHoverTimeAttack ? "red" : "white");
    EXPECT_EQ(ColourOf(kResultText), c.item == kHoverResult ? "red" : "white");
  }
}

// Each path starts from (0, 0) on a freshly opened window. A paint is expected only when the
// hovered item changes. Entering and then leaving Time Attack gives 2 paints, and so does jumping
// straight from one text to the other. Points just past the edges, such as (161, 220) and (40,
// 233), give none.
TEST_F(AppMenu, OneRepaintPerCrossingAndNoneWithinATextOrTheBackground) {
  struct Case {
    const char* name;
    std::vector<plat::Point> path;  // client points, from (0, 0)
    int paints;
  };
  const Case cases[] = {
      {"about the background", {{10, 10}, {200, 300}, {299, 399}, {161, 220}, {40, 233}}, 0},
      {"into Time Attack and about in it", {{40, 220}, {159, 231}, {100, 225}, {41, 221}}, 1},
      {"into Result and about in it", {{119, 261}, {40, 250}, {80, 255}}, 1},
      {"into Time Attack and out again", {{100, 225}, {100, 240}}, 2},
      {"from one text straight to the other", {{100, 225}, {100, 255}}, 2},
      // The window sees no move outside it, so the pointer is still on the text when it comes back.
      {"out of the window and back onto the same text", {{100, 225}, {400, 225}, {100, 226}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset, ResetProgramState and Open give every path a new program, and ClearTranscript then
    // drops the start-up paints so that Paints counts only what the moves caused.
    sim::Reset();
    ResetProgramState();
    Open();
    sim::ClearTranscript();
    for (const plat::Point p : c.path) MoveTo(p.x, p.y);
    EXPECT_EQ(Paints(), c.paints);
  }
}

// Pins one paint call by call. The picture is drawn first, at 300 by 400. The name and each text
// are drawn as two shadows, one pixel down and one pixel right, before the text itself. The two
// capture icons come last, at 32 by 32.
TEST_F(AppMenu, DrawsThePictureTheNameAndTheTextsWithTheirShadowsInTheMenuFont) {
  MakePlayer();
  Open();
  const std::string font = std::string(kMenuFontFace) + " 12";
  struct Expected {
    sim::DrawCall::Kind kind;
    int x, y;
    std::string what;  // bitmap or text
    plat::Colour colour;
  };
  const Expected expected[] = {
      {sim::DrawCall::Kind::Copy, 0, 0, "IDB_BACK", 0},
      {sim::DrawCall::Kind::Text, 40, 35, "taro", kShadowColour},
      {sim::DrawCall::Kind::Text, 41, 34, "taro", kShadowColour},
      {sim::DrawCall::Kind::Text, 40, 34, "taro", kTextColour},
      {sim::DrawCall::Kind::Text, 40, 221, kTimeAttackText, kShadowColour},
      {sim::DrawCall::Kind::Text, 41, 220, kTimeAttackText, kShadowColour},
      {sim::DrawCall::Kind::Text, 40, 220, kTimeAttackText, kTextColour},
      {sim::DrawCall::Kind::Text, 40, 251, kResultText, kShadowColour},
      {sim::DrawCall::Kind::Text, 41, 250, kResultText, kShadowColour},
      {sim::DrawCall::Kind::Text, 40, 250, kResultText, kTextColour},
      {sim::DrawCall::Kind::Copy, 46, 86, "IDB_CAPCUR", 0},
      {sim::DrawCall::Kind::Copy, 109, 86, "IDB_CAPCUR", 0},
  };
  const std::vector<sim::DrawCall> paint = LastPaint();
  // ASSERT rather than EXPECT, so the indexed loop below never reads past either array.
  ASSERT_EQ(paint.size(), std::size(expected));
  for (std::size_t i = 0; i < paint.size(); ++i) {
    SCOPED_TRACE(i);
    const sim::DrawCall& call = paint[i];
    EXPECT_EQ(call.kind, expected[i].kind);
    EXPECT_EQ(call.window, sim::MainWindow());
    EXPECT_EQ(call.x, expected[i].x);
    EXPECT_EQ(call.y, expected[i].y);
    if (call.kind == sim::DrawCall::Kind::Copy) {
      EXPECT_EQ(call.bitmap, expected[i].what);
      EXPECT_EQ(call.width, expected[i].what == "IDB_BACK" ? 300 : 32);
      EXPECT_EQ(call.height, expected[i].what == "IDB_BACK" ? 400 : 32);
    } else {
      EXPECT_EQ(call.text, expected[i].what);
      EXPECT_EQ(call.colour, expected[i].colour);
      EXPECT_TRUE(call.transparent);
      EXPECT_EQ(call.font, font);
    }
  }
  // Later paints reuse the bitmaps loaded by the first one.
  const std::vector<std::string> lines = sim::Transcript(sim::kPaint);
  // The transcript covers every paint since Open, so a count of one shows that the later paints
  // loaded neither bitmap again.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "load bitmap IDB_BACK"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "load bitmap IDB_CAPCUR"), 1);
}

// The face takes 13 bytes: the two full-width letters take 2 bytes each, the space 1, and the four
// kana 2 each, so 4 + 1 + 8 = 13.
TEST_F(AppMenu, TheFontFaceIsMsGothicInCodePage932) {
  EXPECT_EQ(std::string(kMenuFontFace), Utf8ToCp932("ＭＳ ゴシック"));
  EXPECT_EQ(std::string(kMenuFontFace).size(), 13u);
}

TEST_F(AppMenu, NoNameIsDrawnWhenNoPlayerIsSelected) {
  struct Case {
    const char* name;
    std::int32_t selected;
  };
  for (const Case c :
       {Case{"no player selected", -1}, Case{"an empty slot selected", 3}, Case{"a slot outside the roster", 12}}) {
    SCOPED_TRACE(c.name);
    sim::Reset();
    ResetProgramState();
    MakeDat();
    // The roster is written before Open, so the program reads it at start. Only slot 0 holds a
    // name, and the selected index is varied: -1, empty slot 3, and 12, which lies outside the
    // roster.
    Bytes file = EmptyRosterFile();
    PutText(file, RosterNameOffset(0), "taro");
    PutInt32(file, kRosterSelectedOffset, c.selected);
    WriteBytes("dat/apname.dat", file);
    Open();
    for (const sim::DrawCall& call : LastPaint()) EXPECT_NE(call.text, "taro");
  }
}

// A press at x 60 falls on the top icon (46..77) and one at x 120 on the bottom icon (109..140).
// While either is dragged, only the other icon is drawn.
TEST_F(AppMenu, TheDraggedIconIsMissingFromItsSquareAndTheCaptureCursorShowsEverywhere) {
  struct Case {
    const char* name;
    plat::Point pressAt;
    plat::Point iconLeft;  // where the other icon is still drawn
  };
  for (const Case c :
       {Case{"TopWindow icon", {60, 100}, kBottomIconAt}, Case{"BottomWindow icon", {120, 100}, kTopIconAt}}) {
    SCOPED_TRACE(c.name);
    sim::Reset();
    ResetProgramState();
    Open();
    sim::MovePointer(OnMain(c.pressAt.x, c.pressAt.y));
    sim::PressButton();
    sim::Settle();
    // Clearing after the press leaves only what the move outside the window caused, which must be
    // the capture cursor alone.
    sim::ClearTranscript();
    sim::MovePointer({800, 600});  // outside the main window: the pointer is captured
    sim::Settle();
    EXPECT_EQ(sim::Transcript(sim::kPointer), std::vector<std::string>{"cursor capture"});
    std::vector<plat::Point> icons;
    for (const sim::DrawCall& call : LastPaint()) {
      if (call.bitmap == "IDB_CAPCUR") icons.push_back({call.x, call.y});
    }
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].x, c.iconLeft.x);
    EXPECT_EQ(icons[0].y, c.iconLeft.y);

    // Released over nothing: told so, and the icon is back in its square.
    sim::AnswerBox(plat::kIdOk);
    sim::ReleaseButton();
    sim::Settle();
    int drawn = 0;
    for (const sim::DrawCall& call : LastPaint()) drawn += call.bitmap == "IDB_CAPCUR" ? 1 : 0;
    EXPECT_EQ(drawn, 2);
    // Once the drag has ended, a move over the menu shows the arrow cursor again.
    MoveTo(10, 10);
    EXPECT_EQ(sim::Transcript(sim::kPointer).back(), "cursor arrow");
  }
}

// Without IDB_BACK, LastPaint has no marker to find, so the count runs over every draw call. 6 is
// two paints times three draws of the text: two shadows and the text itself.
TEST_F(AppMenu, AMissingBitmapLeavesItsPartUndrawnAndPaintingGoesOn) {
  sim::RemoveBitmapResource("IDB_BACK");
  Open();
  int texts = 0;
  for (const sim::DrawCall& call : sim::DrawCalls()) texts += call.text == kTimeAttackText ? 1 : 0;
  EXPECT_EQ(texts, 6) << "both paints drew the menu texts";
  // Closing still frees every bitmap and memory context, even though one bitmap load failed.
  Tap(plat::kVkEscape);
  EXPECT_EQ(sim::Live().bitmaps, 0);
  EXPECT_EQ(sim::Live().memoryContexts, 0);
}

// Decodes each resource file from the source tree and compares its size with the bitmap that the
// desktop loads under the matching name.
TEST_F(AppMenu, TheDesktopsBitmapsHaveTheSizesOfTheResourceFiles) {
  for (const char* name : {"IDB_BACK", "IDB_CAPCUR"}) {
    SCOPED_TRACE(name);
    const std::string file = std::string(name) == "IDB_BACK" ? "back.bmp" : "capcur.bmp";
    const Bytes bytes = ReadBytes(std::string(BRIMET_SOURCE_DIR) + "/resources/" + file);
    DecodedImage image;
    ASSERT_TRUE(DecodeBitmapFile(bytes.data(), bytes.size(), image));
    plat::Bitmap bitmap = plat::LoadBitmapResource(sim::ModuleInstance(), name);
    const plat::Size size = plat::GetBitmapSize(bitmap);
    EXPECT_EQ(size.width, image.width);
    EXPECT_EQ(size.height, image.height);
    // Deleted so the bitmap loaded here adds nothing to the live counts.
    plat::DeleteBitmap(bitmap);
  }
}

}  // namespace
