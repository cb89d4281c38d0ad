// Code page 932 <-> UTF-16 at the edge of the win32 backend: the game speaks code page 932,
// the W-functions UTF-16, whatever code page the system is set to.
#pragma once

#include <string>
#include <string_view>

namespace win32 {

// The UTF-16 form of a code-page-932 text; bytes that are not valid code page 932 become the
// system's replacement character, never an early end.
std::wstring Widen(std::string_view cp932);

// The code-page-932 form of a UTF-16 text; characters without one become '?'.
std::string Narrow(std::wstring_view text);

// Copies `text` into `buffer` as at most `capacity` - 1 bytes and a zero byte, cut before a
// two-byte character that would not fit whole. Returns the bytes copied.
int CopyWhole(const std::string& text, char* buffer, int capacity);

// The same with a plain byte cut, as the ANSI control functions give it.
int CopyBytes(const std::string& text, char* buffer, int capacity);

}  // namespace win32
