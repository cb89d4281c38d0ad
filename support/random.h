// The game's one random number generator: MT19937 with the 1998 reference seeding (by the
// multiplier 69069), which standard-library engines do not use.
#pragma once

#include <cstdint>

constexpr int kRandomStateWords = 624;
constexpr std::int32_t kRandomNeverSeeded = 625;  // index value before the first seeding

// Process-wide generator state: index 625 at program start (never seeded).
struct RandomState {
  std::uint32_t state[kRandomStateWords];
  std::int32_t index;  // next word to hand out; 624 means the next draw regenerates
};
extern RandomState Random;

// Back to never seeded, as at program start.
void ResetRandom();

// Fills the state from `seed`; the next draw regenerates it.
void SeedRandom(std::uint32_t seed);

// The next tempered 32-bit value; seeds with 4357 first if never seeded.
std::uint32_t NextRandom();

// low + NextRandom() mod (high - low + 1), in unsigned 32-bit arithmetic; uses up one value
// in every case. Returns `low` when high < low, and the raw value when the range is all of
// 32 bits (low 0, high 0xFFFFFFFF), where the divisor would wrap to 0.
std::uint32_t RandomRange(std::uint32_t low, std::uint32_t high);
