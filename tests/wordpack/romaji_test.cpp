// Kana readings spelled as key lines: the tricky kana an input method types in its own way.
#include "tools/wordpack/romaji.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

std::string U8(std::u8string_view text) { return {reinterpret_cast<const char*>(text.data()), text.size()}; }

struct Spelled {
  const char8_t* reading;
  const char* keys;
};

void PrintTo(const Spelled& spelled, std::ostream* out) { *out << U8(spelled.reading) << " -> " << spelled.keys; }

// Each reading in the table fails on its own line, named by its reading.
class SpellingTest : public testing::TestWithParam<Spelled> {};

TEST_P(SpellingTest, ReadingGivesTheKeysAnInputMethodAccepts) {
  const KeyLine line = ReadingToKeys(U8(GetParam().reading));
  EXPECT_TRUE(line.ok()) << U8(GetParam().reading);
  EXPECT_EQ(line.keys, GetParam().keys) << U8(GetParam().reading);
}

INSTANTIATE_TEST_SUITE_P(
    Kana, SpellingTest,
    testing::Values(
        // Contracted syllables.
        Spelled{u8"きゃく", "KYAKU"}, Spelled{u8"しゃしん", "SHASHINN"}, Spelled{u8"ちゃいろ", "CHAIRO"},
        Spelled{u8"じゃま", "JAMA"}, Spelled{u8"じょうほう", "JOUHOU"}, Spelled{u8"ちぇっく", "CHEKKU"},
        Spelled{u8"にゅうりょく", "NYUURYOKU"},
        // Long vowels as the kana write them; ー as "-".
        Spelled{u8"とうきょう", "TOUKYOU"}, Spelled{u8"おおさか", "OOSAKA"}, Spelled{u8"こーひー", "KO-HI-"},
        // っ doubles the next consonant; CCHI before ち; XTU where nothing can be doubled.
        Spelled{u8"がっこう", "GAKKOU"}, Spelled{u8"ざっし", "ZASSHI"}, Spelled{u8"きって", "KITTE"},
        Spelled{u8"きっぷ", "KIPPU"}, Spelled{u8"いっち", "ICCHI"}, Spelled{u8"まっちゃ", "MACCHA"},
        Spelled{u8"ざっじ", "ZAJJI"}, Spelled{u8"ばっは", "BAHHA"}, Spelled{u8"あっ", "AXTU"},
        Spelled{u8"えっあ", "EXTUA"}, Spelled{u8"っな", "XTUNA"},
        // ん: NN before a vowel, Y, N and at the end; N before other consonants.
        Spelled{u8"きんえん", "KINNENN"}, Spelled{u8"ほんや", "HONNYA"}, Spelled{u8"こんにちは", "KONNNICHIHA"},
        Spelled{u8"ほん", "HONN"}, Spelled{u8"さんぽ", "SANPO"}, Spelled{u8"てんき", "TENKI"},
        Spelled{u8"しんぶん", "SHINBUNN"}, Spelled{u8"きんっぽ", "KINPPO"}, Spelled{u8"ほんー", "HONN-"},
        Spelled{u8"みんな", "MINNNA"},
        // The voiced kana that an input method spells apart.
        Spelled{u8"はなぢ", "HANADI"}, Spelled{u8"つづく", "TSUDUKU"}, Spelled{u8"ゔ", "VU"}, Spelled{u8"を", "WO"},
        // Small vowels after a kana.
        Spelled{u8"ファイル", "FAIRU"}, Spelled{u8"パーティー", "PA-THI-"}, Spelled{u8"ウィンドウ", "WINDOU"},
        Spelled{u8"ウェブ", "WEBU"}, Spelled{u8"ウォッチ", "WHOCCHI"}, Spelled{u8"ディスク", "DHISUKU"},
        Spelled{u8"デュエット", "DHUETTO"}, Spelled{u8"トゥナ", "TWUNA"}, Spelled{u8"ジェット", "JETTO"},
        Spelled{u8"シェフ", "SHEFU"}, Spelled{u8"ヴァイオリン", "VAIORINN"}, Spelled{u8"フュージョン", "FYU-JONN"},
        Spelled{u8"ツァー", "TSA-"}, Spelled{u8"イェス", "YESU"}, Spelled{u8"クォーツ", "QO-TSU"},
        // Small kana on their own.
        Spelled{u8"ぁゃ", "XAXYA"}, Spelled{u8"ヵ", "XKA"},
        // Katakana like hiragana, and a mixed reading.
        Spelled{u8"カタカナ", "KATAKANA"}, Spelled{u8"ヴ", "VU"}, Spelled{u8"ガッコウ", "GAKKOU"},
        Spelled{u8"テレビばんぐみ", "TEREBIBANGUMI"},
        // Letters, digits, the blank and "-" stand for themselves; full-width ones too.
        Spelled{u8"tしゃつ", "TSHATSU"}, Spelled{u8"ｃｄ", "CD"}, Spelled{u8"１０ぷん", "10PUNN"},
        Spelled{u8"おはよう　ございます", "OHAYOU GOZAIMASU"}, Spelled{u8"ん1", "NN1"}, Spelled{u8"ん a", "NN A"},
        Spelled{u8"んb", "NB"}));

TEST(ReadingToKeys, NamesEachCharacterWithoutASpellingOnce) {
  const KeyLine line = ReadingToKeys(U8(u8"日本、にほん。日"));
  EXPECT_FALSE(line.ok());
  EXPECT_FALSE(line.badUtf8);
  EXPECT_EQ(line.unknown, (std::vector<std::string>{U8(u8"日"), U8(u8"本"), U8(u8"、"), U8(u8"。")}));
}

TEST(ReadingToKeys, RefusesWhatNoKeyTypes) {
  for (const char8_t* reading : {u8"ゝ", u8"ｶﾀ", u8"ヷ", u8"・", u8"\t", u8"!", u8"〜"}) {
    const KeyLine line = ReadingToKeys(U8(reading));
    EXPECT_FALSE(line.ok()) << U8(reading);
    EXPECT_FALSE(line.unknown.empty()) << U8(reading);
  }
}

TEST(ReadingToKeys, RefusesMalformedUtf8) {
  // A stray continuation byte, a cut sequence, an overlong "/", a surrogate.
  for (const char* reading : {"\x80", "\xE3\x81", "\xC0\xAF", "\xED\xA0\x80", "\xE3\x81\x82\xFF"}) {
    const KeyLine line = ReadingToKeys(reading);
    EXPECT_TRUE(line.badUtf8) << testing::PrintToString(reading);
    EXPECT_FALSE(line.ok());
  }
}

TEST(ReadingToKeys, EveryKeyIsOneTheGameCompares) {
  // Every hiragana and katakana of the blocks that has a spelling, next to every other: the
  // key line holds only upper-case letters, digits, the blank and "-".
  std::string all;
  for (char32_t cp = U'ぁ'; cp <= U'ゖ'; ++cp) {
    all += static_cast<char>(0xE3);
    all += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    all += static_cast<char>(0x80 | (cp & 0x3F));
  }
  const KeyLine line = ReadingToKeys(all);
  ASSERT_TRUE(line.ok());
  for (char c : line.keys) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-') << c;
}

}  // namespace
