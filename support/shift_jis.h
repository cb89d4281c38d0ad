// Shift-JIS (code page 932) byte rules shared by the game, its backends and its tools.
#pragma once

#include <cstddef>
#include <string_view>

// True when `byte` opens a two-byte character (0x81-0x9F, 0xE0-0xFC).
inline bool IsShiftJisLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The length of the longest prefix of `text` of at most `limit` bytes that does not end inside
// a two-byte character: a cut that would separate a lead byte from the byte after it falls
// before the lead byte. A lead byte that ends the text counts as a character of its own.
inline std::size_t ShiftJisCutLength(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t i = 0;
  while (i < limit) {
    const std::size_t width = IsShiftJisLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    if (i + width > limit) break;
    i += width;
  }
  return i;
}
