// The word table's fingerprint.
#include "words/word_fingerprint.h"

#include <cstring>

#include "words/word_library.h"

namespace {

// The 64-bit FNV offset basis and prime.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::uint64_t Mix(std::uint64_t hash, const unsigned char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * kFnvPrime;
  return hash;
}

}  // namespace

std::uint64_t WordTableFingerprint() {
  const auto count = static_cast<std::uint32_t>(Words.WordLineCount);
  // The count goes in as four bytes, lowest first, on every host, so 300 hashes as 2C 01 00 00.
  const unsigned char countBytes[4] = {static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
                                       static_cast<unsigned char>(count >> 16),
                                       static_cast<unsigned char>(count >> 24)};
  std::uint64_t hash = Mix(kFnvOffset, countBytes, sizeof countBytes);
  // Lines past kWordTableLines are not hashed, though the count is; each terminator is, so
  // "AB","C" differs from "A","BC".
  for (int line = 0; line < Words.WordLineCount && line < kWordTableLines; ++line) {
    const char* text = Words.WordTable[line];
    hash = Mix(hash, reinterpret_cast<const unsigned char*>(text), std::strlen(text) + 1);
  }
  return hash;
}
