// Whole-file reads and safe replacement of the stored files.
#include "players/byte_image.h"

#include <cstdio>
#include <string>

#include "platform/platform.h"

bool ReadFileOver(const char* path, std::uint8_t* image, std::size_t size) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  // A read error (a folder of that name, say) simply ends the file where the read stopped.
  std::size_t done = 0;
  while (done < size) {
    const std::size_t got = std::fread(image + done, 1, size - done, file);
    if (got == 0) break;
    done += got;
  }
  std::fclose(file);
  return true;
}

bool ReplaceFileWith(const char* path, const std::uint8_t* image, std::size_t size) {
  const std::string temporary = std::string(path) + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(image, 1, size, file) == size;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || !plat::CommitFile(temporary.c_str(), path)) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}
