// The typing target (the word in play) and the title indents.
#include "game/typing_target.h"

#include <cstring>

#include "platform/platform.h"
#include "support/random.h"
#include "words/word_library.h"

TypingTarget Target;
TitleIndent Indent;
PracticeState Practice{};

namespace {

constexpr int kIndentRoom = static_cast<int>(sizeof Indent.topIndent) - 1;  // 31 blanks

// The display line of a draw: a random line index, moved down to an even one.
int DrawDisplayLine() {
  const std::uint32_t high = Words.WordLineCount > 0 ? static_cast<std::uint32_t>(Words.WordLineCount - 1) : 0u;
  int line = static_cast<int>(RandomRange(0, high));
  if (line % 2 != 0) --line;
  return line;
}

// The key line now in `keys` becomes the word to type.
void ReadTargetKeys(TypingTarget& target) {
  target.keyCount = static_cast<std::int32_t>(std::strlen(target.keys.Text()));
  StartRomajiLine(target.spelling, target.keys.Text(), Spelling);
}

void FillIndent(char* indent, std::int8_t count) {
  int blanks = count < 1 ? 1 : count;
  if (blanks > kIndentRoom) blanks = kIndentRoom;
  std::memset(indent, ' ', static_cast<std::size_t>(blanks));
  indent[blanks] = '\0';
}

// A display line whose key line a key can type (the first draw when the table has none).
int DrawPlayableLine() {
  int line = DrawDisplayLine();
  if (!IsPlayableKeyLine(Words.WordTable[line + 1]) && HasPlayablePair()) {
    do {
      line = DrawDisplayLine();
    } while (!IsPlayableKeyLine(Words.WordTable[line + 1]));
  }
  return line;
}

bool HoldsPracticeKey(int line) { return std::strpbrk(Words.WordTable[line + 1], Practice.keys) != nullptr; }

}  // namespace

int DrawWord(TypingTarget& target) {
  int line = DrawPlayableLine();
  if (Practice.keys[0] != '\0' && !HoldsPracticeKey(line)) {
    for (int draw = 1; draw < kPracticeDraws; ++draw) {
      const int candidate = DrawPlayableLine();
      if (HoldsPracticeKey(candidate)) {
        line = candidate;
        break;
      }
    }
  }

  CountedString display;
  CountedString keys;
  display.Format("%s", Words.WordTable[line]);
  keys.Format("%s", Words.WordTable[line + 1]);
  target.display.Assign(display.Text(), -1);
  target.keys.Assign(keys.Text(), -1);
  // An empty key line left the previous keys in place: they are the word then.
  ReadTargetKeys(target);
  return line;
}

void SetTargetKeys(TypingTarget& target, const char* keys) {
  target.keys.Assign(keys, -1);
  ReadTargetKeys(target);
}

int MatchKey(TypingTarget& target, int key) {
  if (key == 0) return 0;
  if (key == plat::kVkMinus) key = '-';  // the one key whose code is not its byte
  if (!TypeRomajiKey(target.spelling, key)) return 0;
  ++target.typed;
  // Once the word is complete nothing is left: the text keeps its last key, as the title shows.
  char left[kRomajiLineBytes + kSpellingKeys + 1];
  RemainingRomajiKeys(target.spelling, left, static_cast<int>(sizeof left));
  target.keys.Assign(left, -1);
  return 1;
}

bool WordComplete(const TypingTarget& target) { return RomajiLineComplete(target.spelling); }

void ResetTypingTarget(TypingTarget& target) {
  target.display.Assign("", 0);
  target.keys.Assign("", 0);
  target.typed = 0;
  target.keyCount = 0;
  StartRomajiLine(target.spelling, "", Spelling);
}

void ResetTyping() {
  ResetTypingTarget(Target);
  Indent = TitleIndent{};
  Practice = PracticeState{};
}

void BuildTitleIndents() {
  FillIndent(Indent.topIndent, Indent.topCount);
  FillIndent(Indent.bottomIndent, Indent.bottomCount);
}
