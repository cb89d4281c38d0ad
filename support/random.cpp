// MT19937 with the 1998 reference seeding: the word draw's generator.
#include "support/random.h"

namespace {

constexpr int kM = 397;
constexpr std::uint32_t kUpperMask = 0x80000000u;
constexpr std::uint32_t kLowerMask = 0x7FFFFFFFu;
constexpr std::uint32_t kTwist[2] = {0u, 0x9908B0DFu};
constexpr std::uint32_t kDefaultSeed = 4357;

// One pass of the twist over the whole state, in place and in increasing order.
void Regenerate() {
  std::uint32_t* mt = Random.state;
  for (int k = 0; k < kRandomStateWords; ++k) {
    const std::uint32_t y = (mt[k] & kUpperMask) | (mt[(k + 1) % kRandomStateWords] & kLowerMask);
    mt[k] = mt[(k + kM) % kRandomStateWords] ^ (y >> 1) ^ kTwist[y & 1u];
  }
  Random.index = 0;
}

}  // namespace

RandomState Random = {{}, kRandomNeverSeeded};

void ResetRandom() { Random.index = kRandomNeverSeeded; }

void SeedRandom(std::uint32_t seed) {
  Random.state[0] = seed;
  for (int i = 1; i < kRandomStateWords; ++i) Random.state[i] = 69069u * Random.state[i - 1];
  Random.index = kRandomStateWords;
}

std::uint32_t NextRandom() {
  if (Random.index < 0 || Random.index >= kRandomStateWords) {
    if (Random.index != kRandomStateWords) SeedRandom(kDefaultSeed);
    Regenerate();
  }
  std::uint32_t y = Random.state[Random.index++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

std::uint32_t RandomRange(std::uint32_t low, std::uint32_t high) {
  const std::uint32_t r = NextRandom();
  if (high < low) return low;
  const std::uint32_t span = high - low + 1u;
  if (span == 0) return r;
  return low + r % span;
}
