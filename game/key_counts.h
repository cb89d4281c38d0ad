// How often each key of the key lines was expected during a run, and how often a miss was made
// where it was expected: the run's own counts, never the keys in the order they were typed.
#pragma once

#include <cstdint>

// The keys a key line is typed with, in the order the counts keep them.
constexpr char kCountedKeys[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -";
constexpr int kCountedKeyCount = static_cast<int>(sizeof kCountedKeys) - 1;

struct RunKeyCounts {
  std::int32_t expected[kCountedKeyCount];  // hits with the key, and misses where it was next
  std::int32_t missed[kCountedKeyCount];    // misses made where the key was next to type
};
// The counts of the run in progress or just finished; zero at the start of every run.
extern RunKeyCounts KeyCounts;

// The position of `key` (a byte of a key line, or a virtual-key code of a letter, a digit, the
// blank or "-") in kCountedKeys, or -1 for a key that is not counted.
int CountedKeyIndex(int key);

// A hit with `key`, or a miss where `shown` was the next key the title showed.
void CountHit(int key);
void CountMiss(int shown);

void ResetKeyCounts();
