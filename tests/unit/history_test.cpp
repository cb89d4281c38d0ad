// A player's history: its lines written and read back, a line cut off by a crash, damaged lines,
// and the weakest keys chosen from its counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "game/key_counts.h"
#include "players/history.h"

namespace {

// Each key column gets its own values from i * 3 and i % 4. For example, A gets 0 and 0, B gets 3
// and 1, and C gets 6 and 2; the prefix check below depends on exactly these numbers.
HistoryEntry SampleEntry(std::int32_t record) {
  HistoryEntry entry{};
  entry.when = plat::LocalTime{plat::LocalDate{2026, 12, 13}, 1, 23, 45};
  entry.record = record;
  entry.speed = 424;
  entry.misses = 3;
  entry.spelling = SpellingMode::kRomaji;
  entry.words = 0x1f2e3d4c5b6a7980ull;
  for (int i = 0; i < kCountedKeyCount; ++i) {
    entry.keys.expected[i] = i * 3;
    entry.keys.missed[i] = i % 4;
  }
  return entry;
}

std::string Line(const HistoryEntry& entry) {
  char line[kHistoryLineRoom];
  // The buffer holds kHistoryLineRoom characters, and only the `length` characters that
  // FormatHistoryLine reports are kept, so the string ends at the line feed it wrote.
  const int length = FormatHistoryLine(entry, line, sizeof line);
  return std::string(line, static_cast<std::size_t>(length));
}

std::vector<HistoryEntry> ReadAll(const std::string& text) {
  std::vector<HistoryEntry> entries;
  // Each accepted line reaches the callback once, so the size of the result shows how many lines
  // were read as entries. A rejected line simply leaves no element.
  ReadHistoryText(text.data(), text.size(), [&](const HistoryEntry& entry) { entries.push_back(entry); });
  return entries;
}

bool SameEntry(const HistoryEntry& a, const HistoryEntry& b) {
  // Compares every field one by one, including both key count tables in full, so a single count
  // that was read back wrongly fails the round trip.
  return a.when.date.year == b.when.date.year && a.when.date.month == b.when.date.month &&
         a.when.date.day == b.when.date.day && a.when.hour == b.when.hour && a.when.minute == b.when.minute &&
         a.when.second == b.when.second && a.record == b.record && a.speed == b.speed && a.misses == b.misses &&
         a.spelling == b.spelling && a.words == b.words &&
         std::equal(std::begin(a.keys.expected), std::end(a.keys.expected), std::begin(b.keys.expected)) &&
         std::equal(std::begin(a.keys.missed), std::end(a.keys.missed), std::begin(b.keys.missed));
}

TEST(HistoryFile, LinesReadBackAsWritten) {
  // Pushes fields to their limits so that no digit is cut when formatting: the largest int32
  // record and count, and a words value with all 64 bits set.
  HistoryEntry strict = SampleEntry(2147483647);
  strict.spelling = SpellingMode::kStrict;
  strict.words = 0xffffffffffffffffull;
  strict.keys.expected[0] = 2147483647;
  HistoryEntry empty{};
  empty.when = plat::LocalTime{plat::LocalDate{1999, 1, 2}, 0, 0, 0};
  const HistoryEntry cases[] = {SampleEntry(1414), strict, empty};
  for (const HistoryEntry& entry : cases) {
    const std::string line = Line(entry);
    SCOPED_TRACE(line);
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\n');
    HistoryEntry read{};
    // Passes the length without the final line feed, because ParseHistoryLine is given the line's
    // text alone.
    ASSERT_TRUE(ParseHistoryLine(line.data(), line.size() - 1, read));
    EXPECT_TRUE(SameEntry(read, entry));
  }
  // rfind(..., 0) == 0 checks the prefix: a zero-padded time, the spelling by name, words in
  // lower-case hex, then the A, B and C counts from SampleEntry.
  EXPECT_EQ(Line(SampleEntry(1414)).rfind("2026-12-13,01:23:45,1414,424,3,romaji,1f2e3d4c5b6a7980,0,0,3,1,6,2,", 0),
            0u);
}

TEST(HistoryFile, TheHeaderNamesEveryColumnAndIsNoEntry) {
  const std::string header = HistoryHeader();
  EXPECT_EQ(header.rfind("date,time,record,speed,misses,spelling,words,A expected,A missed,B expected,", 0), 0u);
  EXPECT_NE(header.find(",blank expected,blank missed,- expected,- missed,check"), std::string::npos);
  // The number of columns is the number of commas plus one, so the header must name exactly as
  // many columns as a written line holds.
  const auto columns = [](const std::string& text) { return std::count(text.begin(), text.end(), ',') + 1; };
  EXPECT_EQ(columns(header), columns(Line(SampleEntry(1)))) << "one name per column";
  EXPECT_TRUE(ReadAll(header + "\n").empty());
}

TEST(HistoryFile, ALineCutOffByACrashIsPassedOverAndNeverSpreads) {
  const std::string first = Line(SampleEntry(1000));
  const std::string second = Line(SampleEntry(2000));
  const std::string third = Line(SampleEntry(3000));
  // Cut 0 leaves no trace of the second line, and the largest cut loses only its line feed.
  for (std::size_t cut = 0; cut < second.size(); ++cut) {
    SCOPED_TRACE(cut);
    const std::string torn = std::string(HistoryHeader()) + "\n" + first + second.substr(0, cut);
    std::vector<HistoryEntry> read = ReadAll(torn);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].record, 1000);
    // The next append begins a line of its own: the cut line stays damaged (or, cut just before
    // its line feed, whole), and the run after it reads as itself.
    read = ReadAll(torn + "\n" + third);
    // With cut == size - 1, the appended "\n" restores the lost line feed, so the second line
    // reads whole and all three entries come back. Any shorter cut fails its check, leaving only
    // the first and third.
    ASSERT_EQ(read.size(), cut + 1 == second.size() ? 3u : 2u);
    EXPECT_EQ(read.back().record, 3000);
  }
}

