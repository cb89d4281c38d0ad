// The History window's picture as laid out from a player's runs: the records over time and the
// best so far, the keyboard shaded by miss rate, the worst keys named; and how it fits its size.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "platform/posix/cp932.h"
#include "players/history_view.h"

namespace {

RunKeyCounts Counts(std::initializer_list<std::tuple<char, int, int>> keys) {
  RunKeyCounts counts{};
  for (const auto& [key, expected, missed] : keys) {
    counts.expected[CountedKeyIndex(key)] = expected;
    counts.missed[CountedKeyIndex(key)] = missed;
  }
  return counts;
}

// The texts of the picture, as UTF-8.
std::vector<std::string> Texts(const HistoryLayout& layout) {
  std::vector<std::string> texts;
  for (const PictureText& text : layout.texts) texts.push_back(Cp932ToUtf8(text.text));
  return texts;
}

bool HasText(const HistoryLayout& layout, const std::string& utf8) {
  const std::vector<std::string> texts = Texts(layout);
  return std::find(texts.begin(), texts.end(), utf8) != texts.end();
}

std::vector<int> Ys(const std::vector<plat::Point>& points) {
  std::vector<int> ys;
  for (const plat::Point& p : points) ys.push_back(p.y);
  return ys;
}

const KeyCap& Cap(const HistoryLayout& layout, char key) {
  return *std::find_if(layout.keys.begin(), layout.keys.end(), [&](const KeyCap& cap) { return cap.key == key; });
}

constexpr plat::Size kSize{600, 380};

TEST(HistoryPicture, RunsArePlottedOldestLeftSlowestAtTheTopWithTheBestSoFar) {
  const HistoryLayout layout = LayoutHistory(HistoryRuns{{300, 200, 250, 100}, {}}, kSize);
  const plat::Rect& chart = layout.chart;
  ASSERT_EQ(layout.records.size(), 4u);
  ASSERT_EQ(layout.best.size(), 4u);
  EXPECT_EQ(layout.records.front().x, chart.left);
  EXPECT_EQ(layout.records.back().x, chart.right - 1);
  for (std::size_t i = 1; i < 4; ++i) EXPECT_GT(layout.records[i].x, layout.records[i - 1].x);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(layout.best[i].x, layout.records[i].x);
  // From the slowest (300) at the top row to the fastest (100) at the bottom row.
  const int top = chart.top;
  const int span = chart.bottom - 1 - chart.top;
  EXPECT_EQ(Ys(layout.records), (std::vector<int>{top, top + span / 2, top + span / 4, top + span}));
  EXPECT_EQ(Ys(layout.best), (std::vector<int>{top, top + span / 2, top + span / 2, top + span}));
  EXPECT_TRUE(HasText(layout, "3.00"));  // the scale, in seconds
  EXPECT_TRUE(HasText(layout, "1.00"));
  EXPECT_TRUE(HasText(layout, "4回"));
}

TEST(HistoryPicture, AnEmptyOrOneRunHistoryDrawsSensibly) {
  const HistoryLayout empty = LayoutHistory(HistoryRuns{}, kSize);
  EXPECT_TRUE(empty.records.empty());
  EXPECT_TRUE(empty.best.empty());
  EXPECT_TRUE(HasText(empty, "まだ記録がありません"));
  EXPECT_TRUE(HasText(empty, "苦手なキー：なし"));
  EXPECT_EQ(empty.keys.size(), static_cast<std::size_t>(kCountedKeyCount));
  for (const KeyCap& cap : empty.keys) EXPECT_EQ(cap.fill, kUnusedKeyColour) << cap.key;

  // One run: a single point in the middle of the chart, records and best alike.
  const HistoryLayout one = LayoutHistory(HistoryRuns{{1234}, Counts({{'A', 3, 1}})}, kSize);
  ASSERT_EQ(one.records.size(), 1u);
  const plat::Rect& chart = one.chart;
  EXPECT_EQ(one.records[0].x, chart.left + (chart.right - chart.left - 1) / 2);
  EXPECT_EQ(one.records[0].y, chart.top + (chart.bottom - chart.top - 1) / 2);
  EXPECT_EQ(one.best.size(), 1u);
  const std::vector<std::string> texts = Texts(one);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "12.34"), 1) << "one record, named once";
  EXPECT_TRUE(HasText(one, "1回"));
  EXPECT_FALSE(HasText(one, "まだ記録がありません"));
  EXPECT_TRUE(HasText(one, "苦手なキー：なし")) << "A was expected too rarely to be named";
}

// More runs than the chart has columns: one point per column, each the mean of its runs, and
// the best so far at its last run; records far apart (and negative ones a damaged file may
// hold) stay inside the chart.
TEST(HistoryPicture, ManyRunsShareTheChartsColumns) {
  std::vector<std::int32_t> records;
  for (int i = 0; i < 10000; ++i) records.push_back(i % 2 == 0 ? 100 : 300);
  records[9999] = 50;
  const HistoryLayout layout = LayoutHistory(HistoryRuns{records, {}}, kSize);
  const plat::Rect& chart = layout.chart;
  const auto columns = static_cast<std::size_t>(chart.right - chart.left);
  ASSERT_EQ(layout.records.size(), columns);
  EXPECT_EQ(layout.records.back().x, chart.right - 1);
  // 100 and 300 alike: their mean, 200, is four fifths down from 300 to 50.
  const int span = chart.bottom - 1 - chart.top;
  EXPECT_EQ(layout.records[0].y, chart.top + 100 * span / 250);
  EXPECT_EQ(layout.best[0].y, chart.top + 200 * span / 250);
  EXPECT_EQ(layout.best.back().y, chart.bottom - 1);

  const HistoryLayout extremes = LayoutHistory(HistoryRuns{{2147483647, -2147483647 - 1, 0, 2147483647}, {}}, kSize);
  for (const auto* points : {&extremes.records, &extremes.best}) {
    for (const plat::Point& p : *points) {
      EXPECT_TRUE(chart.Contains(p)) << p.x << "," << p.y;
    }
  }
  EXPECT_TRUE(HasText(extremes, "-21474836.48"));
}

