// The History window's picture, and the "Finish" dialog's comparison with earlier runs.
#include "players/history_view.h"

#include <algorithm>
#include <cstdio>

#include "players/history.h"

namespace {

// Texts in code page 932.
constexpr char kChartCaption[] = "\x8B\x4C\x98\x5E\x82\xCC\x90\x84\x88\xDA";  // 記録の推移
constexpr char kRecordName[] = "\x8B\x4C\x98\x5E";                            // 記録
constexpr char kBestName[] = "\x8D\xC5\x8D\x82";                              // 最高
constexpr char kRunsUnit[] = "\x89\xF1";                                      // 回
constexpr char kNoRuns[] =
    "\x82\xDC\x82\xBE\x8B\x4C\x98\x5E\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1";  // まだ記録がありません
constexpr char kKeysCaption[] = "\x83\x4C\x81\x5B\x95\xCA\x82\xCC\x83\x7E\x83\x58\x97\xA6";  // キー別のミス率
constexpr char kWeakKeys[] = "\x8B\xEA\x8E\xE8\x82\xC8\x83\x4C\x81\x5B\x81\x46";             // 苦手なキー：
constexpr char kNone[] = "\x82\xC8\x82\xB5";                                                 // なし
constexpr char kPrevious[] = "\x91\x4F\x89\xF1";                                             // 前回
constexpr char kNewBest[] = "\x90\x56\x8B\x4C\x98\x5E";                                      // 新記録
constexpr char kFirstRecord[] = "\x82\xCD\x82\xB6\x82\xDF\x82\xC4\x82\xCC\x8B\x4C\x98\x5E";  // はじめての記録
constexpr char kPlusMinus[] = "\x81\x7D";                                                    // ±

constexpr plat::Colour kFrameColour = 0x00A0A0A0;

// The picture's texts are drawn in a 12-pixel gothic face: 6 pixels a byte across.
constexpr int kTextHeight = 12;
constexpr int kByteWidth = 6;
constexpr int kMargin = 8;
constexpr int kScaleWidth = 44;  // room left of the chart for "12345.67"

// The keyboard's rows, and each row's indent in quarters of a key.
constexpr const char* kKeyRows[] = {"1234567890-", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
constexpr int kRowIndents[] = {0, 2, 3, 5};
constexpr int kKeysAcross = 12;
constexpr int kKeyRowCount = 5;  // the four rows and the space bar

int TextWidth(const std::string& text) { return static_cast<int>(text.size()) * kByteWidth; }

// A key as the picture names it.
std::string KeyLabel(char key) { return key == ' ' ? std::string("Space") : std::string(1, key); }

// Hundredths of a second as seconds: "12.34", "-0.05".
std::string Seconds(long long hundredths) {
  char text[32];
  const long long magnitude = hundredths < 0 ? -hundredths : hundredths;
  std::snprintf(text, sizeof text, "%s%lld.%02lld", hundredths < 0 ? "-" : "", magnitude / 100, magnitude % 100);
  return text;
}

// A difference in hundredths: "+50", "-123", "±0".
std::string Difference(long long hundredths) {
  if (hundredths == 0) return std::string(kPlusMinus) + "0";
  char text[32];
  std::snprintf(text, sizeof text, "%+lld", hundredths);
  return text;
}

void LayOutChart(const HistoryRuns& runs, HistoryLayout& layout) {
  const plat::Rect& chart = layout.chart;
  const long long width = chart.right - chart.left;
  const long long height = chart.bottom - chart.top;
  layout.lines = {{{chart.left, chart.top}, {chart.right, chart.top}, kFrameColour},
                  {{chart.right, chart.top}, {chart.right, chart.bottom}, kFrameColour},
                  {{chart.right, chart.bottom}, {chart.left, chart.bottom}, kFrameColour},
                  {{chart.left, chart.bottom}, {chart.left, chart.top}, kFrameColour}};
  layout.texts.push_back({{kMargin, 4}, kPictureInk, kChartCaption});
  // The legend, right of the caption: a sample of each line and its name.
  const int legend = chart.right - 104;
  const int sampleY = 4 + kTextHeight / 2;
  layout.lines.push_back({{legend, sampleY}, {legend + 20, sampleY}, kRecordLineColour});
  layout.texts.push_back({{legend + 24, 4}, kPictureInk, kRecordName});
  layout.lines.push_back({{legend + 56, sampleY}, {legend + 76, sampleY}, kBestLineColour});
  layout.texts.push_back({{legend + 80, 4}, kPictureInk, kBestName});

  const long long count = static_cast<long long>(runs.records.size());
  if (count == 0 || width <= 0 || height <= 0) {
    const std::string none = kNoRuns;
    layout.texts.push_back({{chart.left + (chart.right - chart.left - TextWidth(none)) / 2,
                             chart.top + (chart.bottom - chart.top - kTextHeight) / 2},
                            kPictureInk,
                            none});
    return;
  }
  const auto [low, high] = std::minmax_element(runs.records.begin(), runs.records.end());
  const long long fastest = *low;
  const long long slowest = *high;
  auto yOf = [&](long long record) {
    if (slowest == fastest) return static_cast<int>(chart.top + (height - 1) / 2);
    return static_cast<int>(chart.top + (slowest - record) * (height - 1) / (slowest - fastest));
  };
  // One point per run while they fit, else one per column: the mean of its runs, and the best so
  // far once its last run is in.
  const long long columns = std::min(count, width);
  long long best = runs.records.front();
  long long next = 0;
  for (long long column = 0; column < columns; ++column) {
    const long long end = (column + 1) * count / columns;
    long long sum = 0;
    const long long first = next;
    for (; next < end; ++next) {
      const long long record = runs.records[static_cast<std::size_t>(next)];
      sum += record;
      best = std::min(best, record);
    }
    const int x = static_cast<int>(columns == 1 ? chart.left + (width - 1) / 2
                                                : chart.left + column * (width - 1) / (columns - 1));
    layout.records.push_back({x, yOf(sum / (end - first))});
    layout.best.push_back({x, yOf(best)});
  }
  // The scale: the slowest record at the top, the fastest at the bottom (one record, where all
  // are alike, beside their row); the number of runs.
  const std::string top = Seconds(slowest);
  const std::string bottom = Seconds(fastest);
  if (slowest == fastest) {
    layout.texts.push_back({{chart.left - 4 - TextWidth(top), yOf(slowest) - kTextHeight / 2}, kPictureInk, top});
  } else {
    layout.texts.push_back({{chart.left - 4 - TextWidth(top), chart.top - kTextHeight / 2}, kPictureInk, top});
    layout.texts.push_back({{chart.left - 4 - TextWidth(bottom), chart.bottom - kTextHeight / 2}, kPictureInk, bottom});
  }
  const std::string total = std::to_string(count) + kRunsUnit;
  layout.texts.push_back({{chart.right - TextWidth(total), chart.bottom + 2}, kPictureInk, total});
}

void LayOutKeys(const HistoryRuns& runs, int top, HistoryLayout& layout) {
  const int keyWidth = std::max(1, (layout.size.width - 2 * kMargin) / kKeysAcross);
  const int keyHeight = std::max(1, (layout.size.height - kTextHeight - 8 - top) / kKeyRowCount);
  auto place = [&](char key, int left, int row, int right) {
    const int index = CountedKeyIndex(static_cast<unsigned char>(key));
    const plat::Rect rect{left + 1, top + row * keyHeight + 1, right - 1, top + (row + 1) * keyHeight - 1};
    layout.keys.push_back({key, rect, KeyShade(runs.keys.expected[index], runs.keys.missed[index])});
    const std::string name = KeyLabel(key);
    layout.texts.push_back({{rect.left + (rect.right - rect.left - TextWidth(name)) / 2,
                             rect.top + (rect.bottom - rect.top - kTextHeight) / 2},
                            kPictureInk,
                            name});
  };
  for (int row = 0; row < 4; ++row) {
    const int indent = kMargin + kRowIndents[row] * keyWidth / 4;
    int column = 0;
    for (const char* key = kKeyRows[row]; *key != '\0'; ++key, ++column) {
      place(*key, indent + column * keyWidth, row, indent + (column + 1) * keyWidth);
    }
  }
  place(' ', kMargin + 3 * keyWidth, 4, kMargin + 9 * keyWidth);

  // The worst keys by name, with their share of misses.
  char weak[4];
  ChooseWeakKeys(runs.keys, weak);
  std::string text = kWeakKeys;
  for (const char* key = weak; *key != '\0'; ++key) {
    const int index = CountedKeyIndex(static_cast<unsigned char>(*key));
    const long long percent = static_cast<long long>(runs.keys.missed[index]) * 100 / runs.keys.expected[index];
    text += (key == weak ? " " : "  ") + KeyLabel(*key) + " " + std::to_string(percent) + "%";
  }
  if (weak[0] == '\0') text += kNone;
  layout.texts.push_back({{kMargin, layout.size.height - kTextHeight - 4}, kPictureInk, text});
}

}  // namespace

plat::FileResult LoadHistoryRuns(int slot, HistoryRuns& runs) {
  runs = HistoryRuns{};
  return ReadHistory(slot, [&](const HistoryEntry& entry) {
    runs.records.push_back(entry.record);
    AddKeyCounts(runs.keys, entry.keys);
  });
}

bool LastHistoryRecord(int slot, std::int32_t& record) {
  bool found = false;
  ReadHistory(slot, [&](const HistoryEntry& entry) {
    record = entry.record;
    found = true;
  });
  return found;
}

plat::Colour KeyShade(std::int32_t expected, std::int32_t missed) {
  // A key typed only a few times has no share to speak of; it is named among the worst keys from
  // the same count on, so the keyboard never shows red where the list names nothing.
  if (expected < kWeakKeyMinimum) return kUnusedKeyColour;
  // Red stays full; green and blue fade by up to 200 as the share of misses nears a quarter.
  const long long fade = std::min<long long>(200, static_cast<long long>(std::max(missed, 0)) * 800 / expected);
  const plat::Colour rest = static_cast<plat::Colour>(255 - fade);
  return (rest << 16) | (rest << 8) | 0xFF;
}

HistoryLayout LayoutHistory(const HistoryRuns& runs, plat::Size size) {
  HistoryLayout layout;
  layout.size = size;
  const int chartTop = 4 + kTextHeight + 8;
  layout.chart =
      plat::Rect{kMargin + kScaleWidth, chartTop, size.width - kMargin, chartTop + std::max(0, size.height * 45 / 100)};
  if (layout.chart.right < layout.chart.left) layout.chart.right = layout.chart.left;
  LayOutChart(runs, layout);
  const int keysCaption = layout.chart.bottom + kTextHeight + 6;
  layout.texts.push_back({{kMargin, keysCaption}, kPictureInk, kKeysCaption});
  LayOutKeys(runs, keysCaption + kTextHeight + 4, layout);
  return layout;
}

void DrawHistory(plat::DrawContext context, plat::Point origin, const HistoryLayout& layout, plat::Font font) {
  auto at = [&](plat::Point p) { return plat::Point{origin.x + p.x, origin.y + p.y}; };
  auto shifted = [&](plat::Rect r) {
    return plat::Rect{origin.x + r.left, origin.y + r.top, origin.x + r.right, origin.y + r.bottom};
  };
  plat::FillRectangle(context, shifted({0, 0, layout.size.width, layout.size.height}), kPictureBackground);
  for (const PictureLine& line : layout.lines) plat::DrawLine(context, at(line.from), at(line.to), line.colour);
  for (const auto* points : {&layout.records, &layout.best}) {
    const plat::Colour colour = points == &layout.records ? kRecordLineColour : kBestLineColour;
    if (points->size() == 1) {
      const plat::Point p = (*points)[0];
      plat::FillRectangle(context, shifted({p.x - 2, p.y - 2, p.x + 3, p.y + 3}), colour);
    }
    for (std::size_t i = 1; i < points->size(); ++i) {
      plat::DrawLine(context, at((*points)[i - 1]), at((*points)[i]), colour);
    }
  }
  for (const KeyCap& key : layout.keys) {
    // Framed, so that a key never missed stands out white on white.
    const plat::Rect cap = shifted(key.rect);
    plat::FillRectangle(context, {cap.left - 1, cap.top - 1, cap.right + 1, cap.bottom + 1}, kFrameColour);
    plat::FillRectangle(context, cap, key.fill);
  }
  plat::SelectFont(context, font);
  plat::SetTransparentText(context);
  for (const PictureText& text : layout.texts) {
    plat::SetTextColour(context, text.colour);
    const plat::Point p = at(text.at);
    plat::DrawTextAt(context, p.x, p.y, text.text.data(), static_cast<int>(text.text.size()));
  }
}

std::string RunComparisonText(std::int32_t record, const PastRuns& past) {
  std::string text;
  if (past.hasPrevious)
    text = std::string(kPrevious) + " " + Difference(static_cast<long long>(record) - past.previous);
  if (past.hasBest) {
    if (!text.empty()) text += "  ";
    text += record < past.best ? std::string(kNewBest)
                               : std::string(kBestName) + " " + Difference(static_cast<long long>(record) - past.best);
  }
  return text.empty() ? std::string(kFirstRecord) : text;
}
