// Code page 932 <-> UTF-16 through MultiByteToWideChar / WideCharToMultiByte(932).
#include "platform/win32/win32_text.h"
#include "support/shift_jis.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace win32 {

namespace {
constexpr UINT kCodePage = 932;

}  // namespace

std::wstring Widen(std::string_view cp932) {
  if (cp932.empty()) return {};
  const int size = static_cast<int>(cp932.size());
  const int needed = MultiByteToWideChar(kCodePage, 0, cp932.data(), size, nullptr, 0);
  if (needed <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(kCodePage, 0, cp932.data(), size, wide.data(), needed);
  return wide;
}

std::string Narrow(std::wstring_view text) {
  if (text.empty()) return {};
  // Nothing outside the basic plane has a code page 932 form: one '?' for each such character,
  // where the conversion would give one for each half of its surrogate pair.
  std::wstring utf16;
  utf16.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c >= 0xD800 && c <= 0xDFFF) {
      if (c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
      utf16 += L'?';
    } else {
      utf16 += c;
    }
  }
  const int size = static_cast<int>(utf16.size());
  // No best fit: a character without a code page 932 form shows as "?", not as a look-alike,
  // the same on every backend.
  const DWORD flags = WC_NO_BEST_FIT_CHARS;
  const int needed = WideCharToMultiByte(kCodePage, flags, utf16.data(), size, nullptr, 0, "?", nullptr);
  if (needed <= 0) return {};
  std::string narrow(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(kCodePage, flags, utf16.data(), size, narrow.data(), needed, "?", nullptr);
  return narrow;
}

int CopyWhole(const std::string& text, char* buffer, int capacity) {
  if (buffer == nullptr || capacity <= 0) return 0;
  const std::size_t limit = static_cast<std::size_t>(capacity - 1);
  const std::size_t length = ShiftJisCutLength(text, limit);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

int CopyBytes(const std::string& text, char* buffer, int capacity) {
  if (buffer == nullptr || capacity <= 0) return 0;
  const std::size_t length = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

}  // namespace win32
