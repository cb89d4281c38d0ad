// Key lines read as romaji: the table against an input method's own, and what a player's keys do
// to a line (hits, misses, the keys the title shows after each one).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/romaji.h"
#include "game/romaji_table.h"

namespace {

// One row of the input method's table.
struct ImeRow {
  std::string input;    // lower case
  std::string kana;     // UTF-8
  std::string pending;  // the key left for the next kana (doubled consonants)
};

std::vector<ImeRow> ReadImeTable() {
  std::ifstream in(std::string(BRIMET_SOURCE_DIR) + "/tests/data/romaji-ime.tsv");
  std::vector<ImeRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    ImeRow row;
    std::getline(fields, row.input, '\t');
    std::getline(fields, row.kana, '\t');
    std::getline(fields, row.pending, '\t');
    rows.push_back(row);
  }
  return rows;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return text;
}

std::vector<std::string> SpellingsOf(const KanaSpellings& entry) {
  std::vector<std::string> out;
  std::istringstream words(entry.spellings);
  for (std::string w; words >> w;) out.push_back(w);
  return out;
}

// Small katakana the input method gives for XKA and XKE, read as the hiragana they match.
std::string FoldKana(const std::string& kana) {
  if (kana == "ヵ") return "ゕ";
  if (kana == "ヶ") return "ゖ";
  return kana;
}

bool IsKana(const std::string& utf8) {
  // Hiragana and katakana are U+3041-U+30FF: E3 81 81 to E3 83 BF in UTF-8.
  for (std::size_t i = 0; i < utf8.size(); i += 3) {
    if (utf8.size() - i < 3 || static_cast<unsigned char>(utf8[i]) != 0xE3) return false;
    const unsigned char second = static_cast<unsigned char>(utf8[i + 1]);
    if (second < 0x81 || second > 0x83) return false;
  }
  return !utf8.empty();
}

TEST(RomajiTable, TakesEverySpellingOfTheInputMethodThatThePlayersKeysCanType) {
  const std::vector<ImeRow> rows = ReadImeTable();
  ASSERT_GT(rows.size(), 300u) << "the reference table is missing";
  std::set<std::string> checked;
  for (const ImeRow& row : rows) {
    SCOPED_TRACE(row.input + " " + row.kana);
    const bool letters = row.input.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos;
    if (!letters || !IsKana(row.kana)) continue;  // punctuation, symbols: keys the game does not read
    if (!row.pending.empty()) {
      EXPECT_TRUE(IsDoublingLetter(Upper(row.pending)[0]));
      continue;
    }
    if (row.input == "n") continue;  // a single N: the reader's rule before consonants
    std::string input = row.input;
    std::string kana = FoldKana(row.kana);
    if (input.size() > 2 && input[0] == 'w' && input[1] == 'w') {  // っ before a W spelling
      EXPECT_TRUE(IsDoublingLetter('W'));
      EXPECT_EQ(kana.substr(0, 3), kSmallTsuKana);
      input = input.substr(1);
      kana = kana.substr(3);
    }
    const KanaSpellings* entry = FindKana(kana);
    ASSERT_NE(entry, nullptr);
    const std::vector<std::string> spellings = SpellingsOf(*entry);
    const bool listed = std::find(spellings.begin(), spellings.end(), Upper(input)) != spellings.end();
    // Or the two kana typed apart (とぅ as TWU is listed; はぁ is HA and XA).
    EXPECT_TRUE(listed) << "no spelling " << Upper(input);
    checked.insert(kana + " " + Upper(input));
  }
  // And the other way round: every spelling the table says an input method takes is one.
  for (const KanaSpellings& entry : KanaTable()) {
    const std::vector<std::string> spellings = SpellingsOf(entry);
    for (std::size_t i = 0; i < spellings.size(); ++i) {
      if (i == 0 && entry.role == kNoInputMethod) continue;
      EXPECT_TRUE(checked.count(std::string(entry.kana) + " " + spellings[i]) == 1)
          << entry.kana << " " << spellings[i] << " is no spelling of the input method";
    }
  }
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const bool doubles = std::any_of(rows.begin(), rows.end(), [&](const ImeRow& row) {
      return (!row.pending.empty() && Upper(row.pending)[0] == letter) ||
             (letter == 'W' && row.input.rfind("ww", 0) == 0);
    });
    EXPECT_EQ(IsDoublingLetter(letter), doubles) << letter;
  }
}

