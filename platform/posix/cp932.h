// Code page 932 and UTF-8 on POSIX systems, through the C library's iconv: the one converter of
// the x11 and sim backends and of the tools.
//
// One rule for what has no form on the other side: a whole text gets one '?' in its place for
// each such character, and a single character is refused. A character is, in code page 932, a
// lead byte (0x81-0x9F, 0xE0-0xFC) with the byte after it, or one byte; in UTF-8, a lead byte with
// as many of the continuation bytes it announces as follow it, so that a broken sequence costs
// one '?' per byte. Without a converter in the C library, ASCII stays as it is and every other
// character has no form.
#pragma once

#include <string>
#include <string_view>

// False when the C library has no converter between code page 932 and UTF-8.
bool HaveCp932Converter();

// Whole texts, with '?' for each character that has no form.
std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);

// One character, appended to `out`; false, with nothing appended, when it has no form.
bool AppendCp932CharAsUtf8(std::string_view character, std::string& out);
bool AppendUtf8CharAsCp932(std::string_view character, std::string& out);

// Code page 932 bytes for people to read, as UTF-8: each character that has a form as that form,
// with these escapes: \n, \r, \t, \\, \" when `escapeQuotes`, and \xNN for any other control
// byte, for 0x7F, and for a byte that begins no character with a form (reading goes on with the
// byte after it).
std::string Cp932ForDisplay(std::string_view bytes, bool escapeQuotes = false);
