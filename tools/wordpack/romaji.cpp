// Kana readings to key lines: the upper-case romaji a player types for a word in the game.
#include "romaji.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

#include "game/romaji_table.h"

namespace {

constexpr char32_t kSmallTsu = U'っ';
constexpr char32_t kSyllabicN = U'ん';
constexpr char32_t kLongMark = U'ー';

// Decodes one UTF-8 sequence at `at`; nothing for a malformed, overlong or surrogate sequence.
std::optional<char32_t> DecodeOne(std::string_view text, std::size_t& at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  int extra = 0;
  char32_t cp = 0;
  char32_t lowest = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, lowest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, lowest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, lowest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() - at <= static_cast<std::size_t>(extra)) return std::nullopt;
  for (int i = 1; i <= extra; ++i) {
    const unsigned char next = byte(at + i);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (next & 0x3F);
  }
  if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  at += extra + 1;
  return cp;
}

std::optional<std::u32string> Decode(std::string_view text) {
  std::u32string out;
  for (std::size_t at = 0; at < text.size();) {
    auto cp = DecodeOne(text, at);
    if (!cp) return std::nullopt;
    out.push_back(*cp);
  }
  return out;
}

std::u32string DecodeTable(const char* kana) { return Decode(kana).value_or(std::u32string()); }

std::string EncodeOne(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// The game's romaji table, canonical spellings only: every kana and kana pair the builder spells
// as one (っ and ん depend on what follows them and are spelled below).
const std::map<std::u32string, std::string>& SpellingTable() {
  static const std::map<std::u32string, std::string> table = [] {
    std::map<std::u32string, std::string> built;
    for (const KanaSpellings& entry : KanaTable()) {
      if (entry.role == kInputMethodOnly || entry.kana == kSyllabicNKana || entry.kana == kSmallTsuKana) continue;
      built.emplace(DecodeTable(entry.kana), std::string(CanonicalSpelling(entry)));
    }
    return built;
  }();
  return table;
}

// Folds the characters that have a hiragana or ASCII twin onto it: katakana (ァ to ヶ) onto
// hiragana, full-width letters, digits and "－" onto ASCII, the ideographic blank onto " ".
char32_t Fold(char32_t cp) {
  if (cp >= U'ァ' && cp <= U'ヶ') return cp - (U'ァ' - U'ぁ');
  if ((cp >= U'０' && cp <= U'９') || (cp >= U'Ａ' && cp <= U'Ｚ') || (cp >= U'ａ' && cp <= U'ｚ') || cp == U'－')
    return cp - (U'０' - U'0');
  if (cp == U'\u3000') return U' ';
  return cp;
}

bool IsAsciiLetter(char32_t cp) { return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z'); }

// One piece of the reading: a spelled syllable or character, or っ or ん waiting for what
// follows them.
struct Piece {
  enum Kind { kSpelled, kSmallTsu, kSyllabicN } kind;
  std::string keys;
  bool kana;  // spelled from kana (not a letter, digit, blank or "-" taken as it is)
};

bool IsVowel(char c) { return c == 'A' || c == 'I' || c == 'U' || c == 'E' || c == 'O'; }

}  // namespace

KeyLine ReadingToKeys(std::string_view reading) {
  KeyLine result;
  const auto decoded = Decode(reading);
  if (!decoded) {
    result.badUtf8 = true;
    return result;
  }
  std::u32string text;
  for (char32_t cp : *decoded) text.push_back(Fold(cp));

  const auto& table = SpellingTable();
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t cp = text[i];
    if (cp == kSmallTsu) {
      pieces.push_back({Piece::kSmallTsu, "", true});
      ++i;
      continue;
    }
    if (cp == kSyllabicN) {
      pieces.push_back({Piece::kSyllabicN, "", true});
      ++i;
      continue;
    }
    if (i + 1 < text.size()) {
      auto pair = table.find(text.substr(i, 2));
      if (pair != table.end()) {
        pieces.push_back({Piece::kSpelled, pair->second, true});
        i += 2;
        continue;
      }
    }
    auto single = table.find(text.substr(i, 1));
    if (single != table.end()) {
      pieces.push_back({Piece::kSpelled, single->second, true});
    } else if (cp == kLongMark || cp == U'-') {
      pieces.push_back({Piece::kSpelled, "-", cp == kLongMark});
    } else if (IsAsciiLetter(cp) || (cp >= '0' && cp <= '9') || cp == ' ') {
      const char c = static_cast<char>(cp >= 'a' && cp <= 'z' ? cp - ('a' - 'A') : cp);
      pieces.push_back({Piece::kSpelled, std::string(1, c), false});
    } else {
      const std::string shown = EncodeOne(decoded->at(i));
      if (std::find(result.unknown.begin(), result.unknown.end(), shown) == result.unknown.end())
        result.unknown.push_back(shown);
    }
    ++i;
  }
  if (!result.unknown.empty()) return result;

  // っ first: it doubles the first letter of the kana syllable after it, when that is a
  // consonant an input method doubles (not N, which would make ん, and not the X of a small
  // kana); ち and its pairs take C (CCHI).
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].kind != Piece::kSmallTsu) continue;
    pieces[i].kind = Piece::kSpelled;
    pieces[i].keys = "XTU";
    if (i + 1 == pieces.size()) continue;
    const Piece& next = pieces[i + 1];
    if (next.kind != Piece::kSpelled || !next.kana) continue;
    const char first = next.keys[0];
    if (first < 'A' || first > 'Z' || IsVowel(first) || first == 'N' || first == 'X') continue;
    pieces[i].keys = next.keys.compare(0, 2, "CH") == 0 ? "C" : std::string(1, first);
  }
  // Then ん: a single N only where the next key is a consonant that cannot join it (so not a
  // vowel, Y or N); NN everywhere else, the end of the reading included.
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].kind != Piece::kSyllabicN) continue;
    pieces[i].kind = Piece::kSpelled;
    pieces[i].keys = "NN";
    if (i + 1 == pieces.size()) continue;
    const Piece& next = pieces[i + 1];
    const char first = next.kind == Piece::kSpelled ? next.keys[0] : 'N';
    if (first >= 'A' && first <= 'Z' && !IsVowel(first) && first != 'Y' && first != 'N') pieces[i].keys = "N";
  }
  for (const Piece& piece : pieces) result.keys += piece.keys;
  return result;
}
