// The typing target (the word in play) and the title indents.
#include "game/typing_target.h"

#include <cstring>

#include "platform/platform.h"
#include "support/random.h"
#include "words/word_library.h"

TypingTarget Target;
TitleIndent Indent;

namespace {

constexpr int kIndentRoom = static_cast<int>(sizeof Indent.topIndent) - 1;  // 31 blanks

// The display line of a draw: a random line index, moved down to an even one.
int DrawDisplayLine() {
  const std::uint32_t high = Words.WordLineCount > 0 ? static_cast<std::uint32_t>(Words.WordLineCount - 1) : 0u;
  int line = static_cast<int>(RandomRange(0, high));
  if (line % 2 != 0) --line;
  return line;
}

void FillIndent(char* indent, std::int8_t count) {
  int blanks = count < 1 ? 1 : count;
  if (blanks > kIndentRoom) blanks = kIndentRoom;
  std::memset(indent, ' ', static_cast<std::size_t>(blanks));
  indent[blanks] = '\0';
}

}  // namespace

int DrawWord(TypingTarget& target) {
  int line = DrawDisplayLine();
  if (!IsPlayableKeyLine(Words.WordTable[line + 1]) && HasPlayablePair()) {
    do {
      line = DrawDisplayLine();
    } while (!IsPlayableKeyLine(Words.WordTable[line + 1]));
  }

  CountedString display;
  CountedString keys;
  display.Format("%s", Words.WordTable[line]);
  keys.Format("%s", Words.WordTable[line + 1]);
  target.display.Assign(display.Text(), -1);
  target.keys.Assign(keys.Text(), -1);
  target.keyCount = static_cast<std::int32_t>(std::strlen(target.keys.Text()));
  return line;
}

int MatchKey(TypingTarget& target, int key) {
  if (key == 0) return 0;
  if (key == plat::kVkMinus) key = '-';  // the one key whose code is not its byte
  const int next = static_cast<signed char>(target.keys.Text()[0]);
  if (key != next) return 0;
  ++target.typed;
  target.keys.Assign(target.keys.Substring(1, target.keyCount - target.typed).Text(), -1);
  return 1;
}

void BuildTitleIndents() {
  FillIndent(Indent.topIndent, Indent.topCount);
  FillIndent(Indent.bottomIndent, Indent.bottomCount);
}
