// Fuzzes the word loader and the word draw: the input becomes a few files of a word folder (any
// bytes, a file long enough to fill the table, an over-long name, a subfolder, a named pipe),
// which is loaded, drawn from and typed against. Nothing may fault or wait, and the tables must
// keep their shape.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/typing_target.h"
#include "support/counted_string.h"
#include "support/random.h"
#include "words/word_library.h"

namespace {

char Folder[] = "/tmp/brimet-fuzz-words-XXXXXX";

void Require(bool condition) {
  if (!condition) abort();
}

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  Require(file != nullptr);
  if (size > 0) Require(std::fwrite(data, 1, size, file) == size);
  std::fclose(file);
}

void OnLine(void*, const WordLineNote& note) {
  Require(note.line >= 0 && note.line < kMaxWordLines);
  Require(note.firstSourceLine >= 1 && note.firstSourceLine <= note.lastSourceLine);
}
const WordLoadObserver Observer{nullptr, nullptr, OnLine, nullptr};

// Every counted line, and the line a draw may take past them, ends within its slot.
void RequireTableShape() {
  Require(Words.WordFileCount >= 0 && Words.WordFileCount <= kMaxWordFiles);
  Require(Words.WordLineCount >= 0 && Words.WordLineCount <= kMaxWordLines);
  for (int line = 0; line <= Words.WordLineCount; ++line) {
    Require(std::memchr(Words.WordTable[line], '\0', kWordLineSize) != nullptr);
  }
  for (int i = 0; i < kWordLineSize; ++i) Require(Words.WordTable[kMaxWordLines][i] == '\0');
  for (int slot = 0; slot < Words.WordFileCount; ++slot) {
    Require(std::memchr(Words.WordFileNames[slot], '\0', kWordNameSize) != nullptr);
  }
}

// The counted string with sizes and offsets from the input.
void ExerciseCountedString(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return;
  const std::string text(reinterpret_cast<const char*>(data + 4), size - 4 < 600 ? size - 4 : 600);
  CountedString s;
  const int count = static_cast<std::int8_t>(data[0]) * 4;
  s.Assign(text.c_str(), count);
  Require(std::strlen(s.Text()) <= static_cast<std::size_t>(s.BlockSize() - 17));
  const int start = static_cast<std::int8_t>(data[1]);
  const int length = static_cast<std::int8_t>(data[2]) * 3;
  const CountedString& piece = s.Substring(start, length);
  Require(std::strlen(piece.Text()) <= static_cast<std::size_t>(length < 0 ? 0 : length));
  s.Assign(s.Text() + (data[3] % (std::strlen(s.Text()) + 1)), -1);
  s.Format("%s|%s", text.c_str(), piece.Text());
  Require(std::strlen(s.Text()) <= static_cast<std::size_t>(s.BlockSize() - 17));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Require(mkdtemp(Folder) != nullptr);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
  });
  return 0;
}

// Input: a flags byte, split bytes, then the contents of the files one after another.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::uint8_t flags = data[0];
  const int files = 1 + (flags & 3);
  const std::uint8_t* splits = data + 1;
  std::size_t at = 1 + 3;
  ExerciseCountedString(data, size);

  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(Folder, ignored))
    std::filesystem::remove_all(entry.path(), ignored);
  for (int f = 0; f < files; ++f) {
    const std::size_t left = size - at;
    const std::size_t part = f == files - 1 ? left : left * splits[f] / 255;
    std::string name(1, static_cast<char>('a' + f));
    if (f == 2 && (flags & 4) != 0) name = std::string(64, 'n');  // a name too long for a slot
    if (f == 0 && (flags & 32) != 0 && part > 0) {
      // The first file repeated up to 24 KiB or more, enough to fill the table's 9999 lines.
      std::string repeated;
      while (repeated.size() < 24 * 1024) repeated.append(reinterpret_cast<const char*>(data + at), part);
      WriteFile(std::string(Folder) + "/" + name, reinterpret_cast<const std::uint8_t*>(repeated.data()),
                repeated.size());
    } else {
      WriteFile(std::string(Folder) + "/" + name, data + at, part);
    }
    at += part;
  }
  if ((flags & 8) != 0) std::filesystem::create_directory(std::string(Folder) + "/b0", ignored);
  // A named pipe among the files: the scan must pass over it, or the load would wait for ever.
  if ((flags & 64) != 0) Require(mkfifo((std::string(Folder) + "/c0").c_str(), 0600) == 0);

  ResetWordLibrary();
  if ((flags & 16) != 0) SetWordLoadObserver(&Observer);
  Require(LoadWordLibraryFrom(Folder) == 0);
  SetWordLoadObserver(nullptr);
  RequireTableShape();

  SeedRandom(size);
  TypingTarget target;
  const bool playable = HasPlayablePair();
  for (int draw = 0; draw < 4; ++draw) {
    const int line = DrawWord(target);
    Require(line >= 0 && line % 2 == 0 && line <= (Words.WordLineCount > 0 ? Words.WordLineCount - 1 : 0));
    Require(!playable || IsPlayableKeyLine(target.keys.Text()));
    Require(target.keyCount == static_cast<int>(std::strlen(target.keys.Text())) &&
            target.keyCount <= kMaxWordLineBytes);
    target.typed = 0;
    for (std::size_t k = 0; k < 8 && k < size; ++k) {
      MatchKey(target, data[size - 1 - k]);
      Require(target.typed <= target.keyCount + 8);
    }
  }
  return 0;
}
