// Hex and UTF-8 renderings of code page 932 bytes for wordpack's output.
#include "text_output.h"

#include <cstdio>

#include "platform/posix/cp932.h"

namespace {

// Named escapes for LF, CR, TAB and backslash; any other byte becomes \x and two upper-case hex
// digits, so 0x01 gives "\x01".
std::string Escape(unsigned char b) {
  switch (b) {
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    case '\\': return "\\\\";
    default: {
      char text[8];
      std::snprintf(text, sizeof text, "\\x%02X", b);
      return text;
    }
  }
}

// Only the shape is checked: the lead byte sets a length of 1 to 4, each following byte must be
// 10xxxxxx, and no sequence may run past the end.
bool IsValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 0;
    // A stray continuation byte (0x80 to 0xBF) or a lead of 0xF8 and above gives length 0, and so
    // does a sequence cut off by the end.
    if (length == 0 || text.size() - at < length) return false;
    for (std::size_t i = 1; i < length; ++i) {
      if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return false;
    }
    at += length;
  }
  return true;
}

}  // namespace

std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  // Exactly two digits per byte, high nibble first: byte 0x8A gives "8a", and empty input gives
  // "".
  hex.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0x0F];
  }
  return hex;
}

std::string NameForDisplay(std::string_view name) {
  // A name that is not UTF-8 is read whole as code page 932; a UTF-8 name keeps its bytes except
  // control bytes and DEL, so "a<TAB>b" shows as "a\tb".
  if (!IsValidUtf8(name)) return Cp932ForDisplay(name);
  std::string shown;
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    shown += b < 0x20 || b == 0x7F ? Escape(b) : std::string(1, c);
  }
  return shown;
}

int UsageError(const char* synopsis) {
  std::fprintf(stderr, "usage: wordpack %s\n", synopsis);
  return 2;
}
