// Little-endian fields of the stored files, bounded texts, whole-file reads onto a clean image
// and safe replacement of a file by a byte image, and the last fault met on the way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/platform.h"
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

// A stored file that could not be read or saved, kept until the user-interface layer shows it
// (ReportFileFault) and clears it.
struct FileFault {
  bool pending;
  bool saving;              // false: it exists but could not be read, and is left as it is
  bool noFolder;            // saving: the file's folder could not be made
  plat::FileResult result;  // what the desktop said: NotAFile, Denied, NoSpace, Failed ...
  char path[32];            // the file, as the game names it ("dat/3.dat")
};
extern FileFault LastFileFault;
void ResetFileFault();

// Notes a fault of file `path` in LastFileFault for the user-interface layer to show.
void NoteFileFault(const char* path, bool saving, bool noFolder, plat::FileResult result);

// Reads up to `size` bytes of file `path` into `image` onto a clean image: bytes the file does
// not reach are zero. Done; Missing; or NotAFile, Denied or Failed (a read error) for a file
// that exists but cannot be read, which is noted in LastFileFault; `image` then holds nothing
// of use. Only a regular file is ever opened.
plat::FileResult ReadStoredFile(const char* path, std::uint8_t* image, std::size_t size);

// Replaces file `path` by the `size` bytes of `image` in one step, first making its folder
// when it is missing. False, with the fault noted in LastFileFault, when that fails: the old
// file is then as it was, and no temporary file is left behind.
bool SaveStoredFile(const char* path, const std::uint8_t* image, std::size_t size);

// Adds `size` bytes of `text` at the end of file `path` (made when missing, with its folder).
// False, with the fault noted in LastFileFault, when that fails.
bool AppendStoredFile(const char* path, const char* text, std::size_t size);
