// Tests of the X11 backend's text edge: code page 932 <-> UTF-8 with '?' for what has no form,
// cuts that never split a character, and the virtual-key codes of X keysyms.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "platform/x11/x11_state.h"
#include "support/shift_jis.h"

namespace {

struct Conversion {
  const char* name;
  std::string cp932;
  std::string utf8;
};

// Both ways, where the two sides correspond one to one.
TEST(X11Text, ConvertsBothWays) {
  const Conversion cases[] = {
      {"ascii", "Top Term", "Top Term"},
      {"kanji and kana", "\x93\xFA\x96{\x83^\x83" "C\x83v", "日本タイプ"},
      {"half-width katakana", "\xB7\xAC\xDD\xBE\xD9", "ｷｬﾝｾﾙ"},
      // NEC's circled digit: CP932 has it where plain Shift_JIS has not.
      {"NEC extension", "\x87\x40", "\xE2\x91\xA0"},
      {"backslash stays a backslash", "C:\\dat", "C:\\dat"},
      {"empty", "", ""},
  };
  for (const Conversion& c : cases) {
    EXPECT_EQ(x11::Cp932ToUtf8(c.cp932), c.utf8) << c.name;
    EXPECT_EQ(x11::Utf8ToCp932(c.utf8), c.cp932) << c.name;
  }
}

// What one side cannot hold becomes one '?' per character, and the text around it survives.
TEST(X11Text, ReplacesWhatHasNoForm) {
  EXPECT_EQ(x11::Utf8ToCp932("a\xF0\x9F\x98\x80" "b"), "a?b");                   // an emoji
  EXPECT_EQ(x11::Utf8ToCp932("\xF0\x9F\x98\x80\xF0\x9F\x98\x80"), "??");         // two in a row
  EXPECT_EQ(x11::Utf8ToCp932("x\xE3\x81"), "x?");                                // cut short
  EXPECT_EQ(x11::Utf8ToCp932("\xFF\xFEok"), "??ok");                             // not UTF-8 at all
  EXPECT_EQ(x11::Cp932ToUtf8("a\x82"), "a?");                                    // lead byte at the end
  EXPECT_EQ(x11::Cp932ToUtf8(std::string("\x85\x40z", 3)), "?z");               // an unassigned pair
}

TEST(X11Text, CutsWithoutSplittingACharacter) {
  const std::string text = "ab\x93\xFA\x96{";  // "ab日本": 6 bytes
  EXPECT_EQ(ShiftJisCutLength(text, 6), 6u);
  EXPECT_EQ(ShiftJisCutLength(text, 5), 4u);  // not through 本
  EXPECT_EQ(ShiftJisCutLength(text, 3), 2u);  // not through 日
  EXPECT_EQ(ShiftJisCutLength(text, 0), 0u);
  EXPECT_EQ(ShiftJisCutLength("a\x82", 5), 2u);  // a lone lead byte at the end counts as one
}

TEST(X11Text, KeysymsGiveWin32VirtualKeys) {
  const std::pair<unsigned long, int> cases[] = {
      {XK_a, 'A'},           {XK_z, 'Z'},          {XK_Q, 'Q'},           {XK_0, '0'},
      {XK_9, '9'},           {XK_minus, 189},      {XK_Return, 13},       {XK_KP_Enter, 13},
      {XK_Escape, 27},       {XK_space, 32},       {XK_Left, 37},         {XK_Down, 40},
      {XK_Shift_L, 16},      {XK_Shift_R, 16},     {XK_F1, 0x70},         {XK_comma, 0xBC},
      {XK_Tab, 9},           {XK_BackSpace, 8},    {XK_Multi_key, 0},
  };
  for (const auto& [keysym, vk] : cases) EXPECT_EQ(x11::VirtualKeyOf(keysym), vk) << keysym;
}

}  // namespace
