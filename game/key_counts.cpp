// The run's counts per key.
#include "game/key_counts.h"

#include <cstring>

#include "platform/platform.h"

RunKeyCounts KeyCounts{};

// Virtual-key minus becomes '-' so it shares a slot with the key-line byte; zero is refused first
// because strchr would find the terminator.
int CountedKeyIndex(int key) {
  if (key == plat::kVkMinus) key = '-';
  if (key <= 0 || key > 127) return -1;
  const char* found = std::strchr(kCountedKeys, key);
  return found == nullptr ? -1 : static_cast<int>(found - kCountedKeys);
}

void CountHit(int key) {
  const int index = CountedKeyIndex(key);
  if (index >= 0) ++KeyCounts.expected[index];
}

void CountMiss(int shown) {
  const int index = CountedKeyIndex(shown);
  if (index < 0) return;
  // A miss also counts as expected, so missed never exceeds expected.
  ++KeyCounts.expected[index];
  ++KeyCounts.missed[index];
}

void ResetKeyCounts() { KeyCounts = RunKeyCounts{}; }
