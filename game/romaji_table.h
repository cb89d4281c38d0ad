// The romaji a Japanese input method takes for each kana: the one table of the game's key-line
// reader and of the word-pack builder, which writes each kana's first spelling.
#pragma once

#include <span>
#include <string_view>

// What the first spelling of a table entry is.
enum KanaRole : unsigned char {
  kCanonical,        // the spelling the word-pack builder writes; an input method takes it
  kNoInputMethod,    // the builder writes it, but no input method takes it (GWI for ぐぃ)
  kInputMethodOnly,  // an input method's spelling of a pair the builder spells kana by kana
};

// One kana, or a kana with the small kana after it (きゃ), and the keys that type it.
struct KanaSpellings {
  const char* kana;       // hiragana in UTF-8: a name for the kana, compared byte for byte
  const char* spellings;  // upper-case spellings, blank-separated, the canonical one first
  KanaRole role = kCanonical;
};

// Every kana with spellings of its own, ん and っ included (their context rules, a single N
// before a consonant and a doubled consonant, are the key-line reader's). Katakana is read as
// the hiragana it matches.
std::span<const KanaSpellings> KanaTable();

// The letters whose doubling types っ before a spelling that begins with them (KKA for っか).
bool IsDoublingLetter(char letter);

// The small kana that join the kana before them into one sound (ぁ ぃ ぅ ぇ ぉ ゃ ゅ ょ ゎ ゕ ゖ).
bool IsSmallKana(std::string_view kana);

// The first spelling of `entry`, the one the word-pack builder writes (unless kInputMethodOnly).
std::string_view CanonicalSpelling(const KanaSpellings& entry);

// The table entry of `kana`, or null.
const KanaSpellings* FindKana(std::string_view kana);

constexpr std::string_view kSyllabicNKana = "ん";
constexpr std::string_view kSmallTsuKana = "っ";
