// The typing target: which pairs a draw hands out, key matching, and the title indents.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/typing_target.h"
#include "support/random.h"
#include "words/word_library.h"
#include "words_test_folder.h"

namespace {

void LoadOneFile(const std::string& bytes) {
  TestWordFolder folder;
  folder.Add("words.txt", bytes);
  LoadFresh(folder);
}

// How often each display line comes up in `draws` draws.
std::map<int, int> DrawCounts(int draws) {
  TypingTarget target;
  std::map<int, int> counts;
  for (int i = 0; i < draws; ++i) ++counts[DrawWord(target)];
  return counts;
}

TEST(DrawWord, FourLinesGiveTwoPairsEvenly) {
  LoadOneFile("D0\nK0\nD1\nK1\nD2\nK2");  // lines 4 and 5 stored, not counted
  ASSERT_EQ(Words.WordLineCount, 5);
  Words.WordLineCount = 4;
  SeedRandom(7);
  const std::map<int, int> counts = DrawCounts(4000);
  EXPECT_EQ(counts.size(), 2u) << "line 4 is never used";
  EXPECT_NEAR(counts.at(0), 2000, 150);
  EXPECT_NEAR(counts.at(2), 2000, 150);
}

TEST(DrawWord, ThreeLinesWithAnOpenFourthFavourTheFirstPair) {
  LoadOneFile("D0\nK0\nD1\nK1");
  ASSERT_EQ(Words.WordLineCount, 3);
  SeedRandom(11);
  const std::map<int, int> counts = DrawCounts(6000);
  EXPECT_NEAR(counts.at(0), 4000, 200) << "two thirds";
  EXPECT_NEAR(counts.at(2), 2000, 200) << "one third";
}

// Eleven counted lines and an open twelfth: RandomRange(0, 10) after SeedRandom(1) gives
// 6, 6, 9, 7, 0, so the display lines drawn are 6, 6, 8, 6, 0.
const char kElevenLines[] = "D0\nK-ZERO\nD2\nKTWO\nD4\nKFOUR\nD6\nKSIX\nD8\nKEIGHT\nD10\nKTEN";

TEST(DrawWord, FollowsTheGeneratorAndFillsTheTarget) {
  LoadOneFile(kElevenLines);
  ASSERT_EQ(Words.WordLineCount, 11);
  SeedRandom(1);
  TypingTarget target;
  target.typed = 3;
  std::vector<int> drawn;
  for (int i = 0; i < 5; ++i) drawn.push_back(DrawWord(target));
  EXPECT_EQ(drawn, (std::vector<int>{6, 6, 8, 6, 0}));
  EXPECT_STREQ(target.display.Text(), "D0");
  EXPECT_STREQ(target.keys.Text(), "K-ZERO");
  EXPECT_EQ(target.keyCount, 6);
  EXPECT_EQ(target.typed, 3) << "typed is the caller's";

  int draws = 0;
  while (DrawWord(target) != 10 && ++draws < 200) {
  }
  EXPECT_STREQ(target.display.Text(), "D10");
  EXPECT_STREQ(target.keys.Text(), "KTEN") << "the open line at index 11 is the last pair's key line";
}

TEST(DrawWord, DrawsAgainPastPairsNoKeyCanType) {
  std::string lines = kElevenLines;
  lines.replace(lines.find("KSIX"), 4, "ksix");
  LoadOneFile(lines);
  SeedRandom(1);
  TypingTarget target;
  EXPECT_EQ(DrawWord(target), 8) << "6 and 6 are drawn again, then 9 gives 8";
  EXPECT_EQ(DrawWord(target), 0) << "7 gives 6, drawn again; then 0";
}

TEST(DrawWord, ReturnsOnATableWithoutPlayablePairs) {
  LoadOneFile("D0\nkey\nD1\nkey\n");
  ASSERT_FALSE(HasPlayablePair());
  SeedRandom(1);
  TypingTarget target;
  EXPECT_EQ(DrawWord(target), 2) << "the first draw stands: 3796174982 mod 4 is 2";
  EXPECT_STREQ(target.keys.Text(), "key");
}

TEST(DrawWord, EmptyTableLeavesTheTargetAsItWas) {
  LoadOneFile("D0\nKEY\n");
  TypingTarget target;
  DrawWord(target);
  ResetWordLibrary();
  EXPECT_EQ(DrawWord(target), 0);
  EXPECT_STREQ(target.display.Text(), "D0") << "an empty line leaves its field unchanged";
  EXPECT_STREQ(target.keys.Text(), "KEY");
  EXPECT_EQ(target.keyCount, 3);
}

TEST(DrawWord, PracticeFavoursWordsWithTheWeakKeys) {
  // One pair in five holds a Q: drawn about a fifth of the time, and nearly always (1 - 0.8^8)
  // while Q is a practice key. The same generator, so the same seed gives the same first draw.
  LoadOneFile("D0\nKA\nD1\nKI\nD2\nKU\nD3\nKE\nD4\nQO\n");
  auto share = [](int draws) {
    TypingTarget target;
    int q = 0;
    for (int i = 0; i < draws; ++i) q += DrawWord(target) == 8 ? 1 : 0;
    return static_cast<double>(q) / draws;
  };
  SeedRandom(3);
  EXPECT_NEAR(share(4000), 0.2, 0.03);
  Practice = PracticeState{true, {'Q', '\0'}};
  SeedRandom(3);
  EXPECT_NEAR(share(4000), 1 - 0.16777216, 0.03);  // 1 - 0.8^8
  Practice = PracticeState{true, {}};
  SeedRandom(3);
  EXPECT_NEAR(share(4000), 0.2, 0.03) << "no weak keys yet: the draw as always";
  Practice = PracticeState{};
}

TypingTarget& TargetWithKeys(TypingTarget& target, const char* keys) {
  SetTargetKeys(target, keys);
  target.typed = 0;
  return target;
}

TEST(MatchKey, TypesAWordToItsEnd) {
  TypingTarget target;
  TargetWithKeys(target, "NIHON");
  EXPECT_EQ(MatchKey(target, 'H'), 0) << "H is not the next key";
  EXPECT_STREQ(target.keys.Text(), "NIHON");
  EXPECT_EQ(target.typed, 0);

  const std::vector<std::string> left = {"IHON", "HON", "ON", "N", "N"};
  const int keys[] = {78, 73, 72, 79, 78};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(MatchKey(target, keys[i]), 1);
    EXPECT_EQ(target.typed, i + 1);
    EXPECT_EQ(target.keys.Text(), left[static_cast<std::size_t>(i)]);
  }
  EXPECT_TRUE(WordComplete(target)) << "the last key stays in the text";
  EXPECT_EQ(MatchKey(target, 'N'), 0) << "no key types past the end of a word";
  EXPECT_EQ(target.typed, 5);
}

