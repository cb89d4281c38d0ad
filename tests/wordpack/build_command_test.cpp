// `wordpack build`: the word file it writes, the lines it leaves out and its exit statuses.
#include "tools/wordpack/build_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/unit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

std::string U8(std::u8string_view text) { return {reinterpret_cast<const char*>(text.data()), text.size()}; }

std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// A scratch folder with a source file, and the command run on it in-process.
class BuildCommandTest : public ScratchFolderTest {
 protected:
  BuildCommandTest() : ScratchFolderTest("wordpack_build_") {}

  void WriteSource(const std::string& bytes) { Write("in.tsv", bytes); }
  std::string ReadOutput(const char* name = "out.txt") const { return Read(name); }

  // Runs `wordpack build` with these arguments; its stderr lands in errors_.
  int Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    testing::internal::CaptureStderr();
    const int status = RunBuildCommand(static_cast<int>(argv.size()), argv.data());
    errors_ = testing::internal::GetCapturedStderr();
    return status;
  }
  int Run() { return Run({Path("in.tsv"), Path("out.txt")}); }

  std::string errors_;
};

TEST_F(BuildCommandTest, WritesDisplayAndKeyLinesInCodePage932) {
  // A byte order mark, CR LF ends, a comment and an empty line: none of them reaches the file.
  WriteSource(U8(u8"\uFEFF# 日本の言葉\r\n日本\tにほん\r\n\r\nコーヒー\tコーヒー\r\n東京\tとうきょう"));
  ASSERT_EQ(Run(), 0) << errors_;
  EXPECT_EQ(errors_, "");
  EXPECT_EQ(ReadOutput(),
            "\x93\xFA\x96\x7B\nNIHONN\n"
            "\x83\x52\x81\x5B\x83\x71\x81\x5B\nKO-HI-\n"
            "\x93\x8C\x8B\x9E\nTOUKYOU\n");
}

TEST_F(BuildCommandTest, LeavesOutEachBadLineAndNamesItsNumber) {
  const std::string kanji25 = Repeat(U8(u8"字"), 25);  // 50 bytes in code page 932: fits
  const std::string ka25 = Repeat(U8(u8"か"), 25);     // KA x 25: a key line of 50 bytes, fits
  // clang-format off
  WriteSource(U8(u8"日本\tにほん\n") +                   // 1 good
              "no tab here\n" +                         // 2
              U8(u8"東京\tとうきょう、\n") +             // 3 punctuation in the reading
              kanji25 + U8(u8"字\tじ\n") +               // 4 display of 52 bytes
              U8(u8"한국\tかんこく\n") +                 // 5 no code page 932 form
              U8(u8"\tよみ\n") +                         // 6 empty display
              U8(u8"いぬ\t\n") +                         // 7 empty reading
              kanji25 + U8(u8"\tじ\n") +                 // 8 good: 50 bytes
              U8(u8"長い\t") + ka25 + U8(u8"か\n") +     // 9 key line of 52 bytes
              U8(u8"長い\t") + ka25 + "\n" +             // 10 good: 50 keys
              U8(u8"a\x1A" "b\tあ\n") +                 // 11 a byte that ends a word file
              "\xFF\xFE\t" + U8(u8"あ\n") +             // 12 display not UTF-8
              U8(u8"猫\tねこ\n"));                       // 13 good
  // clang-format on
  ASSERT_EQ(Run(), 1);

  EXPECT_EQ(ReadOutput(), "\x93\xFA\x96\x7B\nNIHONN\n" + Repeat("\x8E\x9A", 25) + "\nJI\n" + "\x92\xB7\x82\xA2\n" +
                              Repeat("KA", 25) + "\n\x94\x4C\nNEKO\n");
  const std::string in = Path("in.tsv");
  for (const std::string& expected :
       {in + ":2: no tab between the display and the reading\n",
        in + ":3: reading characters with no key spelling: \"" + U8(u8"、") + "\"\n",
        in + ":4: display is 52 bytes in code page 932, over 50\n",
        in + ":5: display characters without a code page 932 form: \"" + U8(u8"한") + "\" \"" + U8(u8"국") + "\"\n",
        in + ":6: empty display\n", in + ":7: empty reading\n",
        in + ":9: key line " + Repeat("KA", 26) + " is 52 bytes, over 50\n",
        in + ":11: control characters in the display: U+001A\n", in + ":12: display is not valid UTF-8\n",
        "wordpack build: 9 lines left out of " + Path("out.txt") + "\n"}) {
    EXPECT_NE(errors_.find(expected), std::string::npos) << "missing: " << expected << "in:\n" << errors_;
  }
  for (const char* good : {":1:", ":8:", ":10:", ":13:"}) EXPECT_EQ(errors_.find(in + good), std::string::npos);
}

