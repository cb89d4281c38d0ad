// A benchmark's own working folder: made under the system's temporary folder with one folder in
// it ("dat", "word"), entered while it lives, and left and removed when it goes.
#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

class ScratchHome {
 public:
  ScratchHome(const std::string& name, const std::filesystem::path& inside)
      : before_(std::filesystem::current_path()),
        home_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(home_ / inside);
    std::filesystem::current_path(home_);
  }
  ~ScratchHome() {
    std::error_code ignored;
    std::filesystem::current_path(before_, ignored);
    std::filesystem::remove_all(home_, ignored);
  }
  ScratchHome(const ScratchHome&) = delete;
  ScratchHome& operator=(const ScratchHome&) = delete;

 private:
  std::filesystem::path before_;  // the benchmark's working folder
  std::filesystem::path home_;    // the temporary one
};
