// Loading the largest word library the game takes (127 files, 9999 lines of 50 bytes), beside
// listing the folder and reading every file in it with the C library: the least a start-up can
// do with those files. The load should stay within 1.5 times that.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <dirent.h>

#include "bench/scratch_home.h"
#include "words/word_library.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 127;
constexpr int kLinesPerFile = (kMaxWordLines + kFiles - 1) / kFiles;  // the last file reaches the cap

// The largest library, written once as the folder "word" of a temporary working folder, where
// both sides read it as the game does at start-up ("word/NAME"); removed at exit.
struct LargestLibrary {
  fs::path folder = "word";
  ScratchHome home{"brimet-bench-words", folder};

  LargestLibrary() {
    for (int f = 0; f < kFiles; ++f) {
      char name[16];
      std::snprintf(name, sizeof name, "w%03d.txt", f);
      const fs::path path = folder / name;
      std::FILE* file = std::fopen(path.c_str(), "wb");
      for (int l = 0; l < kLinesPerFile; ++l) {
        // Display lines in two-byte code page 932 text, key lines in capitals: 50 bytes each.
        std::string line;
        if (l % 2 == 0) {
          while (line.size() < 50) line += "\x93\xfa\x96\x7b";  // 日本
          line.resize(50);
        } else {
          line.assign(50, static_cast<char>('A' + (l + f) % 26));
        }
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), file);
      }
      std::fclose(file);
    }
  }
};

const LargestLibrary& Library() {
  static const LargestLibrary library;
  return library;
}

void BM_LoadLargestLibrary(benchmark::State& state) {
  const LargestLibrary& library = Library();
  for (auto _ : state) {
    // The game loads once from a zero position; each round starts there again.
    Words.loadLine = 0;
    Words.loadColumn = 0;
    LoadWordLibraryFrom(library.folder.c_str());
    benchmark::DoNotOptimize(Words.WordLineCount);
  }
  if (Words.WordLineCount != kMaxWordLines || Words.WordFileCount != kFiles)
    state.SkipWithError("library not loaded whole");
}
BENCHMARK(BM_LoadLargestLibrary)->Unit(benchmark::kMillisecond);

void BM_LoadLargestLibrary_Baseline(benchmark::State& state) {
  const LargestLibrary& library = Library();
  static char buffer[1 << 16];
  const std::string prefix = library.folder.string() + "/";
  std::string path;
  for (auto _ : state) {
    std::size_t total = 0;
    DIR* folder = opendir(library.folder.c_str());
    while (const dirent* entry = readdir(folder)) {
      if (entry->d_name[0] == '.') continue;
      path.assign(prefix).append(entry->d_name);
      std::FILE* file = std::fopen(path.c_str(), "rb");
      std::size_t got;
      while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) total += got;
      std::fclose(file);
    }
    closedir(folder);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_LoadLargestLibrary_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
