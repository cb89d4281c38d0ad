// The word in play and the two blank runs that open every title text of a run.
#pragma once

#include <cstdint>

#include "game/romaji.h"
#include "support/counted_string.h"

struct TypingTarget {
  CountedString display;      // the display line of the word in play
  CountedString keys;         // the keys still to type, in the spelling the player is taking (keeps
                              // the last key once the word is done)
  std::int32_t typed = 0;     // keys of this word typed correctly so far
  std::int32_t keyCount = 0;  // bytes of the key line as written
  RomajiLine spelling{};      // the key line read for typing, and the player's place in it
};
// Constructed before the entry point, released at process exit.
extern TypingTarget Target;

struct TitleIndent {
  std::int8_t bottomCount;  // 0 to 31: Right adds one, Left takes one away
  std::int8_t topCount;     // 0 to 31: Up adds one, Down takes one away
  char bottomIndent[32];    // max(bottomCount, 1) blanks
  char topIndent[32];       // max(topCount, 1) blanks
};
// Zero at program start, kept for the program's lifetime.
extern TitleIndent Indent;

// Practice for weak keys (the game's --practice): the keys a draw prefers, the player's most
// missed ones. Chosen at the start of each run; nothing is preferred while `keys` is empty.
struct PracticeState {
  bool enabled;  // the program was started with --practice
  char keys[4];  // up to three keys, zero-terminated
};
extern PracticeState Practice;

// Fills `target` with a random pair of the WordTable (display and keys, keyCount) and returns
// the table index of its display line. A pair whose key line no key can type is drawn again
// with the same generator until a playable one comes up; on a table without any playable pair
// (HasPlayablePair() false, which the start check refuses) the first draw is kept as it is.
// An empty table line leaves its field as it was. `typed` is left to the caller.
// While Practice has keys, up to kPracticeDraws pairs are drawn with the same generator and the
// first whose key line holds one of them is taken (the first drawn when none does).
constexpr int kPracticeDraws = 8;
int DrawWord(TypingTarget& target);

// Makes `keys` the key line in play, read in the program's SpellingMode; `typed` is left to the
// caller. DrawWord does this for each word.
void SetTargetKeys(TypingTarget& target, const char* keys);

// 1 when `key` (a virtual-key code, 189 for "-") types the word on in a spelling the program's
// SpellingMode takes; `keys` then shows what is left in the spelling the player is taking.
// 0 for a miss, which changes nothing. Key 0 is always a miss, and so is every key once the word
// is complete.
int MatchKey(TypingTarget& target, int key);

// True when every key of the word in play has been typed.
bool WordComplete(const TypingTarget& target);

// The program-start target: both texts empty, nothing to type.
void ResetTypingTarget(TypingTarget& target);

// Target (read in the program's SpellingMode, so reset that first), Indent and Practice as at
// program start.
void ResetTyping();

// Rebuilds topIndent and bottomIndent from the counts.
void BuildTitleIndents();
