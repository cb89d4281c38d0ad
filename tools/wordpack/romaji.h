// Kana readings to key lines: the upper-case romaji a player types for a word in the game.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The key line for one reading, or what kept it from being made.
struct KeyLine {
  std::string keys;                  // A-Z, 0-9, blank and "-"; complete only when ok()
  std::vector<std::string> unknown;  // characters with no key spelling, UTF-8, each once, in order
  bool badUtf8 = false;              // the reading is not valid UTF-8

  bool ok() const { return !badUtf8 && unknown.empty(); }
};

// Spells a reading (UTF-8 hiragana or katakana) the way a Japanese input method accepts it in
// Hepburn romaji:
// - long vowels as the kana write them (とうきょう TOUKYOU), ー as "-";
// - ん as NN before a vowel, Y, N, anything that is not a letter and at the end; N before
//   other consonants;
// - っ doubles the consonant that follows (CCHI before ち); elsewhere, and before N, it is XTU;
// - ぢ DI, づ DU, ゔ VU; しゃ SHA, ちゃ CHA, じゃ JA; small vowels as the usual input-method
//   pairs (ファ FA, ティ THI, ウィ WI, ...), other small kana as X forms (XA, XYA, ...);
// - katakana like hiragana; ASCII and full-width letters and digits, the blank and "-" as
//   themselves (letters upper-cased).
// Anything else (punctuation, kanji, iteration marks, half-width katakana) is reported in
// `unknown`.
KeyLine ReadingToKeys(std::string_view reading);
