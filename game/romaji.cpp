// Key lines read as romaji: the units of a line, their spellings, and the keys of a player.
#include "game/romaji.h"

#include <cstring>
#include <string_view>

#include "game/romaji_table.h"

SpellingMode Spelling = SpellingMode::kRomaji;

void ResetSpelling() { Spelling = SpellingMode::kRomaji; }

namespace {

// What a unit of the line stands for.
struct ParsedUnit {
  enum Kind { kLiteral, kKana, kSyllabicN, kSmallTsu } kind;
  int start;
  int length;
  const KanaSpellings* entry;  // kKana: the kana (one, or a kana and its small kana)
  const KanaSpellings* first;  // kKana of two kana: each of them, for typing them apart
  const KanaSpellings* small;
};

bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsVowel(char c) { return c == 'A' || c == 'I' || c == 'U' || c == 'E' || c == 'O'; }

// A key the player's one-N ん may stand before: a consonant that cannot join the N.
bool TakesSingleNBefore(int key) {
  return key >= 'A' && key <= 'Z' && !IsVowel(static_cast<char>(key)) && key != 'N' && key != 'Y';
}

bool KeyTypes(char byte, int key) { return static_cast<signed char>(byte) == key; }

// Calls visit(spelling) for each blank-separated spelling of `entry`; the word-pack builder's
// own canonical spelling of a few pairs (no input method takes it) only when `withBuilders`.
template <typename Visit>
void ForEachSpelling(const KanaSpellings& entry, Visit visit, bool withBuilders = false) {
  std::string_view all(entry.spellings);
  bool first = true;
  while (!all.empty()) {
    const std::size_t end = all.find(' ');
    if (withBuilders || !(first && entry.role == kNoInputMethod)) visit(all.substr(0, end));
    first = false;
    all = end == std::string_view::npos ? std::string_view() : all.substr(end + 1);
  }
}

// The entry whose spelling (any, the builder's own included) is the longest prefix of `text`.
const KanaSpellings* LongestSpelling(std::string_view text, int& length) {
  const KanaSpellings* best = nullptr;
  length = 0;
  for (const KanaSpellings& entry : KanaTable()) {
    ForEachSpelling(
        entry,
        [&](std::string_view one) {
          if (static_cast<int>(one.size()) > length && text.substr(0, one.size()) == one) {
            best = &entry;
            length = static_cast<int>(one.size());
          }
        },
        true);
  }
  return best;
}

bool IsOneKana(const KanaSpellings& entry) { return std::strlen(entry.kana) == 3; }  // UTF-8 kana

// Splits a two-kana entry (きゃ) into its kana, when both have spellings of their own.
void SplitPair(ParsedUnit& unit) {
  const std::string_view kana(unit.entry->kana);
  if (kana.size() != 6) return;
  const KanaSpellings* first = FindKana(kana.substr(0, 3));
  const KanaSpellings* small = FindKana(kana.substr(3));
  if (first == nullptr || small == nullptr || !IsSmallKana(small->kana)) return;
  unit.first = first;
  unit.small = small;
}

// Reads the line the way an input method converts keys: from the left, the longest spelling
// first; a doubled consonant is っ and leaves its second letter to what follows; an N that starts
// no spelling is ん; anything else is a unit of its own typed as written. Then a kana and the
// small kana after it become one unit, so that KIXYA and KYA both type きゃ.
int ParseUnits(std::string_view line, ParsedUnit* units) {
  int count = 0;
  for (int at = 0; at < static_cast<int>(line.size());) {
    ParsedUnit unit{ParsedUnit::kLiteral, at, 1, nullptr, nullptr, nullptr};
    const char c = line[static_cast<std::size_t>(at)];
    if (IsUpperLetter(c)) {
      int length = 0;
      const KanaSpellings* entry = LongestSpelling(line.substr(static_cast<std::size_t>(at)), length);
      const bool doubled =
          at + 1 < static_cast<int>(line.size()) && line[static_cast<std::size_t>(at) + 1] == c && IsDoublingLetter(c);
      if (doubled) {
        unit.kind = ParsedUnit::kSmallTsu;
      } else if (entry != nullptr) {
        unit.length = length;
        unit.entry = entry;
        unit.kind = entry->kana == kSyllabicNKana  ? ParsedUnit::kSyllabicN
                    : entry->kana == kSmallTsuKana ? ParsedUnit::kSmallTsu
                                                   : ParsedUnit::kKana;
        if (unit.kind == ParsedUnit::kKana) SplitPair(unit);
      } else if (c == 'N') {
        unit.kind = ParsedUnit::kSyllabicN;
      }
    }
    at += unit.length;
    if (count > 0 && unit.kind == ParsedUnit::kKana && IsSmallKana(unit.entry->kana)) {
      ParsedUnit& before = units[count - 1];
      if (before.kind == ParsedUnit::kKana && IsOneKana(*before.entry) &&
          before.length + unit.length <= kSpellingKeys) {
        char pair[8];
        std::memcpy(pair, before.entry->kana, 3);
        std::memcpy(pair + 3, unit.entry->kana, 3);
        if (const KanaSpellings* joined = FindKana(std::string_view(pair, 6))) {
          before = ParsedUnit{ParsedUnit::kKana, before.start, before.length + unit.length, joined,
                              before.entry,      unit.entry};
          continue;
        }
      }
    }
    units[count++] = unit;
  }
  return count;
}

// Appends a spelling to the unit being built unless it is there already or does not fit.
void AddSpelling(RomajiLine& line, RomajiUnit& unit, std::string_view keys, UnitSpelling::Rule rule) {
  if (keys.empty() || keys.size() > static_cast<std::size_t>(kSpellingKeys)) return;
  if (unit.spellingCount >= kUnitSpellings) return;
  for (int i = 0; i < unit.spellingCount; ++i) {
    if (line.spellings[unit.firstSpelling + i].keys == keys) return;
  }
  UnitSpelling& s = line.spellings[unit.firstSpelling + unit.spellingCount];
  std::memcpy(s.keys, keys.data(), keys.size());
  s.keys[keys.size()] = '\0';
  s.length = static_cast<std::uint8_t>(keys.size());
  s.rule = rule;
  ++unit.spellingCount;
  ++line.spellingCount;
}

// The keys the player may begin `unit` with (a doubled っ counts its letter).
bool UnitBeginsWith(const RomajiLine& line, const RomajiUnit& unit, int key) {
  for (int i = 0; i < unit.spellingCount; ++i) {
    if (KeyTypes(line.spellings[unit.firstSpelling + i].keys[0], key)) return true;
  }
  return false;
}

// The spellings of one unit, the written one first. `next` is the unit after it, whose spellings
// are already in place (units are filled from the end), or null at the end of the line.
void FillSpellings(RomajiLine& line, RomajiUnit& unit, const ParsedUnit& parsed, const RomajiUnit* next) {
  const std::string_view written(line.line + unit.start, unit.length);
  switch (parsed.kind) {
    case ParsedUnit::kLiteral: AddSpelling(line, unit, written, UnitSpelling::kAlways); return;
    case ParsedUnit::kKana:
      AddSpelling(line, unit, written, UnitSpelling::kAlways);
      ForEachSpelling(*parsed.entry, [&](std::string_view s) { AddSpelling(line, unit, s, UnitSpelling::kAlways); });
      if (parsed.first != nullptr && parsed.small != nullptr) {
        ForEachSpelling(*parsed.first, [&](std::string_view a) {
          ForEachSpelling(*parsed.small, [&](std::string_view b) {
            char both[2 * kSpellingKeys + 1];
            if (a.size() + b.size() > static_cast<std::size_t>(kSpellingKeys)) return;
            std::memcpy(both, a.data(), a.size());
            std::memcpy(both + a.size(), b.data(), b.size());
            AddSpelling(line, unit, std::string_view(both, a.size() + b.size()), UnitSpelling::kAlways);
          });
        });
      }
      return;
    case ParsedUnit::kSyllabicN:
      AddSpelling(line, unit, written, UnitSpelling::kAlways);
      ForEachSpelling(*FindKana(kSyllabicNKana),
                      [&](std::string_view s) { AddSpelling(line, unit, s, UnitSpelling::kAlways); });
      AddSpelling(line, unit, "N", UnitSpelling::kSingleN);
      return;
    case ParsedUnit::kSmallTsu:
      AddSpelling(line, unit, written, written.size() == 1 ? UnitSpelling::kDoubled : UnitSpelling::kAlways);
      ForEachSpelling(*FindKana(kSmallTsuKana),
                      [&](std::string_view s) { AddSpelling(line, unit, s, UnitSpelling::kAlways); });
      if (next == nullptr) return;
      for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (IsDoublingLetter(letter) && UnitBeginsWith(line, *next, letter)) {
          AddSpelling(line, unit, std::string_view(&letter, 1), UnitSpelling::kDoubled);
        }
      }
      return;
  }
}

