// A fresh temporary working directory per test, with the roster and record book back at their
// program-start state, and helpers to read and write the stored files byte for byte; for the
// player and result dialogs, the same on a fresh simulated desktop with a main window.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app_instance.h"
#include "platform/sim/sim.h"
#include "players/byte_image.h"
#include "players/record_book.h"
#include "players/roster.h"
#include "sim_fixture.h"

using Bytes = std::vector<std::uint8_t>;

inline void PutText(Bytes& bytes, std::size_t offset, const std::string& text) {
  std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}
inline void PutInt32(Bytes& bytes, std::size_t offset, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline std::int32_t GetInt32(const Bytes& bytes, std::size_t offset) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
  return static_cast<std::int32_t>(v);
}

// A fresh temporary folder as the working directory while it lives; the previous working
// directory comes back afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "brimet-players-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }
  ~ScratchFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

 private:
  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

inline void MakeDat() { std::filesystem::create_directory("dat"); }

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

inline Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every name in the folder "dat", to see that no temporary file is left behind.
inline std::vector<std::string> DatEntries() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("dat"))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

inline Bytes EmptyRosterFile() {
  Bytes bytes(kRosterFileSize, 0);
  PutText(bytes, 0, std::string("AllPlayerName", 13));
  return bytes;
}

inline Bytes EmptyRecordFile() {
  Bytes bytes(kRecordFileSize, 0);
  PutText(bytes, 0, "Record");
  return bytes;
}

inline void PutRecordRow(Bytes& file, int row, std::int32_t record, std::int32_t misses, const std::string& date) {
  PutInt32(file, RecordRowOffset(row) + kEntryRecordOffset, record);
  PutInt32(file, RecordRowOffset(row) + kEntryMissesOffset, misses);
  PutText(file, RecordRowOffset(row) + kEntryDateOffset, date);
}

// The roster, the record book and what the game knows about their files, as at program start.
inline void ResetPlayersState() {
  ResetRoster();
  ResetRecordBook();
  ResetFileFault();
}

// A test in its own working directory, with the roster and the record book at their
// program-start state.
class PlayersFileTest : public testing::Test {
 protected:
  void SetUp() override { ResetPlayersState(); }

  ScratchFolder folder_;
};

// The player and result dialogs: a fresh desktop with a main window, a scratch working folder
// holding "dat", and the roster and record book at their start state.
class PlayersSimTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    MakeDat();
    ResetPlayersState();
    AppInstance = sim::ModuleInstance();
    main = OpenMainWindow();
    sim::ClearTranscript();
  }
  void TearDown() override {
    AppInstance = nullptr;
    SimTest::TearDown();
  }

  // Writes a roster file with these names (slots 0 to 9) and loads it, as start-up does.
  static void StartWithRoster(const std::vector<std::string>& names, std::int32_t selected) {
    Bytes file = EmptyRosterFile();
    for (std::size_t slot = 0; slot < names.size(); ++slot)
      PutText(file, RosterNameOffset(static_cast<int>(slot)), names[slot]);
    PutInt32(file, kRosterSelectedOffset, selected);
    WriteBytes("dat/apname.dat", file);
    LoadOrCreateRoster();
  }

  // What the dialogs did and what the user did in them, with the boxes shown.
  static std::vector<std::string> Seen() { return sim::Transcript(sim::kDialogs | sim::kControls | sim::kBoxes); }

  ScratchFolder folder_;
  plat::Window main = nullptr;
};
