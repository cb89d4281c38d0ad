// A temporary word folder for tests: files with exact bytes, removed afterwards.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "words/word_library.h"

class TestWordFolder {
 public:
  TestWordFolder() {
    static std::atomic<int> serial{0};
    path_ = std::filesystem::temp_directory_path() /
            ("brimet-words-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TestWordFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TestWordFolder(const TestWordFolder&) = delete;
  TestWordFolder& operator=(const TestWordFolder&) = delete;

  // Writes `bytes` exactly, as the file `name`.
  void Add(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void AddFolder(const std::string& name) const { std::filesystem::create_directory(path_ / name); }

  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Loads `folder` as the game loads its folder "word", from a library as at program start.
inline void LoadFresh(const TestWordFolder& folder) {
  ResetWordLibrary();
  LoadWordLibraryFrom(folder.Path().c_str());
}

// Table lines 0 to n - 1 as strings.
inline std::vector<std::string> TableLines(int n) {
  std::vector<std::string> lines;
  for (int i = 0; i < n; ++i) lines.emplace_back(Words.WordTable[i]);
  return lines;
}

// `n` lines "<prefix><number>\n", numbered from 0.
inline std::string NumberedLines(const std::string& prefix, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += prefix + std::to_string(i) + "\n";
  return text;
}