const UnitSpelling& SpellingOf(const RomajiLine& line, int index) {
  return line.spellings[line.units[line.unit].firstSpelling + index];
}

// Moves on to unit `index`: every spelling alive, or those beginning with `required`.
void EnterUnit(RomajiLine& line, int index, char required) {
  line.unit = index;
  line.unitTyped = 0;
  line.alive = 0;
  line.required = required;
  if (index >= line.unitCount) return;
  const RomajiUnit& unit = line.units[index];
  for (int i = 0; i < unit.spellingCount; ++i) {
    if (required == 0 || line.spellings[unit.firstSpelling + i].keys[0] == required) line.alive |= 1u << i;
  }
  if (line.alive == 0) line.alive = (unit.spellingCount >= 32 ? 0u : (1u << unit.spellingCount)) - 1u;
}

void CloseUnit(RomajiLine& line, const UnitSpelling& taken) {
  EnterUnit(line, line.unit + 1, taken.rule == UnitSpelling::kDoubled ? taken.keys[0] : '\0');
}

// Whether the current unit, typed whole as `taken`, may end here with `key` beginning the next.
bool MayCloseBefore(const RomajiLine& line, const UnitSpelling& taken, int key) {
  if (line.unit + 1 >= line.unitCount) return false;
  const RomajiUnit& next = line.units[line.unit + 1];
  switch (taken.rule) {
    case UnitSpelling::kAlways: return UnitBeginsWith(line, next, key);
    case UnitSpelling::kSingleN: return TakesSingleNBefore(key) && UnitBeginsWith(line, next, key);
    case UnitSpelling::kDoubled: return KeyTypes(taken.keys[0], key) && UnitBeginsWith(line, next, key);
  }
  return false;
}

