// The word draw's generator: published MT19937 values with the 69069 seeding, and ranges.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <vector>

#include "support/random.h"

namespace {

std::vector<std::uint32_t> Next(int n) {
  std::vector<std::uint32_t> values;
  for (int i = 0; i < n; ++i) values.push_back(NextRandom());
  return values;
}

TEST(Random, PublishedFirstValues) {
  const std::vector<std::uint32_t> seed4357 = {3510405877u, 4290933890u, 2191955339u};

  Random.index = kRandomNeverSeeded;  // as at program start
  EXPECT_EQ(Next(3), seed4357) << "never seeded draws as seeded with 4357";

  SeedRandom(4357);
  EXPECT_EQ(Next(3), seed4357);

  SeedRandom(1);
  EXPECT_EQ(Next(3), (std::vector<std::uint32_t>{3796174982u, 4182529786u, 2180050607u}));
}

TEST(Random, SeedingAgainRestartsTheSequence) {
  SeedRandom(20260101);
  const std::vector<std::uint32_t> first = Next(700);
  SeedRandom(20260101);
  EXPECT_EQ(Next(700), first);
}

// The twist and tempering are MT19937's own: loading the 69069-seeded state into the standard
// engine (whose text form is the 624 state words, the next call regenerating) must give the
// same values, across several regenerations.
TEST(Random, MatchesStandardTwistFromTheReferenceSeedState) {
  for (std::uint32_t seed : {1u, 4357u, 0xDEADBEEFu}) {
    std::ostringstream state;
    std::uint32_t word = seed;
    for (int i = 0; i < 624; ++i) {
      state << word << ' ';
      word *= 69069u;
    }
    std::mt19937 engine;
    std::istringstream(state.str()) >> engine;

    SeedRandom(seed);
    for (int i = 0; i < 624 * 3 + 5; ++i) {
      ASSERT_EQ(NextRandom(), engine()) << "seed " << seed << ", value " << i + 1;
      if (i == 623) {
        EXPECT_EQ(Random.index, 624) << "624 values come from the first regeneration";
      }
      if (i == 624) {
        EXPECT_EQ(Random.index, 1) << "the 625th comes from a fresh one";
      }
    }
  }
}

TEST(Random, RangeUsesOneValueEach) {
  SeedRandom(1);
  std::vector<std::uint32_t> got;
  for (int i = 0; i < 5; ++i) got.push_back(RandomRange(0, 10));
  EXPECT_EQ(got, (std::vector<std::uint32_t>{6, 6, 9, 7, 0}));

  // 0..0 gives 0 but still takes a value: the next draw is the sequence's second.
  SeedRandom(1);
  EXPECT_EQ(RandomRange(0, 0), 0u);
  EXPECT_EQ(NextRandom(), 4182529786u);

  SeedRandom(1);
  EXPECT_EQ(RandomRange(100, 110), 106u);
}

TEST(Random, RangeWithoutDivisorNeverDividesByZero) {
  SeedRandom(1);
  EXPECT_EQ(RandomRange(0, 0xFFFFFFFFu), 3796174982u) << "the full range is the raw value";
  EXPECT_EQ(RandomRange(7, 3), 7u) << "high below low gives low";
  EXPECT_EQ(NextRandom(), 2180050607u) << "each of them took one value";
}

}  // namespace
