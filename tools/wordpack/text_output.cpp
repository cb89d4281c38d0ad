// Hex and UTF-8 renderings of code page 932 bytes for wordpack's output.
#include "text_output.h"
#include "support/shift_jis.h"

#include <iconv.h>

#include <cstdio>

namespace {

bool IsTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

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

// One character of code page 932 as UTF-8; empty when iconv has no form for it.
std::string ConvertCharacter(std::string_view character) {
  static iconv_t converter = iconv_open("UTF-8", "CP932");
  if (converter == reinterpret_cast<iconv_t>(-1)) return {};
  char in[2];
  char out[8];
  std::size_t inLeft = character.size();
  std::size_t outLeft = sizeof out;
  for (std::size_t i = 0; i < character.size() && i < sizeof in; ++i) in[i] = character[i];
  char* inAt = in;
  char* outAt = out;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) return {};
  return std::string(out, sizeof out - outLeft);
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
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
  hex.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0x0F];
  }
  return hex;
}

std::string Cp932ForDisplay(std::string_view bytes) {
  std::string shown;
  for (std::size_t at = 0; at < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[at]);
    if (b >= 0x20 && b < 0x7F && b != '\\') {
      shown += static_cast<char>(b);
      ++at;
      continue;
    }
    std::size_t length = 0;
    if (IsShiftJisLeadByte(b) && at + 1 < bytes.size() && IsTrailByte(static_cast<unsigned char>(bytes[at + 1]))) {
      length = 2;
    } else if (b >= 0xA1 && b <= 0xDF) {
      length = 1;  // half-width katakana
    }
    const std::string converted = length > 0 ? ConvertCharacter(bytes.substr(at, length)) : std::string();
    if (converted.empty()) {
      shown += Escape(b);
      ++at;
    } else {
      shown += converted;
      at += length;
    }
  }
  return shown;
}

std::string NameForDisplay(std::string_view name) {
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
