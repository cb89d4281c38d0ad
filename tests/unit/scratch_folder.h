// A scratch folder of one test, named after it, made before and removed after: for tests of
// programs and commands that read and write files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class ScratchFolderTest : public testing::Test {
 protected:
  explicit ScratchFolderTest(const char* prefix) : prefix_(prefix) {}

  void SetUp() override {
    dir_ = std::filesystem::path(testing::TempDir()) /
           (prefix_ + testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const char* name) const { return (dir_ / name).string(); }
  void Write(const char* name, const std::string& bytes) const { std::ofstream(Path(name), std::ios::binary) << bytes; }
  std::string Read(const char* name) const {
    std::ifstream file(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path dir_;

 private:
  std::string prefix_;
};