// Types `keys` one by one: '+' for a hit, '.' for a miss, and what is left after each key.
struct Typed {
  std::string marks;
  std::vector<std::string> left;
  bool complete;
};
Typed TypeKeys(RomajiLine& line, const std::string& keys) {
  Typed out{"", {}, false};
  for (const char key : keys) {
    out.marks += TypeRomajiKey(line, key) ? '+' : '.';
    char left[80];
    RemainingRomajiKeys(line, left, sizeof left);
    out.left.emplace_back(left);
  }
  out.complete = RomajiLineComplete(line);
  return out;
}

struct LineCase {
  const char* line;
  const char* keys;
  const char* marks;
  const char* left;  // what the title shows after the last key ("" once complete)
  bool complete;
};

void CheckCases(const std::vector<LineCase>& cases, SpellingMode mode) {
  auto line = std::make_unique<RomajiLine>();
  for (const LineCase& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " typed " + c.keys);
    StartRomajiLine(*line, c.line, mode);
    const Typed typed = TypeKeys(*line, c.keys);
    EXPECT_EQ(typed.marks, c.marks);
    EXPECT_EQ(typed.left.empty() ? std::string(c.line) : typed.left.back(), c.left);
    EXPECT_EQ(typed.complete, c.complete);
  }
}

TEST(RomajiLine, EverySpellingAnInputMethodTakes) {
  CheckCases(
      {
          {"SHASHINN", "SYASINN", "+++++++", "", true},
          {"TSUKUE", "TUKUE", "+++++", "", true},
          {"SHIO", "SIO", "+++", "", true},
          {"SHIO", "CIO", "+++", "", true},
          {"CHIKA", "TIKA", "++++", "", true},
          {"FUNE", "HUNE", "++++", "", true},
          {"JIKANN", "ZIKANN", "++++++", "", true},
          {"JAMU", "ZYAMU", "+++++", "", true},
          {"JAMU", "JYAMU", "+++++", "", true},
          {"OCHA", "OTYA", "++++", "", true},
          {"OCHA", "OCYA", "++++", "", true},
          {"SHOUGATSU", "SYOUGATU", "++++++++", "", true},
          {"KUSURI", "CUSURI", "++++++", "", true},
          {"KAKU", "CAQU", "++++", "", true},
          {"FAIRU", "HWAIRU", "++++++", "", true},
          {"PA-TI-", "PA-THI-", "++++.++", "", true},  // TH begins てぃ, not ち: a miss
          {"WI-KU", "WHI-KU", "++++++", "", true},
          {"KWA", "QA", "++", "", true},
      },
      SpellingMode::kRomaji);
}

TEST(RomajiLine, AKanaAndItsSmallKanaAsOneUnitOrTwo) {
  CheckCases(
      {
          {"KYAKU", "KILYAKU", "+++++++", "", true},
          {"KYAKU", "KIXYAKU", "+++++++", "", true},
          {"KIXYAKU", "KYAKU", "+++++", "", true},
          {"SHASHINN", "SHIXYASHINN", "+++++++++++", "", true},
          {"SHASHINN", "SILYASINN", "+++++++++", "", true},
          {"FAIRU", "FUXAIRU", "+++++++", "", true},
          {"UXINDOU", "WINNDOU", "+++++++", "", true},  // written apart, typed as one
          {"KYAKU", "KIKU", "++..", "XYAKU", false},    // き alone is no きゃ
      },
      SpellingMode::kRomaji);
}

TEST(RomajiLine, SmallTsuAsADoubledLetterOrOnItsOwn) {
  CheckCases(
      {
          {"KITTE", "KITTE", "+++++", "", true},
          {"KITTE", "KIXTUTE", "+++++++", "", true},
          {"KITTE", "KILTSUTE", "++++++++", "", true},
          {"MACCHA", "MATTYA", "++++++", "", true},  // the T of TYA doubled
          {"MACCHA", "MACCHA", "++++++", "", true},
          {"MACCHA", "MAXTUCYA", "++++++++", "", true},
          {"MACCHA", "MATCHA", "+++...", "TYA", false},  // a doubled T needs a ち spelled with T
          {"ZASSHI", "ZASSI", "+++++", "", true},
          {"KATTA", "KACCA", "++...", "TTA", false},  // C doubles nothing that types た
          {"MOTTO", "MOXTSUTO", "++++++++", "", true},
      },
      SpellingMode::kRomaji);
}

