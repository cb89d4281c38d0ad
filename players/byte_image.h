// Little-endian fields of the stored files, bounded texts, and whole-file reads and safe
// replacement of a file by a byte image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include "support/shift_jis.h"

inline std::int32_t ReadInt32Le(const std::uint8_t* p) {
  const std::uint32_t v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                          (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  return static_cast<std::int32_t>(v);
}

inline void WriteInt32Le(std::uint8_t* p, std::int32_t value) {
  const std::uint32_t v = static_cast<std::uint32_t>(value);
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}

// The text of a fixed-size field: its bytes up to the first zero byte, or the whole field when
// it holds none (a damaged file). Never reads past the field.
inline std::string_view FieldText(const char* field, std::size_t size) {
  const void* zero = std::memchr(field, 0, size);
  return {field, zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - field) : size};
}

// Reads up to `size` bytes of file `path` over the start of `image`; bytes the file does not
// reach keep their content. False, with `image` untouched, when the file cannot be opened.
bool ReadFileOver(const char* path, std::uint8_t* image, std::size_t size);

// Replaces file `path` by the `size` bytes of `image`: writes a temporary file beside it and
// moves that over the target in one step. False when any step fails; the target is then as it
// was and no temporary file is left behind.
bool ReplaceFileWith(const char* path, const std::uint8_t* image, std::size_t size);
