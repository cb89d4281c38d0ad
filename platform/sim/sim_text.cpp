// Code page 932 shown as UTF-8 for transcripts, and UTF-8 to code page 932 for tests.
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/sim/sim.h"
#include "support/shift_jis.h"

namespace sim {

namespace {

// 0x81-0x9F and 0xE0-0xFC open a two-byte character.

// Converts `in` completely with a fresh conversion state; false when any of it does not convert.
bool Convert(iconv_t converter, std::string_view in, std::string& out) {
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  char buffer[16];
  char* source = const_cast<char*>(in.data());
  std::size_t sourceLeft = in.size();
  char* target = buffer;
  std::size_t targetLeft = sizeof buffer;
  if (iconv(converter, &source, &sourceLeft, &target, &targetLeft) == static_cast<std::size_t>(-1)) {
    return false;
  }
  if (sourceLeft != 0) return false;
  out.append(buffer, static_cast<std::size_t>(target - buffer));
  return true;
}

void AppendEscapedByte(std::string& out, unsigned char byte) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
  out += escaped;
}

}  // namespace

std::string ShowCp932(std::string_view cp932) {
  static const iconv_t converter = iconv_open("UTF-8", "CP932");
  std::string out;
  std::size_t i = 0;
  while (i < cp932.size()) {
    const unsigned char byte = static_cast<unsigned char>(cp932[i]);
    if (byte < 0x80) {
      switch (byte) {
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default:
          if (byte < 0x20 || byte == 0x7F) {
            AppendEscapedByte(out, byte);
          } else {
            out += static_cast<char>(byte);
          }
      }
      ++i;
      continue;
    }
    const std::size_t length = IsShiftJisLeadByte(byte) && i + 1 < cp932.size() ? 2 : 1;
    if (converter != reinterpret_cast<iconv_t>(-1) && Convert(converter, cp932.substr(i, length), out)) {
      i += length;
    } else {
      AppendEscapedByte(out, byte);
      ++i;
    }
  }
  return out;
}

std::string ToCp932(std::string_view utf8) {
  static const iconv_t converter = iconv_open("CP932", "UTF-8");
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char byte = static_cast<unsigned char>(utf8[i]);
    std::size_t length = 1;
    if (byte >= 0xF0) {
      length = 4;
    } else if (byte >= 0xE0) {
      length = 3;
    } else if (byte >= 0xC0) {
      length = 2;
    }
    length = std::min(length, utf8.size() - i);
    if (converter == reinterpret_cast<iconv_t>(-1) || !Convert(converter, utf8.substr(i, length), out)) {
      out += '?';
    }
    i += length;
  }
  return out;
}

}  // namespace sim
