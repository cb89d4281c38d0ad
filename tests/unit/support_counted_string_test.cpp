// The counted string: block header, Assign, Format and the shared Substring result.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/counted_string.h"

namespace {

// The 16 header bytes in front of the text.
std::string Header(const CountedString& s) {
  return std::string(s.Text() - CountedString::kHeaderSize, CountedString::kHeaderSize);
}

// The header must be the decimal size followed by zero bytes only.
std::string HeaderFor(int size) {
  std::string header = std::to_string(size);
  header.resize(CountedString::kHeaderSize, '\0');
  return header;
}

// True when the text area past the text holds only zero bytes: no trace of an older text.
bool RestIsZero(const CountedString& s) {
  const int capacity = s.BlockSize() - 17;
  const std::size_t length = std::strlen(s.Text());
  for (int i = static_cast<int>(length); i <= capacity; ++i) {
    if (s.Text()[i] != '\0') return false;
  }
  return true;
}

TEST(CountedString, DefaultIsEmptyWithA273ByteBlock) {
  CountedString s;
  EXPECT_STREQ(s.Text(), "");
  EXPECT_EQ(s.BlockSize(), 273);
  EXPECT_EQ(Header(s), HeaderFor(273));
  EXPECT_TRUE(RestIsZero(s));
}

TEST(CountedString, GrowsToExactlyCountPlus17AndNeverShrinks) {
  CountedString s;
  const std::string long_text(300, 'x');
  s.Assign(long_text.c_str(), -1);
  EXPECT_EQ(s.Text(), long_text);
  EXPECT_EQ(s.BlockSize(), 317);
  EXPECT_EQ(Header(s), HeaderFor(317));

  s.Assign("hello", -1);
  EXPECT_STREQ(s.Text(), "hello");
  EXPECT_EQ(s.BlockSize(), 317);
  EXPECT_TRUE(RestIsZero(s)) << "the longer text must leave no trace";

  // The block is sized by the count, not by the text.
  CountedString t;
  t.Assign("ab", 400);
  EXPECT_STREQ(t.Text(), "ab");
  EXPECT_EQ(t.BlockSize(), 417);
}

TEST(CountedString, AssignTakesCountBytesAndKeepsTextOnEmptyAll) {
  struct Case {
    const char* before;
    const char* text;
    int count;
    const char* after;
  };
  // clang-format off
  const Case cases[] = {
      {"", "abcdef", 3, "abc"},
      {"", "ab", 3, "ab"},
      {"", "abcdef", -1, "abcdef"},
      {"", "abcdef", -7, "abcdef"},  // any negative count means all of it
      {"old", "", -1, "old"},        // empty source with "all": the old text stays
      {"old", "", 0, ""},            // empty source with count 0 empties the string
      {"old", "abc", 0, ""},
      {"longer text", "xy", -1, "xy"},
  };
  // clang-format on
  for (const Case& c : cases) {
    CountedString s;
    s.Assign(c.before, -1);
    s.Assign(c.text, c.count);
    EXPECT_STREQ(s.Text(), c.after) << "before '" << c.before << "', text '" << c.text << "', count " << c.count;
    EXPECT_TRUE(RestIsZero(s));
  }
}

TEST(CountedString, AssignFromItsOwnTextMatchesAssignFromACopy) {
  struct Case {
    int offset;
    int count;
  };
  const Case cases[] = {{0, -1}, {2, -1}, {1, 3}, {5, 100}, {0, 0}, {9, -1}};
  const std::string original = "abcdefghij";
  for (const Case& c : cases) {
    CountedString self;
    self.Assign(original.c_str(), -1);
    self.Assign(self.Text() + c.offset, c.count);

    CountedString copy;
    copy.Assign(original.c_str(), -1);
    const std::string elsewhere = original.substr(static_cast<std::size_t>(c.offset));
    copy.Assign(elsewhere.c_str(), c.count);

    EXPECT_STREQ(self.Text(), copy.Text()) << "offset " << c.offset << ", count " << c.count;
    EXPECT_EQ(self.BlockSize(), copy.BlockSize());
  }
}

TEST(CountedString, SubstringCases) {
  struct Case {
    int start;
    int count;
    const char* piece;
  };
  // clang-format off
  const Case cases[] = {
      {1, 4, "bcde"},  {-2, 4, "ab"}, {1, 300, "bcdef"}, {6, 1, ""}, {2, -1, ""},
      {0, 6, "abcdef"}, {5, 1, "f"},  {-10, 4, ""},      {7, 3, ""}, {0, 0, ""},
  };
  // clang-format on
  CountedString source;
  source.Assign("abcdef", -1);
  for (const Case& c : cases) {
    const CountedString& piece = source.Substring(c.start, c.count);
    EXPECT_STREQ(piece.Text(), c.piece) << "start " << c.start << ", count " << c.count;
    EXPECT_TRUE(RestIsZero(piece));
  }
  EXPECT_STREQ(source.Text(), "abcdef") << "the source is never changed";
}

TEST(CountedString, SubstringResultIsOneSharedStringSizedByCount) {
  CountedString source;
  source.Assign("abcdef", -1);
  CountedString& first = source.Substring(1, 2);
  EXPECT_STREQ(first.Text(), "bc");
  CountedString& second = source.Substring(3, 300);
  EXPECT_EQ(&first, &second);
  EXPECT_STREQ(first.Text(), "def") << "the first result now holds the second call's text";
  EXPECT_GE(second.BlockSize(), 317) << "grown by the count, never shrunk";

  // A piece of the shared result itself.
  EXPECT_STREQ(second.Substring(1, 1).Text(), "e");
}

TEST(CountedString, FormatPrintsAndCutsAtTheCapacity) {
  CountedString s;
  s.Format("%s-%d", "word", 42);
  EXPECT_STREQ(s.Text(), "word-42");
  s.Format("%s", "x");
  EXPECT_STREQ(s.Text(), "x");
  EXPECT_TRUE(RestIsZero(s));

  const std::string too_long(400, 'y');
  s.Format("%s", too_long.c_str());
  EXPECT_EQ(std::string(s.Text()), std::string(256, 'y')) << "cut at the capacity, never past the block";
  EXPECT_EQ(s.BlockSize(), 273) << "Format never grows the block";

  CountedString own;
  own.Assign("abc", -1);
  own.Format("%s%s", own.Text(), own.Text());
  EXPECT_STREQ(own.Text(), "abcabc") << "its own text as a value is read intact";
}

}  // namespace
