// The romaji table: the spellings of a widely used Japanese input method, upper-cased, for the
// keys a player has (letters only: its rows with punctuation and its symbol rows are left out).
#include "game/romaji_table.h"

#include <algorithm>
#include <cstring>

// The kana are names compared byte for byte; the build reads and keeps them as UTF-8.
static_assert(sizeof("ん") == 4, "the source and execution character sets must be UTF-8");

namespace {

// The table keeps its rows of five kana, as a kana chart has them.
// clang-format off
constexpr KanaSpellings kTable[] = {
    // One kana each. Small kana on their own take X or L before the vowel.
    {"あ", "A"}, {"い", "I"}, {"う", "U WU WHU"}, {"え", "E"}, {"お", "O"},
    {"か", "KA CA"}, {"き", "KI"}, {"く", "KU CU QU"}, {"け", "KE"}, {"こ", "KO CO"},
    {"さ", "SA"}, {"し", "SHI SI CI"}, {"す", "SU"}, {"せ", "SE CE"}, {"そ", "SO"},
    {"た", "TA"}, {"ち", "CHI TI"}, {"つ", "TSU TU"}, {"て", "TE"}, {"と", "TO"},
    {"な", "NA"}, {"に", "NI"}, {"ぬ", "NU"}, {"ね", "NE"}, {"の", "NO"},
    {"は", "HA"}, {"ひ", "HI"}, {"ふ", "FU HU"}, {"へ", "HE"}, {"ほ", "HO"},
    {"ま", "MA"}, {"み", "MI"}, {"む", "MU"}, {"め", "ME"}, {"も", "MO"},
    {"や", "YA"}, {"ゆ", "YU"}, {"よ", "YO"}, {"ら", "RA"}, {"り", "RI"},
    {"る", "RU"}, {"れ", "RE"}, {"ろ", "RO"}, {"わ", "WA"}, {"ゐ", "WYI"},
    {"ゑ", "WYE"}, {"を", "WO"}, {"が", "GA"}, {"ぎ", "GI"}, {"ぐ", "GU"},
    {"げ", "GE"}, {"ご", "GO"}, {"ざ", "ZA"}, {"じ", "JI ZI"}, {"ず", "ZU"},
    {"ぜ", "ZE"}, {"ぞ", "ZO"}, {"だ", "DA"}, {"ぢ", "DI"}, {"づ", "DU"},
    {"で", "DE"}, {"ど", "DO"}, {"ば", "BA"}, {"び", "BI"}, {"ぶ", "BU"},
    {"べ", "BE"}, {"ぼ", "BO"}, {"ぱ", "PA"}, {"ぴ", "PI"}, {"ぷ", "PU"},
    {"ぺ", "PE"}, {"ぽ", "PO"}, {"ゔ", "VU"}, {"ぁ", "XA LA"}, {"ぃ", "XI LI LYI XYI"},
    {"ぅ", "XU LU"}, {"ぇ", "XE LE LYE XYE"}, {"ぉ", "XO LO"}, {"ゃ", "XYA LYA"}, {"ゅ", "XYU LYU"},
    {"ょ", "XYO LYO"}, {"ゎ", "XWA LWA"}, {"ゕ", "XKA LKA"}, {"ゖ", "XKE LKE"},
    // A kana and its small kana, typed as one sound. Typing the two kana one after the other
    // (KIXYA for きゃ) is the key-line reader's own rule.
    {"きゃ", "KYA"}, {"きぃ", "KYI"}, {"きゅ", "KYU"}, {"きぇ", "KYE"},
    {"きょ", "KYO"}, {"ぎゃ", "GYA"}, {"ぎぃ", "GYI"}, {"ぎゅ", "GYU"},
    {"ぎぇ", "GYE"}, {"ぎょ", "GYO"}, {"しゃ", "SHA SYA"}, {"しぃ", "SYI"},
    {"しゅ", "SHU SYU"}, {"しぇ", "SHE SYE"}, {"しょ", "SHO SYO"}, {"じゃ", "JA ZYA JYA"},
    {"じぃ", "ZYI JYI"}, {"じゅ", "JU ZYU JYU"}, {"じぇ", "JE ZYE JYE"}, {"じょ", "JO ZYO JYO"},
    {"ちゃ", "CHA TYA CYA"}, {"ちぃ", "TYI CYI"}, {"ちゅ", "CHU TYU CYU"}, {"ちぇ", "CHE TYE CYE"},
    {"ちょ", "CHO TYO CYO"}, {"ぢゃ", "DYA"}, {"ぢぃ", "DYI"}, {"ぢゅ", "DYU"},
    {"ぢぇ", "DYE"}, {"ぢょ", "DYO"}, {"にゃ", "NYA"}, {"にぃ", "NYI"},
    {"にゅ", "NYU"}, {"にぇ", "NYE"}, {"にょ", "NYO"}, {"ひゃ", "HYA"},
    {"ひぃ", "HYI"}, {"ひゅ", "HYU"}, {"ひぇ", "HYE"}, {"ひょ", "HYO"},
    {"びゃ", "BYA"}, {"びぃ", "BYI"}, {"びゅ", "BYU"}, {"びぇ", "BYE"},
    {"びょ", "BYO"}, {"ぴゃ", "PYA"}, {"ぴぃ", "PYI"}, {"ぴゅ", "PYU"},
    {"ぴぇ", "PYE"}, {"ぴょ", "PYO"}, {"みゃ", "MYA"}, {"みぃ", "MYI"},
    {"みゅ", "MYU"}, {"みぇ", "MYE"}, {"みょ", "MYO"}, {"りゃ", "RYA"},
    {"りぃ", "RYI"}, {"りゅ", "RYU"}, {"りぇ", "RYE"}, {"りょ", "RYO"},
    {"ふぁ", "FA HWA"}, {"ふぃ", "FI HWI"}, {"ふぇ", "FE HWE"}, {"ふぉ", "FO HWO"},
    {"ふゃ", "FYA"}, {"ふゅ", "FYU HWYU"}, {"ふょ", "FYO"}, {"ゔぁ", "VA"},
    {"ゔぃ", "VI VYI"}, {"ゔぇ", "VE VYE"}, {"ゔぉ", "VO"}, {"ゔゃ", "VYA"},
    {"ゔゅ", "VYU"}, {"ゔょ", "VYO"}, {"てゃ", "THA"}, {"てぃ", "THI"},
    {"てゅ", "THU"}, {"てぇ", "THE"}, {"てょ", "THO"}, {"でゃ", "DHA"},
    {"でぃ", "DHI"}, {"でゅ", "DHU"}, {"でぇ", "DHE"}, {"でょ", "DHO"},
    {"とぅ", "TWU"}, {"どぅ", "DWU"}, {"つぁ", "TSA"}, {"つぃ", "TSI"},
    {"つぇ", "TSE"}, {"つぉ", "TSO"}, {"うぁ", "WHA"}, {"うぃ", "WI WHI"},
    {"うぇ", "WE WHE"}, {"うぉ", "WHO"}, {"いぇ", "YE"}, {"くぁ", "QA KWA"},
    {"くぃ", "QI KWI"}, {"くぇ", "QE KWE"}, {"くぉ", "QO KWO"}, {"ぐぁ", "GWA"},
    {"ぐぃ", "GWI", kNoInputMethod}, {"ぐぇ", "GWE", kNoInputMethod}, {"ぐぉ", "GWO", kNoInputMethod}, {"すぃ", "SWI", kNoInputMethod},
    {"ずぃ", "ZWI", kNoInputMethod}, {"とぁ", "TWA", kInputMethodOnly}, {"とぃ", "TWI", kInputMethodOnly}, {"とぇ", "TWE", kInputMethodOnly},
    {"とぉ", "TWO", kInputMethodOnly}, {"どぁ", "DWA", kInputMethodOnly}, {"どぃ", "DWI", kInputMethodOnly}, {"どぇ", "DWE", kInputMethodOnly},
    {"どぉ", "DWO", kInputMethodOnly},
    // ん and っ: beside these, a single N before most consonants, and a doubled consonant.
    {"ん", "NN XN"}, {"っ", "XTU LTU XTSU LTSU"},
};
// clang-format on

constexpr std::string_view kSmallKana[] = {"ぁ", "ぃ", "ぅ", "ぇ", "ぉ", "ゃ", "ゅ", "ょ", "ゎ", "ゕ", "ゖ"};

}  // namespace

std::span<const KanaSpellings> KanaTable() { return kTable; }

bool IsDoublingLetter(char letter) {
  // Every consonant an input method doubles into っ; N is not one of them (NN is ん).
  return letter != '\0' && std::strchr("BCDFGHJKLMPQRSTVWXYZ", letter) != nullptr;
}

bool IsSmallKana(std::string_view kana) {
  return std::find(std::begin(kSmallKana), std::end(kSmallKana), kana) != std::end(kSmallKana);
}

std::string_view CanonicalSpelling(const KanaSpellings& entry) {
  const std::string_view all(entry.spellings);
  return all.substr(0, all.find(' '));
}

const KanaSpellings* FindKana(std::string_view kana) {
  for (const KanaSpellings& entry : kTable) {
    if (kana == entry.kana) return &entry;
  }
  return nullptr;
}
