// Code page 932 <-> UTF-16 through MultiByteToWideChar / WideCharToMultiByte(932).
#include "platform/win32/win32_text.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace win32 {

namespace {
constexpr UINT kCodePage = 932;

bool IsLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }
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

std::string Narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  const int needed = WideCharToMultiByte(kCodePage, 0, utf16.data(), size, nullptr, 0, "?", nullptr);
  if (needed <= 0) return {};
  std::string narrow(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(kCodePage, 0, utf16.data(), size, narrow.data(), needed, "?", nullptr);
  return narrow;
}

int CopyWhole(const std::string& text, char* buffer, int capacity) {
  if (buffer == nullptr || capacity <= 0) return 0;
  const std::size_t limit = static_cast<std::size_t>(capacity - 1);
  std::size_t length = 0;
  while (length < text.size()) {
    const std::size_t next =
        IsLeadByte(static_cast<unsigned char>(text[length])) && length + 1 < text.size() ? 2 : 1;
    if (length + next > limit) break;
    length += next;
  }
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
