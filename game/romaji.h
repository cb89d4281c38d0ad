// A key line read as romaji: split into units that each type one kana (or a kana and its small
// kana), every spelling an input method takes for a unit accepted, and the player's progress.
#pragma once

#include <cstdint>

// How a run reads key lines. Chosen once at start-up (the game's --strict option).
enum class SpellingMode : std::uint8_t {
  kRomaji,  // every spelling an input method takes, and always the line as written
  kStrict,  // only the line as written, key by key
};
// The mode of the program; kRomaji at program start.
extern SpellingMode Spelling;

// Spelling back to kRomaji, as at program start.
void ResetSpelling();

constexpr int kRomajiLineBytes = 64;  // bytes of a key line read (word lines hold 50)
constexpr int kSpellingKeys = 7;      // keys of the longest spelling of a unit (SHIXYA)
constexpr int kUnitSpellings = 32;    // spellings of one unit at most (one bit each)

// One way of typing a unit.
struct UnitSpelling {
  enum Rule : std::uint8_t {
    kAlways,   // takes the unit whatever follows
    kSingleN,  // ん as one N: only before a consonant other than N and Y, never at the end
    kDoubled,  // っ as a doubled letter: the next unit must begin with the same letter
  };
  char keys[kSpellingKeys + 1];  // zero-terminated
  std::uint8_t length;
  Rule rule;
};

// One unit of the line: its bytes as written, and its spellings in the order the title prefers
// them (as written first).
struct RomajiUnit {
  std::uint8_t start;           // first byte of the unit in the line
  std::uint8_t length;          // bytes of the unit as written
  std::uint16_t firstSpelling;  // index in RomajiLine::spellings
  std::uint8_t spellingCount;
};

// A key line and how far the player has typed it. Filled by StartRomajiLine at each draw; no key
// allocates or reads anything but this.
struct RomajiLine {
  char line[kRomajiLineBytes + 1];  // the line as written (cut at kRomajiLineBytes)
  std::int32_t lineLength;
  RomajiUnit units[kRomajiLineBytes];
  std::int32_t unitCount;
  UnitSpelling spellings[kRomajiLineBytes * kUnitSpellings];
  std::int32_t spellingCount;
  std::int32_t unit;       // the unit being typed; unitCount once the line is complete
  std::int32_t unitTyped;  // keys of it typed so far
  std::uint32_t alive;     // bit i: spelling firstSpelling + i agrees with those keys
  char required;           // first key the unit must begin with (after a doubled っ); 0 none
};

// Reads `keys` (a zero-terminated key line) for typing in `mode`: in kStrict every byte is a
// unit of its own, typed only as itself.
void StartRomajiLine(RomajiLine& line, const char* keys, SpellingMode mode);

// Takes one key (a virtual-key code, "-" as 45): true when it types the line on from where the
// player is, false for a miss, which changes nothing. Once the line is complete every key is a
// miss.
bool TypeRomajiKey(RomajiLine& line, int key);

// True when every unit has been typed.
bool RomajiLineComplete(const RomajiLine& line);

// Writes the keys still to type into `out` (room bytes, terminator included): the rest of the
// spelling the player is taking for the current unit (the written one while it still fits), and
// the later units as written. Returns the number of bytes written.
int RemainingRomajiKeys(const RomajiLine& line, char* out, int room);
