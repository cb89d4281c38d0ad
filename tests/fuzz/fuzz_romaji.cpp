// Fuzzes the key-line reader: any bytes a word file's line can hold, read in either spelling mode,
// typed with any stream of keys. It must never fault, never take a key past the end of the line,
// and always take the line as written and whatever the title shows as left to type.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "game/romaji.h"
#include "words/word_library.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// True when every byte of `text` is a key code a key produces as itself (1 to 127).
bool Typeable(const char* text) {
  for (const char* at = text; *at != '\0'; ++at) {
    if (static_cast<unsigned char>(*at) >= 128) return false;
  }
  return true;
}

// Types `text` key by key; true when each key is a hit and the line is then complete.
bool TypesWhole(RomajiLine& line, const char* text) {
  for (const char* at = text; *at != '\0'; ++at) {
    if (!TypeRomajiKey(line, *at)) return false;
  }
  return RomajiLineComplete(line);
}

}  // namespace

// Keys and lines made of the letters of romaji reach the reader's rules far more often than
// random bytes: half of the inputs are spelled with these.
constexpr char kRomajiBytes[] = "AIUEOKSTNHMYRWGZDBPJFCVXLQ- NNAIUEOYHST";

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const SpellingMode mode = (data[0] & 1) != 0 ? SpellingMode::kStrict : SpellingMode::kRomaji;
  const bool romajiBytes = (data[0] & 2) != 0;
  auto byteAt = [&](std::size_t i) {
    return romajiBytes ? static_cast<std::uint8_t>(kRomajiBytes[data[i] % (sizeof kRomajiBytes - 1)]) : data[i];
  };
  std::size_t length = data[1] % (kMaxWordLineBytes + 1);
  data += 2;
  size -= 2;
  if (length > size) length = size;
  char keys[kMaxWordLineBytes + 1];
  for (std::size_t i = 0; i < length; ++i) keys[i] = static_cast<char>(byteAt(i));
  keys[length] = '\0';  // a zero byte inside ends the line, as in the word table
  data += length;
  size -= length;

  static auto line = std::make_unique<RomajiLine>();
  StartRomajiLine(*line, keys, mode);
  if (Typeable(keys)) Require(TypesWhole(*line, keys));

  StartRomajiLine(*line, keys, mode);
  int hits = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const bool wasComplete = RomajiLineComplete(*line);
    const bool hit = TypeRomajiKey(*line, byteAt(i));
    Require(!(wasComplete && hit));
    hits += hit ? 1 : 0;
    Require(line->unit >= 0 && line->unit <= line->unitCount);
  }
  Require(hits <= line->unitCount * kSpellingKeys);

  char left[kRomajiLineBytes + kSpellingKeys + 1];
  const int shown = RemainingRomajiKeys(*line, left, static_cast<int>(sizeof left));
  Require(shown == static_cast<int>(std::strlen(left)));
  Require(RomajiLineComplete(*line) == (shown == 0 && line->unitCount == line->unit));
  if (!RomajiLineComplete(*line) && Typeable(left)) Require(TypesWhole(*line, left));
  return 0;
}