TEST_F(BuildCommandTest, ReportsEveryFaultOfALine) {
  WriteSource(U8(u8"한\tにほん。\n"));
  ASSERT_EQ(Run(), 1);
  EXPECT_NE(errors_.find(":1: display characters without a code page 932 form: \"" + U8(u8"한") +
                         "\"; reading characters with no key spelling: \"" + U8(u8"。") + "\"\n"),
            std::string::npos)
      << errors_;
  EXPECT_EQ(ReadOutput(), "");
}

TEST_F(BuildCommandTest, WrongArgumentsAndFilesExitWithTwo) {
  WriteSource(U8(u8"日本\tにほん\n"));
  EXPECT_EQ(Run({}), 2);
  EXPECT_EQ(Run({Path("in.tsv")}), 2);
  EXPECT_EQ(Run({Path("in.tsv"), Path("out.txt"), "extra"}), 2);
  EXPECT_NE(errors_.find("usage: wordpack build IN OUT"), std::string::npos);

  EXPECT_EQ(Run({Path("missing.tsv"), Path("out.txt")}), 2);
  EXPECT_NE(errors_.find("cannot read " + Path("missing.tsv")), std::string::npos) << errors_;
  EXPECT_EQ(Run({dir_.string(), Path("out.txt")}), 2);
  EXPECT_FALSE(fs::exists(Path("out.txt")));

  EXPECT_EQ(Run({Path("in.tsv"), Path("no/such/folder/out.txt")}), 2);
  EXPECT_NE(errors_.find("cannot write " + Path("no/such/folder/out.txt")), std::string::npos) << errors_;
}

TEST_F(BuildCommandTest, AFailedWriteKeepsTheOldFile) {
  // OUT is a folder: the rename over it fails, and no partial file is left beside it.
  WriteSource(U8(u8"日本\tにほん\n"));
  fs::create_directory(Path("out.txt"));
  EXPECT_EQ(Run(), 2);
  EXPECT_TRUE(fs::is_directory(Path("out.txt")));
  EXPECT_FALSE(fs::exists(Path("out.txt.tmp")));

  // A good build replaces an older file whole.
  fs::remove(Path("out.txt"));
  std::ofstream(Path("out.txt"), std::ios::binary) << "old contents that are longer\nOLD\n";
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(ReadOutput(), "\x93\xFA\x96\x7B\nNIHONN\n");
}

// An OUT that is a named pipe or a device is never replaced by a file (as root, a link to
// /dev/full would otherwise have replaced the device); nothing is written beside it either.
TEST_F(BuildCommandTest, RefusesAnOutThatIsNotARegularFile) {
  WriteSource(U8(u8"日本\tにほん\n"));
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
  fs::create_symlink("/dev/full", Path("device"));
  for (const char* name : {"pipe", "device"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Run({Path("in.tsv"), Path(name)}), 2);
    EXPECT_NE(errors_.find(Path(name) + " exists and is not a regular file"), std::string::npos) << errors_;
  }
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(Path("pipe"))));
  EXPECT_TRUE(fs::is_symlink(Path("device")));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3) << "in.tsv, pipe, device";
}

// Inputs that are not regular files are never read (/dev/zero would never end), and a file
// over the size limit is refused before it fills the memory.
TEST_F(BuildCommandTest, RefusesInputsThatAreNotFilesOrTooLarge) {
  fs::create_symlink("/dev/zero", Path("zero"));
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
  { std::ofstream(Path("large.tsv"), std::ios::binary) << U8(u8"日本\tにほん\n"); }
  fs::resize_file(Path("large.tsv"), (std::size_t{16} << 20) + 1);  // sparse: no disk needed
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"zero", "not a regular file"},
      {"pipe", "not a regular file"},
      {"large.tsv", "larger than 16777216 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run({Path(c.name), Path("out.txt")}), 2);
    EXPECT_NE(errors_.find("cannot read " + Path(c.name) + ": " + c.message), std::string::npos) << errors_;
    EXPECT_FALSE(fs::exists(Path("out.txt")));
  }
}

}  // namespace
