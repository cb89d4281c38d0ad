// Kana readings to key lines: the upper-case romaji a player types for a word in the game.
#include "romaji.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

namespace {

// One kana, or a kana and the small kana after it, and its spelling. The tables are written in
// hiragana; katakana is folded onto hiragana before the look-up.
struct Spelling {
  const char8_t* kana;
  const char* keys;
};

// Every hiragana that has a spelling of its own. っ and ん are absent: their spelling depends
// on what follows them.
constexpr Spelling kSingles[] = {
    {u8"あ", "A"},    {u8"い", "I"},    {u8"う", "U"},    {u8"え", "E"},    {u8"お", "O"},
    {u8"か", "KA"},   {u8"き", "KI"},   {u8"く", "KU"},   {u8"け", "KE"},   {u8"こ", "KO"},
    {u8"さ", "SA"},   {u8"し", "SHI"},  {u8"す", "SU"},   {u8"せ", "SE"},   {u8"そ", "SO"},
    {u8"た", "TA"},   {u8"ち", "CHI"},  {u8"つ", "TSU"},  {u8"て", "TE"},   {u8"と", "TO"},
    {u8"な", "NA"},   {u8"に", "NI"},   {u8"ぬ", "NU"},   {u8"ね", "NE"},   {u8"の", "NO"},
    {u8"は", "HA"},   {u8"ひ", "HI"},   {u8"ふ", "FU"},   {u8"へ", "HE"},   {u8"ほ", "HO"},
    {u8"ま", "MA"},   {u8"み", "MI"},   {u8"む", "MU"},   {u8"め", "ME"},   {u8"も", "MO"},
    {u8"や", "YA"},   {u8"ゆ", "YU"},   {u8"よ", "YO"},
    {u8"ら", "RA"},   {u8"り", "RI"},   {u8"る", "RU"},   {u8"れ", "RE"},   {u8"ろ", "RO"},
    {u8"わ", "WA"},   {u8"ゐ", "WYI"},  {u8"ゑ", "WYE"},  {u8"を", "WO"},
    {u8"が", "GA"},   {u8"ぎ", "GI"},   {u8"ぐ", "GU"},   {u8"げ", "GE"},   {u8"ご", "GO"},
    {u8"ざ", "ZA"},   {u8"じ", "JI"},   {u8"ず", "ZU"},   {u8"ぜ", "ZE"},   {u8"ぞ", "ZO"},
    {u8"だ", "DA"},   {u8"ぢ", "DI"},   {u8"づ", "DU"},   {u8"で", "DE"},   {u8"ど", "DO"},
    {u8"ば", "BA"},   {u8"び", "BI"},   {u8"ぶ", "BU"},   {u8"べ", "BE"},   {u8"ぼ", "BO"},
    {u8"ぱ", "PA"},   {u8"ぴ", "PI"},   {u8"ぷ", "PU"},   {u8"ぺ", "PE"},   {u8"ぽ", "PO"},
    {u8"ゔ", "VU"},
    // Small kana on their own: the X forms every input method accepts.
    {u8"ぁ", "XA"},   {u8"ぃ", "XI"},   {u8"ぅ", "XU"},   {u8"ぇ", "XE"},   {u8"ぉ", "XO"},
    {u8"ゃ", "XYA"},  {u8"ゅ", "XYU"},  {u8"ょ", "XYO"},  {u8"ゎ", "XWA"},  {u8"ゕ", "XKA"},
    {u8"ゖ", "XKE"},
};

// A kana with the small kana after it, typed as one syllable.
constexpr Spelling kPairs[] = {
    {u8"きゃ", "KYA"}, {u8"きぃ", "KYI"}, {u8"きゅ", "KYU"}, {u8"きぇ", "KYE"}, {u8"きょ", "KYO"},
    {u8"ぎゃ", "GYA"}, {u8"ぎぃ", "GYI"}, {u8"ぎゅ", "GYU"}, {u8"ぎぇ", "GYE"}, {u8"ぎょ", "GYO"},
    {u8"しゃ", "SHA"}, {u8"しぃ", "SYI"}, {u8"しゅ", "SHU"}, {u8"しぇ", "SHE"}, {u8"しょ", "SHO"},
    {u8"じゃ", "JA"},  {u8"じぃ", "ZYI"}, {u8"じゅ", "JU"},  {u8"じぇ", "JE"},  {u8"じょ", "JO"},
    {u8"ちゃ", "CHA"}, {u8"ちぃ", "TYI"}, {u8"ちゅ", "CHU"}, {u8"ちぇ", "CHE"}, {u8"ちょ", "CHO"},
    {u8"ぢゃ", "DYA"}, {u8"ぢぃ", "DYI"}, {u8"ぢゅ", "DYU"}, {u8"ぢぇ", "DYE"}, {u8"ぢょ", "DYO"},
    {u8"にゃ", "NYA"}, {u8"にぃ", "NYI"}, {u8"にゅ", "NYU"}, {u8"にぇ", "NYE"}, {u8"にょ", "NYO"},
    {u8"ひゃ", "HYA"}, {u8"ひぃ", "HYI"}, {u8"ひゅ", "HYU"}, {u8"ひぇ", "HYE"}, {u8"ひょ", "HYO"},
    {u8"びゃ", "BYA"}, {u8"びぃ", "BYI"}, {u8"びゅ", "BYU"}, {u8"びぇ", "BYE"}, {u8"びょ", "BYO"},
    {u8"ぴゃ", "PYA"}, {u8"ぴぃ", "PYI"}, {u8"ぴゅ", "PYU"}, {u8"ぴぇ", "PYE"}, {u8"ぴょ", "PYO"},
    {u8"みゃ", "MYA"}, {u8"みぃ", "MYI"}, {u8"みゅ", "MYU"}, {u8"みぇ", "MYE"}, {u8"みょ", "MYO"},
    {u8"りゃ", "RYA"}, {u8"りぃ", "RYI"}, {u8"りゅ", "RYU"}, {u8"りぇ", "RYE"}, {u8"りょ", "RYO"},
    {u8"ふぁ", "FA"},  {u8"ふぃ", "FI"},  {u8"ふぇ", "FE"},  {u8"ふぉ", "FO"},
    {u8"ふゃ", "FYA"}, {u8"ふゅ", "FYU"}, {u8"ふょ", "FYO"},
    {u8"ゔぁ", "VA"},  {u8"ゔぃ", "VI"},  {u8"ゔぇ", "VE"},  {u8"ゔぉ", "VO"},
    {u8"ゔゃ", "VYA"}, {u8"ゔゅ", "VYU"}, {u8"ゔょ", "VYO"},
    {u8"てゃ", "THA"}, {u8"てぃ", "THI"}, {u8"てゅ", "THU"}, {u8"てぇ", "THE"}, {u8"てょ", "THO"},
    {u8"でゃ", "DHA"}, {u8"でぃ", "DHI"}, {u8"でゅ", "DHU"}, {u8"でぇ", "DHE"}, {u8"でょ", "DHO"},
    {u8"とぅ", "TWU"}, {u8"どぅ", "DWU"},
    {u8"つぁ", "TSA"}, {u8"つぃ", "TSI"}, {u8"つぇ", "TSE"}, {u8"つぉ", "TSO"},
    {u8"うぁ", "WHA"}, {u8"うぃ", "WI"},  {u8"うぇ", "WE"},  {u8"うぉ", "WHO"},
    {u8"いぇ", "YE"},
    {u8"くぁ", "QA"},  {u8"くぃ", "QI"},  {u8"くぇ", "QE"},  {u8"くぉ", "QO"},
    {u8"ぐぁ", "GWA"}, {u8"ぐぃ", "GWI"}, {u8"ぐぇ", "GWE"}, {u8"ぐぉ", "GWO"},
    {u8"すぃ", "SWI"}, {u8"ずぃ", "ZWI"},
};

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

std::u32string DecodeTable(const char8_t* kana) {
  const std::string_view text(reinterpret_cast<const char*>(kana));
  return Decode(text).value_or(std::u32string());
}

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

const std::map<std::u32string, std::string>& SpellingTable() {
  static const std::map<std::u32string, std::string> table = [] {
    std::map<std::u32string, std::string> built;
    for (const Spelling& s : kSingles) built.emplace(DecodeTable(s.kana), s.keys);
    for (const Spelling& s : kPairs) built.emplace(DecodeTable(s.kana), s.keys);
    return built;
  }();
  return table;
}

// Folds the characters that have a hiragana or ASCII twin onto it: katakana (ァ to ヶ) onto
// hiragana, full-width letters, digits and "－" onto ASCII, the ideographic blank onto " ".
char32_t Fold(char32_t cp) {
  if (cp >= U'ァ' && cp <= U'ヶ') return cp - (U'ァ' - U'ぁ');
  if ((cp >= U'０' && cp <= U'９') || (cp >= U'Ａ' && cp <= U'Ｚ') || (cp >= U'ａ' && cp <= U'ｚ') ||
      cp == U'－')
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
    if (first >= 'A' && first <= 'Z' && !IsVowel(first) && first != 'Y' && first != 'N')
      pieces[i].keys = "N";
  }
  for (const Piece& piece : pieces) result.keys += piece.keys;
  return result;
}
