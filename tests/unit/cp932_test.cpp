// The code page 932 converter of the POSIX side: both ways, one '?' per character without a
// form, single characters refused, and texts shown for people to read.
#include <gtest/gtest.h>

#include "platform/posix/cp932.h"
#include "support/shift_jis.h"

namespace {

struct Conversion {
  const char* name;
  std::string cp932;
  std::string utf8;
};

// Both ways, where the two sides correspond one to one.
TEST(Cp932, ConvertsBothWays) {
  ASSERT_TRUE(HaveCp932Converter());
  const Conversion cases[] = {
      {"ascii", "Top Term", "Top Term"},
      // clang-format off
      {"kanji and kana", "\x93\xFA\x96{\x83^\x83" "C\x83v", "日本タイプ"},
      // clang-format on
      {"half-width katakana", "\xB7\xAC\xDD\xBE\xD9", "ｷｬﾝｾﾙ"},
      // NEC's circled digit: CP932 has it where plain Shift_JIS has not.
      {"NEC extension", "\x87\x40", "\xE2\x91\xA0"},
      {"backslash stays a backslash", "C:\\dat", "C:\\dat"},
      {"empty", "", ""},
  };
  for (const Conversion& c : cases) {
    EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.name;
    EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.name;
  }
}

// What one side cannot hold becomes one '?' per character, and the text around it survives.
TEST(Cp932, ReplacesWhatHasNoForm) {
  // clang-format off
  EXPECT_EQ(Utf8ToCp932("a\xF0\x9F\x98\x80" "b"), "a?b");            // an emoji
  EXPECT_EQ(Utf8ToCp932("\xF0\x9F\x98\x80\xF0\x9F\x98\x80"), "??");  // two in a row
  EXPECT_EQ(Utf8ToCp932("x\xE3\x81"), "x?");                         // cut short
  EXPECT_EQ(Utf8ToCp932("\xE3" "A"), "?A");                          // broken: the letter after it stays
  EXPECT_EQ(Utf8ToCp932("\xFF\xFEok"), "??ok");                      // not UTF-8 at all
  EXPECT_EQ(Cp932ToUtf8("a\x82"), "a?");                             // lead byte at the end
  EXPECT_EQ(Cp932ToUtf8(std::string("\x85\x40z", 3)), "?z");         // an unassigned pair
}

// One character at a time, as wordpack names the ones without a form: refused, nothing added.
TEST(Cp932, SingleCharactersWithoutAFormAreRefused) {
  std::string out = "x";
  EXPECT_TRUE(AppendUtf8CharAsCp932("確", out));
  EXPECT_TRUE(AppendCp932CharAsUtf8("\xB1", out));
  EXPECT_EQ(out, "x\x8A\x6D" "ｱ");
  EXPECT_FALSE(AppendUtf8CharAsCp932("\xF0\x9F\x98\x80", out));
  EXPECT_FALSE(AppendCp932CharAsUtf8("\x85\x40", out));
  EXPECT_FALSE(AppendCp932CharAsUtf8("\x82", out));
  EXPECT_FALSE(AppendCp932CharAsUtf8("", out));
  EXPECT_EQ(out, "x\x8A\x6D" "ｱ");
  // clang-format on
}

// For people to read: characters as UTF-8, control bytes and bytes of nothing as escapes; quotes
// escaped only where the text is shown inside quotes.
TEST(Cp932, ShownForPeopleToRead) {
  const struct {
    std::string bytes;
    std::string plain;
    std::string quoted;
    // clang-format off
  } cases[] = {
      {"\x82\xA0\x8A\x6D\x94\x46", "あ確認", "あ確認"},
      {"a\nb\t\"c\"\\\r", "a\\nb\\t\"c\"\\\\\\r", "a\\nb\\t\\\"c\\\"\\\\\\r"},
      {std::string("\x01\x7F", 2), "\\x01\\x7F", "\\x01\\x7F"},
      // clang-format off
      {"x\xFF" "y\x82", "x\\xFFy\\x82", "x\\xFFy\\x82"},  // a byte no character has, a lead byte at the end
      // clang-format on
      {"\x85\x40", "\\x85@", "\\x85@"},  // a pair with no character: its second byte read afresh
      {"\x82\x0A", "\\x82\\n", "\\x82\\n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(Cp932ForDisplay(c.bytes), c.plain);
    EXPECT_EQ(Cp932ForDisplay(c.bytes, /*escapeQuotes=*/true), c.quoted);
  }
}

TEST(Cp932, CutsWithoutSplittingACharacter) {
  const std::string text = "ab\x93\xFA\x96{";  // "ab日本": 6 bytes
  EXPECT_EQ(ShiftJisCutLength(text, 6), 6u);
  EXPECT_EQ(ShiftJisCutLength(text, 5), 4u);  // not through 本
  EXPECT_EQ(ShiftJisCutLength(text, 3), 2u);  // not through 日
  EXPECT_EQ(ShiftJisCutLength(text, 0), 0u);
  EXPECT_EQ(ShiftJisCutLength("a\x82", 5), 2u);  // a lone lead byte at the end counts as one
}

}  // namespace
