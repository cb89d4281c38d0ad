// Code page 932 <-> UTF-8 through iconv, with one rule for what has no form.
#include "platform/posix/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>

#include "support/shift_jis.h"

namespace {

// The length of the character that `rest` (not empty) begins with, in each encoding.
std::size_t Cp932CharLength(std::string_view rest) {
  return IsShiftJisLeadByte(static_cast<unsigned char>(rest[0])) && rest.size() > 1 ? 2 : 1;
}

std::size_t Utf8CharLength(std::string_view rest) {
  const auto lead = static_cast<unsigned char>(rest[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  // Only as far as the continuation bytes go.
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= rest.size() || (static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80) return i;
  }
  return length;
}

// One conversion descriptor per direction for the whole program, opened when first used and
// closed at its end.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ready()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ready() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts `text` from its start, appending to `out`, up to the first character that has no
  // form or the end; returns the number of bytes converted. Without a descriptor only ASCII
  // converts, as itself.
  std::size_t ConvertPrefix(std::string_view text, std::string& out) {
    if (!ready()) {
      const auto end =
          std::find_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
      out.append(text.begin(), end);
      return static_cast<std::size_t>(end - text.begin());
    }
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char buffer[256];
    while (inLeft > 0) {
      char* at = buffer;
      std::size_t room = sizeof buffer;
      const std::size_t done = iconv(cd_, &in, &inLeft, &at, &room);
      out.append(buffer, static_cast<std::size_t>(at - buffer));
      // EILSEQ or EINVAL: a character without a form on the other side, or one cut short.
      if (done == static_cast<std::size_t>(-1) && errno != E2BIG) break;
    }
    return text.size() - inLeft;
  }

 private:
  iconv_t cd_;
};

Converter& Decoder() {
  static Converter converter("UTF-8", "CP932");
  return converter;
}

Converter& Encoder() {
  static Converter converter("CP932", "UTF-8");
  return converter;
}

std::string ConvertText(Converter& converter, std::string_view text, std::size_t (*charLength)(std::string_view)) {
  std::string out;
  while (!text.empty()) {
    text.remove_prefix(converter.ConvertPrefix(text, out));
    if (text.empty()) break;
    out += '?';
    text.remove_prefix(std::min(text.size(), std::max<std::size_t>(charLength(text), 1)));
  }
  return out;
}

bool ConvertChar(Converter& converter, std::string_view character, std::string& out) {
  std::string converted;
  if (character.empty() || converter.ConvertPrefix(character, converted) != character.size()) return false;
  out += converted;
  return true;
}

void AppendEscapedByte(std::string& out, unsigned char byte) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
  out += escaped;
}

}  // namespace

bool HaveCp932Converter() { return Decoder().ready() && Encoder().ready(); }

std::string Cp932ToUtf8(std::string_view cp932) { return ConvertText(Decoder(), cp932, Cp932CharLength); }

std::string Utf8ToCp932(std::string_view utf8) { return ConvertText(Encoder(), utf8, Utf8CharLength); }

bool AppendCp932CharAsUtf8(std::string_view character, std::string& out) {
  return ConvertChar(Decoder(), character, out);
}

bool AppendUtf8CharAsCp932(std::string_view character, std::string& out) {
  return ConvertChar(Encoder(), character, out);
}

std::string Cp932ForDisplay(std::string_view bytes, bool escapeQuotes) {
  std::string out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte >= 0x80) {
      const std::size_t length = Cp932CharLength(bytes.substr(i));
      if (AppendCp932CharAsUtf8(bytes.substr(i, length), out)) {
        i += length;
      } else {
        AppendEscapedByte(out, byte);
        ++i;
      }
      continue;
    }
    switch (byte) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      case '"': out += escapeQuotes ? "\\\"" : "\""; break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          AppendEscapedByte(out, byte);
        } else {
          out += static_cast<char>(byte);
        }
    }
    ++i;
  }
  return out;
}
