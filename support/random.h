// The game's one random number generator: MT19937 with the 1998 reference seeding (by the
// multiplier 69069), which standard-library engines do not use.
#pragma once

#include <cstdint>

// Fills the state from `seed`; the next draw regenerates it.
void SeedRandom(std::uint32_t seed);

// The next tempered 32-bit value; seeds with 4357 first if never seeded.
std::uint32_t NextRandom();

// low + NextRandom() mod (high - low + 1); `low` when high < low.
std::uint32_t RandomRange(std::uint32_t low, std::uint32_t high);