TEST(RomajiLine, SyllabicNWhereAnInputMethodTakesIt) {
  CheckCases(
      {
          {"SHINBUNN", "SHINBUNN", "++++++++", "", true},
          {"SHINNBUNN", "SHINBUNN", "++++++++", "", true},  // one N before B
          {"SHINNBUNN", "SHIXNBUNN", "+++++++++", "", true},
          {"HONN", "HON", "+++", "N", false},  // never one N at the end of a line
          {"HONN", "HONX", "+++.", "N", false},
          {"KONNYA", "KONYA", "+++..", "NYA", false},  // one N before Y is another kana (にゃ)
          {"KONNNA", "KONNA", "++++.", "NA", false},   // nor before N
          {"KANNI", "KANI", "+++.", "NI", false},      // nor before a vowel (かに)
          {"SANNPO", "SANPO", "+++++", "", true},
          {"KONNNICHIHA", "KOXNNITIHA", "++++++++++", "", true},
      },
      SpellingMode::kRomaji);
}

TEST(RomajiLine, TheLineAsWrittenAlwaysTypes) {
  CheckCases(
      {
          {"NIHON", "NIHON", "+++++", "", true},  // one N at the end, as written
          {"HELLO", "HELLO", "+++++", "", true},
          {"RA-MENN", "RA-MENN", "+++++++", "", true},
          {"NO 1", "NO 1", "++++", "", true},
          {"TCHI", "TCHI", "++++", "", true},
          {"GUXI", "GUXI", "++++", "", true},
          {"GWI", "GWI", "+++", "", true},       // the word-pack builder's ぐぃ
          {"GUXI", "GWI", "+..", "UXI", false},  // which no input method takes
          {"XYZ", "XYZ", "+++", "", true},
          {"NNN", "NNN", "+++", "", true},
          {"a-1", "a-1", "+++", "", true},  // bytes no letter key types are still themselves
          {"", "A", ".", "", true},
      },
      SpellingMode::kRomaji);
}

TEST(RomajiLine, StrictTakesOnlyTheLineAsWritten) {
  CheckCases(
      {
          {"SHASHINN", "SYASINN", "+......", "HASHINN", false},
          {"SHASHINN", "SHASHINN", "++++++++", "", true},
          {"KITTE", "KIXTUTE", "++.+.++", "", true},
      },
      SpellingMode::kStrict);
}

TEST(RomajiLine, TheTitleFollowsTheSpellingThePlayerTakes) {
  struct Case {
    const char* line;
    const char* keys;
    std::vector<std::string> left;
  } cases[] = {
      {"SHASHINN", "SYASINN", {"HASHINN", "ASHINN", "SHINN", "HINN", "NN", "N", ""}},
      {"MACCHA", "MATTYA", {"ACCHA", "CCHA", "TYA", "YA", "A", ""}},
      {"SHINNBUNN", "SHINB", {"HINNBUNN", "INNBUNN", "NNBUNN", "NBUNN", "UNN"}},
      {"TSUKUE", "TU", {"SUKUE", "KUE"}},
      // っっか written with C: a K for the first っ makes the next one a K, and か then KA.
      {"CCCA", "KKK", {"KKA", "KA", "A"}},
  };
  auto line = std::make_unique<RomajiLine>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " typed " + c.keys);
    StartRomajiLine(*line, c.line, SpellingMode::kRomaji);
    char before[80];
    RemainingRomajiKeys(*line, before, sizeof before);
    EXPECT_STREQ(before, c.line) << "before the first key the line shows as written";
    EXPECT_EQ(TypeKeys(*line, c.keys).left, c.left);
  }
}

TEST(RomajiLine, EveryTableSpellingTypesItsKanaWrittenCanonically) {
  // Each kana written as the word-pack builder writes it, then typed in each spelling the reader
  // lists for it, between two kana that keep it a unit of its own.
  auto line = std::make_unique<RomajiLine>();
  for (const KanaSpellings& entry : KanaTable()) {
    if (entry.kana == kSyllabicNKana || entry.kana == kSmallTsuKana) continue;
    const std::string written = "A" + std::string(CanonicalSpelling(entry)) + "A";
    for (std::size_t i = 0; i < SpellingsOf(entry).size(); ++i) {
      if (i == 0 && entry.role == kNoInputMethod) continue;
      const std::string typed = "A" + SpellingsOf(entry)[i] + "A";
      SCOPED_TRACE(written + " typed " + typed);
      StartRomajiLine(*line, written.c_str(), SpellingMode::kRomaji);
      const Typed result = TypeKeys(*line, typed);
      EXPECT_EQ(result.marks, std::string(typed.size(), '+'));
      EXPECT_TRUE(result.complete);
    }
  }
}

}  // namespace
