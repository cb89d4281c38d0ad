// The seam's files on POSIX desktops (the sim's and the x11 backend's): what an entry is, opening
// only regular files without ever waiting, making a folder, and replacing a file in one step.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "odd_entries.h"
#include "platform/platform.h"
#include "players_fixture.h"

namespace {

using plat::EntryKind;
using plat::FileResult;

// Reads in 64-byte chunks until fread returns 0, so it collects everything from the current
// position to the end or the first error.
std::string Contents(std::FILE* file) {
  std::string text;
  char buffer[64];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  return text;
}

std::string FileText(const std::string& path) {
  const Bytes bytes = ReadBytes(path);
  return {bytes.begin(), bytes.end()};
}

void WriteText(const std::string& path, const std::string& text) { WriteBytes(path, Bytes(text.begin(), text.end())); }

// Each test runs in its own scratch working folder, so relative paths like "d" and "dat" land
// there and are removed afterwards.
class PlatformFilesTest : public testing::Test {
 protected:
  ScratchFolder folder_;
};

// Links are judged by what they point to: a link to a regular file counts as a File and opens, a
// link to a pipe or device counts as Other and is refused, and a dangling link counts as Missing.
TEST_F(PlatformFilesTest, WhatAnEntryIsAndWhetherItOpens) {
  std::filesystem::create_directory("d");
  WriteText("d/file", "text");
  std::filesystem::create_directory("d/folder");
  MakePipe("d/pipe");
  MakeLink("pipe", "d/link-to-pipe");
  MakeLink("/dev/null", "d/link-to-device");
  MakeLink("file", "d/link-to-file");
  MakeLink("nowhere", "d/link-to-nothing");
  const struct {
    const char* name;
    EntryKind kind;
    FileResult opened;
  } cases[] = {
      {"file", EntryKind::File, FileResult::Done},
      {"folder", EntryKind::Folder, FileResult::NotAFile},
      {"pipe", EntryKind::Other, FileResult::NotAFile},
      {"link-to-pipe", EntryKind::Other, FileResult::NotAFile},
      {"link-to-device", EntryKind::Other, FileResult::NotAFile},
      {"link-to-file", EntryKind::File, FileResult::Done},
      {"link-to-nothing", EntryKind::Missing, FileResult::Missing},
  };
  std::map<std::string, EntryKind> listed;
  // The callback returns true on every entry so that the listing covers the whole folder, and it
  // records each kind for comparison with KindOfPath below.
  EXPECT_TRUE(plat::ListFolder("d", [&](std::string_view name, EntryKind kind) {
    listed[std::string(name)] = kind;
    return true;
  }));
  // The watch is queried once all cases have run, to show that no case opened the named pipe;
  // opening a pipe for reading could block with no writer.
  const PipeWatch watch({"d/pipe"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string("d/") + c.name;
    EXPECT_EQ(listed[c.name], c.kind) << "as listed";
    EXPECT_EQ(plat::KindOfPath(path.c_str()), c.kind);
    // Starts as a non-null value so the test can see that a refused or failed open sets the
    // pointer to nullptr rather than leaving it unchanged.
    std::FILE* file = reinterpret_cast<std::FILE*>(1);
    EXPECT_EQ(plat::OpenFileToRead(path.c_str(), &file), c.opened);
    if (c.opened == FileResult::Done) {
      ASSERT_NE(file, nullptr);
      EXPECT_EQ(Contents(file), "text");
      std::fclose(file);
    } else {
      EXPECT_EQ(file, nullptr);
    }
  }
  EXPECT_FALSE(watch.Opened()) << "a named pipe is never opened";
  std::FILE* file = nullptr;
  EXPECT_EQ(plat::OpenFileToRead("no/such/file", &file), FileResult::Missing);
  // A path below a regular file counts as Missing, not Other.
  EXPECT_EQ(plat::KindOfPath("d/file/below"), EntryKind::Missing);
}

// MakeFolder reports Done both when it creates the folder and when the folder already exists. A
// regular file with that name gives NotAFile, and a missing parent gives Missing.
TEST_F(PlatformFilesTest, MakeFolder) {
  EXPECT_EQ(plat::MakeFolder("dat"), FileResult::Done);
  EXPECT_TRUE(std::filesystem::is_directory("dat"));
  EXPECT_EQ(plat::MakeFolder("dat"), FileResult::Done) << "already there";
  WriteText("file", "x");
  EXPECT_EQ(plat::MakeFolder("file"), FileResult::NotAFile);
  EXPECT_EQ(plat::MakeFolder("no/such"), FileResult::Missing);
}

// Each case lays out the folder "d", stores "new" as d/target, and checks what is left.
TEST_F(PlatformFilesTest, StoreFileReplacesOnlyRegularFilesAndLeavesNothingHalfWritten) {
  // This file lies outside "d". The case with a link as the temporary checks that storing does not
  // write through that link into it.
  WriteText("outside", "outside");
  const struct {
    const char* what;
    std::function<void()> make;
    FileResult result;
    // Extra condition on what must remain after the store; the loop separately checks that no
    // d/target.tmp of the store's own is left behind.
    std::function<bool()> after;  // besides "no d/target.tmp of our own is left"
    // clang-format off
  } cases[] = {
      {"a new file", [] {}, FileResult::Done, [] { return FileText("d/target") == "new"; }},
      {"an old file replaced whole", [] { WriteText("d/target", "old and longer"); }, FileResult::Done,
       [] { return FileText("d/target") == "new"; }},
      {"a named pipe is left alone", [] { MakePipe("d/target"); }, FileResult::NotAFile,
       [] { return IsPipe("d/target"); }},
      {"a folder is left alone", [] { std::filesystem::create_directory("d/target"); }, FileResult::NotAFile,
       [] { return std::filesystem::is_directory("d/target"); }},
      {"a link to a device is left alone", [] { MakeLink("/dev/full", "d/target"); }, FileResult::NotAFile,
       [] { return std::filesystem::is_symlink("d/target"); }},
      {"a temporary left behind goes first", [] { WriteText("d/target.tmp", "stale"); }, FileResult::Done,
       [] { return FileText("d/target") == "new"; }},
      {"a named pipe as the temporary is removed unopened", [] { MakePipe("d/target.tmp"); }, FileResult::Done,
       [] { return FileText("d/target") == "new"; }},
      {"a link as the temporary is removed, never followed", [] { MakeLink("../outside", "d/target.tmp"); },
       FileResult::Done, [] { return FileText("d/target") == "new" && FileText("outside") == "outside"; }},
      {"a folder as the temporary fails the save", [] {
         WriteText("d/target", "old");
         // A folder in the temporary's place cannot be cleared, so the store fails before it
         // touches the old target.
         std::filesystem::create_directory("d/target.tmp");
       },
       FileResult::Failed,
       [] { return FileText("d/target") == "old" && std::filesystem::is_directory("d/target.tmp"); }},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // "d" is rebuilt for each case so that no case's leftovers affect the next.
    std::filesystem::remove_all("d");
    std::filesystem::create_directory("d");
    c.make();
    EXPECT_EQ(plat::StoreFile("d/target", "new", 3), c.result);
    EXPECT_TRUE(c.after());
    // symlink_status makes a dangling link count as existing. The only temporary allowed to remain
    // is the folder case's own folder.
    EXPECT_TRUE(!std::filesystem::exists(std::filesystem::symlink_status("d/target.tmp")) ||
                std::filesystem::is_directory("d/target.tmp"));
  }
  // A missing parent folder gives Missing; StoreFile does not create folders on the way.
  EXPECT_EQ(plat::StoreFile("no/such/target", "new", 3), FileResult::Missing) << "no folder is made";
}

// A write that runs out of room half-way (here the process's file size limit, which fails a
// write as a full disk does) leaves the old file whole and no temporary file.
TEST_F(PlatformFilesTest, AWriteThatRunsOutOfRoomKeepsTheOldFile) {
  std::filesystem::create_directory("dat");
  WriteText("dat/0.dat", "old");
  const std::string big(4096, 'n');
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // The limit of 1024 bytes lies below the 4096 bytes written, so the write fails part-way.
  small.rlim_cur = 1024;
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of the signal ending
  // the test process. The previous handler is kept so it can be restored.
  void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const FileResult result = plat::StoreFile("dat/0.dat", big.data(), big.size());
  // The limit and the handler are restored right after the store, before any checks, so the rest
  // of the test writes and reads without the limit.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(result, FileResult::NoSpace);
  EXPECT_EQ(FileText("dat/0.dat"), "old");
  // Only the old file is left, so the temporary from the failed write was removed.
  EXPECT_EQ(DatEntries(), std::vector<std::string>{"0.dat"});
}

}  // namespace
