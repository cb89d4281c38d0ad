// What the game shows of a player's history: the History window's picture (laid out by a pure
// function of the runs and the picture's size, then drawn through the seam) and the line of the
// "Finish" dialog that compares the run with the player's previous run and best.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/key_counts.h"
#include "platform/platform.h"

// The part of a history the picture shows.
struct HistoryRuns {
  std::vector<std::int32_t> records;  // every run's record, oldest first
  RunKeyCounts keys{};                // the counts per key of all runs together
};

// Reads the history of `slot` into `runs` (empty when the player has none, or it cannot be read:
// ReadHistory's result says which, the fault noted in LastFileFault).
plat::FileResult LoadHistoryRuns(int slot, HistoryRuns& runs);

// The record of the last run in the history of `slot`; false when there is none.
bool LastHistoryRecord(int slot, std::int32_t& record);

struct KeyCap {
  char key;  // a byte of kCountedKeys
  plat::Rect rect;
  plat::Colour fill;  // KeyShade of its counts
};

struct PictureLine {
  plat::Point from, to;
  plat::Colour colour;
};

struct PictureText {
  plat::Point at;  // top-left corner
  plat::Colour colour;
  std::string text;  // code page 932
};

// The History window's picture in its own pixels, (0, 0) at its top-left corner.
struct HistoryLayout {
  plat::Size size;
  plat::Rect chart;                  // where the records are plotted: the slowest at the top
  std::vector<plat::Point> records;  // one point per run, oldest left; one per column of runs
                                     // (their mean) when there are more runs than columns
  std::vector<plat::Point> best;     // the best record so far at each of those points
  std::vector<PictureLine> lines;    // the chart's frame and the legend's samples
  std::vector<KeyCap> keys;          // every counted key, laid out as on a keyboard
  std::vector<PictureText> texts;    // captions, scale, run count, key names, the worst keys
};

constexpr plat::Colour kPictureBackground = 0x00FFFFFF;
constexpr plat::Colour kPictureInk = 0x00000000;
constexpr plat::Colour kRecordLineColour = 0x00C06000;  // blue
constexpr plat::Colour kBestLineColour = 0x000040E0;    // red
constexpr plat::Colour kUnusedKeyColour = 0x00D8D8D8;   // a key expected too few times to tell: grey

// A key's shade by its share of misses: white for none, deepening red up to a quarter and more;
// grey while it was expected fewer than kWeakKeyMinimum times.
plat::Colour KeyShade(std::int32_t expected, std::int32_t missed);

HistoryLayout LayoutHistory(const HistoryRuns& runs, plat::Size size);

// Draws `layout` with its top-left corner at `origin`, its texts in `font`. A polyline of one
// point (a single run) is drawn as a small square.
void DrawHistory(plat::DrawContext context, plat::Point origin, const HistoryLayout& layout, plat::Font font);

// The "Finish" dialog's line comparing a run of `record` with what came before it, in hundredths
// of a second as the records show: "前回 -123  最高 +50" (the previous run, the best), "新記録"
// for the best part when the run beats the best, "はじめての記録" when there is neither. Code
// page 932.
struct PastRuns {
  bool hasPrevious = false;
  std::int32_t previous = 0;  // the record of the player's run before this one
  bool hasBest = false;
  std::int32_t best = 0;  // the best record before this run
};
std::string RunComparisonText(std::int32_t record, const PastRuns& past);