// After a key: a unit typed whole ends at once when nothing longer can follow; the last unit
// ends as soon as one of its spellings that may end a line is typed whole.
void SettleUnit(RomajiLine& line) {
  const bool last = line.unit + 1 == line.unitCount;
  int whole = -1;
  bool longer = false;
  for (int i = 0; i < line.units[line.unit].spellingCount; ++i) {
    if ((line.alive & (1u << i)) == 0) continue;
    const UnitSpelling& s = SpellingOf(line, i);
    if (s.length > line.unitTyped) {
      longer = true;
    } else if (whole < 0 && (s.rule == UnitSpelling::kAlways || (!last && s.rule == UnitSpelling::kDoubled))) {
      whole = i;
    }
  }
  if (whole < 0) return;
  if (last) {
    line.unit = line.unitCount;
    return;
  }
  if (!longer) CloseUnit(line, SpellingOf(line, whole));
}

// Keeps the spellings alive that take `key` next; true when any does.
bool Extend(RomajiLine& line, int key) {
  std::uint32_t next = 0;
  for (int i = 0; i < line.units[line.unit].spellingCount; ++i) {
    if ((line.alive & (1u << i)) == 0) continue;
    const UnitSpelling& s = SpellingOf(line, i);
    if (s.length > line.unitTyped && KeyTypes(s.keys[line.unitTyped], key)) next |= 1u << i;
  }
  if (next == 0) return false;
  line.alive = next;
  ++line.unitTyped;
  SettleUnit(line);
  return true;
}

}  // namespace

