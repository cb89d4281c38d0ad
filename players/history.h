// A player's history: every finished run, one line each, appended to "dat/<slot>-history.csv"
// beside the record book. Plain text (comma-separated values with a header line) that a
// spreadsheet opens; docs/history.md describes it. Only counts per key, never the keys in the
// order they were typed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "game/key_counts.h"
#include "game/romaji.h"
#include "platform/platform.h"

struct HistoryEntry {
  plat::LocalTime when;  // local date and time the run finished
  std::int32_t record;   // hundredths of a second
  std::int32_t speed;    // keys per minute
  std::int32_t misses;
  SpellingMode spelling;  // how the run's key lines were read
  std::uint64_t words;    // WordTableFingerprint() of the words the run was played on
  RunKeyCounts keys;      // per key: expected, and missed where expected
};

// Room for one line, line feed and terminator included.
constexpr int kHistoryLineRoom = 1200;

// The first line of every history file: the names of the columns.
const char* HistoryHeader();

// Writes `entry` as one line ending in a line feed into `out`; returns its length (0 when `room`
// is too small, which kHistoryLineRoom never is).
int FormatHistoryLine(const HistoryEntry& entry, char* out, int room);

// Reads one line (without its line feed; a carriage return before it is allowed). False for the
// header, a torn or damaged line, or anything else that is not a whole entry: its last column
// is a check of the others, so a line cut short never reads as another run.
bool ParseHistoryLine(const char* line, std::size_t length, HistoryEntry& entry);

// Calls `visit` with each whole entry of a history file's bytes, in order. A line without its
// line feed (the end of an append cut off by a crash) and lines that do not read are passed
// over. Returns the number of entries visited.
int ReadHistoryText(const char* text, std::size_t size, const std::function<void(const HistoryEntry&)>& visit);

// Adds a run's counts per key to `total`.
void AddKeyCounts(RunKeyCounts& total, const RunKeyCounts& run);

// A player's weakest keys, for practice: up to three keys that were expected at least
// kWeakKeyMinimum times and missed at least once, the highest share of misses first (more misses
// first among equal shares, then the order of kCountedKeys); zero-terminated in `keys`.
constexpr int kWeakKeyMinimum = 10;
void ChooseWeakKeys(const RunKeyCounts& total, char (&keys)[4]);

// The history file of `slot`, "dat" and "<slot>-history.csv" joined by the platform's separator;
// false for a slot outside 0 to 9.
bool HistoryPath(int slot, char* buffer, int capacity);

// Appends `entry` to the history of `slot`: the header line first in a new file, and a line feed
// first when the file's last line was cut off. Reads nothing but the file's last byte. False
// when the file cannot be written (noted in LastFileFault) or the slot owns no file.
bool AppendHistory(int slot, const HistoryEntry& entry);

// Calls `visit` with each entry of the history of `slot`, oldest first. Missing when the player
// has none yet; NotAFile, Denied or Failed (noted in LastFileFault) when it cannot be read.
plat::FileResult ReadHistory(int slot, const std::function<void(const HistoryEntry&)>& visit);

// Removes the history of `slot` with its player (Del). False, with the fault noted in
// LastFileFault, when a file is there and cannot be removed.
bool RemoveHistory(int slot);