TEST(MatchKey, HitsAndMisses) {
  struct Case {
    const char* keys;
    int key;
    int hit;
  };
  // clang-format off
  const Case cases[] = {
      {"-A", 189, 1},        // the minus key
      {"-A", 45, 1},         // the byte itself
      {"A", 0, 0},           // no key
      {"", 0, 0},            // no key, no word
      {"a", 'A', 0},         // a lower-case byte is another key's code
      {"a", 97, 1},          // ... which that key does type
      {"\x93\xfa", 0x93, 0},  // a byte of 128 or more never equals a key code
      {" X", 32, 1},         // the space bar
  };
  // clang-format on
  for (const Case& c : cases) {
    TypingTarget target;
    TargetWithKeys(target, c.keys);
    EXPECT_EQ(MatchKey(target, c.key), c.hit) << '"' << c.keys << "\" key " << c.key;
    EXPECT_EQ(target.typed, c.hit);
  }
}

TEST(TitleIndent, BlanksFromTheCounts) {
  // Counts outside 0..31 never come from the arrow keys; they must still stay inside the texts.
  const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {2, 2}, {17, 17}, {31, 31}, {-3, 1}, {90, 31}};
  for (const auto& [count, blanks] : cases) {
    Indent.topCount = static_cast<std::int8_t>(count);
    Indent.bottomCount = static_cast<std::int8_t>(count);
    BuildTitleIndents();
    const std::string expected(static_cast<std::size_t>(blanks), ' ');
    EXPECT_EQ(std::string(Indent.topIndent), expected) << "count " << count;
    EXPECT_EQ(std::string(Indent.bottomIndent), expected) << "count " << count;
  }
  Indent.topCount = 3;
  Indent.bottomCount = 0;
  BuildTitleIndents();
  EXPECT_STREQ(Indent.topIndent, "   ") << "each text follows its own count";
  EXPECT_STREQ(Indent.bottomIndent, " ");
  Indent = TitleIndent{};
}

}  // namespace