void StartRomajiLine(RomajiLine& line, const char* keys, SpellingMode mode) {
  std::size_t length = std::strlen(keys);
  if (length > static_cast<std::size_t>(kRomajiLineBytes)) length = kRomajiLineBytes;
  std::memcpy(line.line, keys, length);
  line.line[length] = '\0';
  line.lineLength = static_cast<std::int32_t>(length);

  ParsedUnit parsed[kRomajiLineBytes];
  int count = 0;
  if (mode == SpellingMode::kStrict) {
    for (int at = 0; at < line.lineLength; ++at)
      parsed[count++] = {ParsedUnit::kLiteral, at, 1, nullptr, nullptr, nullptr};
  } else {
    count = ParseUnits(std::string_view(line.line, length), parsed);
  }
  line.unitCount = count;
  // Each unit gets a block of kUnitSpellings; filled from the end, so that a っ knows how the unit
  // after it may begin.
  line.spellingCount = 0;
  for (int i = count - 1; i >= 0; --i) {
    RomajiUnit& unit = line.units[i];
    unit.start = static_cast<std::uint8_t>(parsed[i].start);
    unit.length = static_cast<std::uint8_t>(parsed[i].length);
    unit.firstSpelling = static_cast<std::uint16_t>(i * kUnitSpellings);
    unit.spellingCount = 0;
    FillSpellings(line, unit, parsed[i], i + 1 < count ? &line.units[i + 1] : nullptr);
  }
  EnterUnit(line, 0, '\0');
}

bool TypeRomajiKey(RomajiLine& line, int key) {
  if (RomajiLineComplete(line)) return false;
  if (Extend(line, key)) return true;
  // The unit may already be typed whole in a spelling that waited for this key (the one N of ん
  // before a consonant, a doubled letter): end it, and let the key begin the next unit.
  for (int i = 0; i < line.units[line.unit].spellingCount; ++i) {
    if ((line.alive & (1u << i)) == 0) continue;
    const UnitSpelling& s = SpellingOf(line, i);
    if (s.length != line.unitTyped || !MayCloseBefore(line, s, key)) continue;
    CloseUnit(line, s);
    return Extend(line, key);
  }
  return false;
}

bool RomajiLineComplete(const RomajiLine& line) { return line.unit >= line.unitCount; }

int RemainingRomajiKeys(const RomajiLine& line, char* out, int room) {
  int written = 0;
  auto put = [&](const char* text, int length) {
    for (int i = 0; i < length && written + 1 < room; ++i) out[written++] = text[i];
  };
  // The current unit in the first spelling still alive, each later one as written, except after
  // a doubled letter: the unit after it shows its first spelling that begins with that letter.
  char required = '\0';
  for (int index = line.unit; index < line.unitCount; ++index) {
    const RomajiUnit& unit = line.units[index];
    const bool current = index == line.unit;
    const UnitSpelling* shown = nullptr;
    for (int i = 0; i < unit.spellingCount && shown == nullptr; ++i) {
      const UnitSpelling& s = line.spellings[unit.firstSpelling + i];
      const bool fits = current ? (line.alive & (1u << i)) != 0 : required == '\0' || s.keys[0] == required;
      if (fits) shown = &s;
    }
    if (shown == nullptr) shown = &line.spellings[unit.firstSpelling];  // every unit has its written one
    const int from = current ? line.unitTyped : 0;
    put(shown->keys + from, shown->length - from);
    required = shown->rule == UnitSpelling::kDoubled ? shown->keys[0] : '\0';
  }
  if (room > 0) out[written] = '\0';
  return written;
}