TEST(HistoryFile, DamagedLinesAreNoEntries) {
  const std::string line = Line(SampleEntry(1414));
  std::string digit = line;
  // The check column is not changed, so a single changed digit must be enough to reject the line.
  digit[digit.find("1414")] = '2';  // a record changed: the check no longer matches
  std::string columns = line;
  columns.insert(columns.find(",romaji"), ",7");
  // substr(1) drops the first digit of the year, so even a line shortened at its start is refused.
  const std::string cases[] = {digit, columns, "\n", "garbage\n", "2026-12-13\n", line.substr(1)};
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(ReadAll(text).empty());
  }
  std::string crlf = line;
  // Puts "\r" just before the final "\n".
  crlf.insert(crlf.size() - 1, "\r");
  EXPECT_EQ(ReadAll(crlf).size(), 1u) << "a spreadsheet that saves CR LF still reads";
}

TEST(WeakKeys, TheHighestShareOfMissesAmongKeysTypedOften) {
  struct Case {
    std::vector<std::tuple<char, int, int>> counts;  // key, expected, missed
    const char* weakest;
    // clang-format off
  } cases[] = {
      {{}, ""},
      {{{'A', 100, 0}, {'B', 50, 0}}, ""},                                // no misses
      {{{'A', 9, 9}, {'B', 10, 1}}, "B"},                                 // A too rarely typed
      {{{'A', 100, 10}, {'B', 10, 2}, {'C', 20, 2}, {'D', 40, 1}}, "BAC"},  // 20 %, 10 % (more misses), 10 %
      {{{'-', 10, 5}, {' ', 10, 5}, {'0', 10, 5}, {'Z', 10, 6}}, "Z0 "},  // equal shares keep the table's order
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weakest);
    // CountedKeyIndex gives each character its column in the expected and missed tables.
    RunKeyCounts total{};
    for (const auto& [key, expected, missed] : c.counts) {
      total.expected[CountedKeyIndex(key)] = expected;
      total.missed[CountedKeyIndex(key)] = missed;
    }
    // ChooseWeakKeys writes at most three keys and a terminating null. This is why D, at 1 in 40,
    // never appears in "BAC".
    char keys[4];
    ChooseWeakKeys(total, keys);
    EXPECT_STREQ(keys, c.weakest);
  }
  RunKeyCounts sum{};
  RunKeyCounts run{};
  run.expected[0] = 2147483600;
  AddKeyCounts(sum, run);
  // The second add would reach 4294967200, which is past the int32 limit, so the sum has to stop
  // at 2147483647 rather than wrap.
  AddKeyCounts(sum, run);
  EXPECT_EQ(sum.expected[0], 2147483647) << "totals stop at the largest count";
}

}  // namespace