TEST(HistoryPicture, KeysAreShadedByTheirShareOfMisses) {
  const struct {
    std::int32_t expected, missed;
    plat::Colour shade;
  } cases[] = {
      {0, 0, kUnusedKeyColour},  // never expected
      {0, 5, kUnusedKeyColour},  // a damaged count: still no share
      {9, 9, kUnusedKeyColour},  // too few to tell, as for the worst keys
      {10, 0, 0x00FFFFFF},       // never missed: white
      {100, 10, 0x00AFAFFF},     // a tenth: 255 - 80 in green and blue
      {100, 25, 0x003737FF},     // a quarter: as red as it gets
      {100, 90, 0x003737FF},    {10, 2147483647, 0x003737FF},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyShade(c.expected, c.missed), c.shade) << c.expected << "/" << c.missed;
  }
  const HistoryLayout layout = LayoutHistory(HistoryRuns{{100}, Counts({{'Q', 100, 25}, {' ', 10, 0}})}, kSize);
  EXPECT_EQ(Cap(layout, 'Q').fill, KeyShade(100, 25));
  EXPECT_EQ(Cap(layout, ' ').fill, KeyShade(10, 0));
  EXPECT_EQ(Cap(layout, 'A').fill, kUnusedKeyColour);
}

TEST(HistoryPicture, TheWorstKeysAreNamedWithTheirShareOfMisses) {
  const struct {
    RunKeyCounts keys;
    const char* line;
  } cases[] = {
      {Counts({{'K', 40, 10}, {'Q', 12, 6}, {'-', 50, 5}, {'A', 100, 1}}), "苦手なキー： Q 50%  K 25%  - 10%"},
      {Counts({{' ', 20, 3}, {'Z', 9, 9}}), "苦手なキー： Space 15%"},  // Z: too few to tell
      {Counts({{'E', 500, 0}}), "苦手なキー：なし"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(HasText(LayoutHistory(HistoryRuns{{100}, c.keys}, kSize), c.line)) << c.line;
  }
}

// At the size of the window on each desktop, and smaller, the keys keep the keyboard's shape,
// never overlap, and stay inside the picture with the chart.
TEST(HistoryPicture, TheKeyboardKeepsItsShapeInsideThePicture) {
  for (const plat::Size size : {plat::Size{600, 380}, plat::Size{450, 285}, plat::Size{300, 200}}) {
    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
    const HistoryLayout layout = LayoutHistory(HistoryRuns{{100, 200}, {}}, size);
    const plat::Rect picture{0, 0, size.width, size.height};
    ASSERT_EQ(layout.keys.size(), static_cast<std::size_t>(kCountedKeyCount));
    for (const KeyCap& cap : layout.keys) {
      SCOPED_TRACE(cap.key);
      EXPECT_LT(cap.rect.left, cap.rect.right);
      EXPECT_LT(cap.rect.top, cap.rect.bottom);
      EXPECT_TRUE(picture.Contains({cap.rect.left, cap.rect.top}));
      EXPECT_TRUE(picture.Contains({cap.rect.right - 1, cap.rect.bottom - 1}));
      EXPECT_GE(cap.rect.top, layout.chart.bottom);
      for (const KeyCap& other : layout.keys) {
        if (&other == &cap) continue;
        const bool apart = cap.rect.right <= other.rect.left || other.rect.right <= cap.rect.left ||
                           cap.rect.bottom <= other.rect.top || other.rect.bottom <= cap.rect.top;
        EXPECT_TRUE(apart) << "overlaps " << other.key;
      }
    }
    // Rows as on a keyboard: 1 above Q above A above Z above the space bar, each a little right.
    EXPECT_LT(Cap(layout, '1').rect.top, Cap(layout, 'Q').rect.top);
    EXPECT_LT(Cap(layout, 'Q').rect.top, Cap(layout, 'A').rect.top);
    EXPECT_LT(Cap(layout, 'A').rect.top, Cap(layout, 'Z').rect.top);
    EXPECT_LT(Cap(layout, 'Z').rect.top, Cap(layout, ' ').rect.top);
    EXPECT_LT(Cap(layout, '1').rect.left, Cap(layout, 'Q').rect.left);
    EXPECT_LT(Cap(layout, 'A').rect.left, Cap(layout, 'Z').rect.left);
    EXPECT_TRUE(picture.Contains({layout.chart.right, layout.chart.bottom}));
    for (const PictureText& text : layout.texts) EXPECT_TRUE(picture.Contains(text.at)) << Cp932ToUtf8(text.text);
  }
}

}  // namespace
