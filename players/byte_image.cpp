// Whole-file reads onto a clean image and safe replacement of the stored files.
#include "players/byte_image.h"

#include <cstdio>

FileFault LastFileFault{};

void ResetFileFault() { LastFileFault = FileFault{}; }

void NoteFileFault(const char* path, bool saving, bool noFolder, plat::FileResult result) {
  LastFileFault = FileFault{true, saving, noFolder, result, {}};
  std::snprintf(LastFileFault.path, sizeof LastFileFault.path, "%s", path);
}

plat::FileResult ReadStoredFile(const char* path, std::uint8_t* image, std::size_t size) {
  std::FILE* file = nullptr;
  plat::FileResult result = plat::OpenFileToRead(path, &file);
  if (result == plat::FileResult::Done) {
    std::size_t done = 0;
    while (done < size) {
      const std::size_t got = std::fread(image + done, 1, size - done, file);
      if (got == 0) break;
      done += got;
    }
    // A read error is no short file: the bytes read may stop anywhere.
    if (std::ferror(file) != 0) result = plat::FileResult::Failed;
    std::memset(image + done, 0, size - done);
    std::fclose(file);
  }
  if (result != plat::FileResult::Done && result != plat::FileResult::Missing)
    NoteFileFault(path, false, false, result);
  return result;
}

namespace {

// Makes the folder of `path` (the path up to its last separator) when it is missing; false, with
// the fault noted, when that fails.
bool MakeFolderOf(const char* path) {
  char folder[sizeof LastFileFault.path];
  const char* separator = std::strrchr(path, plat::kPathSeparator);
  if (separator == nullptr || static_cast<std::size_t>(separator - path) >= sizeof folder) return true;
  std::memcpy(folder, path, static_cast<std::size_t>(separator - path));
  folder[separator - path] = '\0';
  const plat::FileResult made = plat::MakeFolder(folder);
  if (made == plat::FileResult::Done) return true;
  NoteFileFault(path, true, true, made);
  return false;
}

}  // namespace

bool SaveStoredFile(const char* path, const std::uint8_t* image, std::size_t size) {
  if (!MakeFolderOf(path)) return false;
  const plat::FileResult stored = plat::StoreFile(path, image, size);
  if (stored != plat::FileResult::Done) {
    NoteFileFault(path, true, false, stored);
    return false;
  }
  return true;
}

bool AppendStoredFile(const char* path, const char* text, std::size_t size) {
  if (!MakeFolderOf(path)) return false;
  const plat::FileResult appended = plat::AppendToFile(path, text, size);
  if (appended != plat::FileResult::Done) {
    NoteFileFault(path, true, false, appended);
    return false;
  }
  return true;
}
