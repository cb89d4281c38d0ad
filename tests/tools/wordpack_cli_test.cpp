// wordpack dump, draw and check, run as a program on folders built for each rule; expected
// outputs are written from the loader's and the generator's rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "odd_entries.h"
#include "run_program.h"
#include "words_test_folder.h"

namespace {

using Result = ProgramResult;

// Runs the wordpack program with the given arguments. The tests that pass "/dev/full" as the
// output use it to make every write fail; the others compare r.out with exact expected text.
Result Wordpack(const std::vector<std::string>& arguments, const std::string& output = "") {
  return RunProgram(WORDPACK_PATH, arguments, output);
}

// Turns each byte into two lower-case hex digits. Reading the bytes as unsigned char keeps bytes
// above 0x7f to two digits. The three-byte buffer holds the two digits and snprintf's terminator.
// Example: "D1" gives "4431".
std::string Hex(const std::string& bytes) {
  std::string hex;
  char pair[3];
  for (unsigned char b : bytes) {
    std::snprintf(pair, sizeof pair, "%02x", b);
    hex += pair;
  }
  return hex;
}

// Builds a JSON array of quoted hex strings joined by ", ". An empty vector gives "[]", and {"D1",
// "K1"} gives ["4431", "4b31"].
std::string HexList(const std::vector<std::string>& items) {
  std::string list = "[";
  for (std::size_t i = 0; i < items.size(); ++i) list += (i > 0 ? ", \"" : "\"") + Hex(items[i]) + "\"";
  return list + "]";
}

// The exact dump output: a file count, the file names in hex, a line count and the lines in hex,
// ending with a newline. The whole string is compared, so key order and spacing must match the
// program byte for byte.
std::string DumpJson(const std::vector<std::string>& files, const std::vector<std::string>& lines) {
  return "{\"fileCount\": " + std::to_string(files.size()) + ", \"files\": " + HexList(files) +
         ", \"lineCount\": " + std::to_string(lines.size()) + ", \"lines\": " + HexList(lines) + "}\n";
}

// One output line per draw. keyCount is the byte length of the key line, so "KSIX" gives 4.
std::string DrawJson(int index, const std::string& display, const std::string& keys) {
  return "{\"index\": " + std::to_string(index) + ", \"display\": \"" + Hex(display) + "\", \"keys\": \"" + Hex(keys) +
         "\", \"keyCount\": " + std::to_string(keys.size()) + "}\n";
}

const std::string kNihon = "\x93\xfa\x96\x7b";  // 日本

TEST(WordpackDump, FollowsEveryRuleOfTheLoader) {
  TestWordFolder folder;
  const std::string x50(50, 'x');
  // The expected lines show that a CR just before the LF is dropped: D1 and K1 come out without
  // it.
  folder.Add("1_crlf", "D1\r\nK1\r\n");
  // A lone CR is not a line end and stays inside the line as "D\r2".
  folder.Add("2_lone_cr", "D\r2\nK2\n");
  folder.Add("3_odd", "O1\nO2\nO3\n");
  folder.Add("4_even", "E1\nE2\n");
  // Reading stops at the 0x1A byte, so Z2 is the file's last line and Z3 and Z4 never appear.
  folder.Add("5_ctrl_z", "Z1\nZ2\x1aZ3\nZ4\n");
  // clang-format off
  folder.Add("6_ff", "F1\xff" "F2\n");
  // clang-format on
  folder.Add("7_long", x50 + "\n" + x50 + "y\n");
  // The empty line is not a line of its own: its feed is kept at the front of the next line, which
  // is why "\n" + kNihon is expected.
  folder.Add("8_empty_line", "\n" + kNihon + "\nNIHON\n");
  folder.Add("9_no_final_feed", "L1\nL2");
  const Result r = Wordpack({"dump", folder.Path()});
  EXPECT_EQ(r.status, 0);
  // 17 lines are counted: O3 is followed straight by E1, 7_long's second line is cut to 50 bytes,
  // and F2 is lost after 0xFF.
  EXPECT_EQ(r.out, DumpJson({"1_crlf", "2_lone_cr", "3_odd", "4_even", "5_ctrl_z", "6_ff", "7_long", "8_empty_line",
                             "9_no_final_feed"},
                            {"D1", "K1", "D\r2", "K2", "O1", "O2", "O3", "E1", "E2", "Z1", "Z2", "F1", x50, x50,
                             "\n" + kNihon, "NIHON", "L1"}))
      << "the last file's open line L2 is stored but not counted";
}

TEST(WordpackDump, LimitsOfEntriesAndLines) {
  {
    SCOPED_TRACE("200 entries: the first 127 in byte order");
    TestWordFolder folder;
    std::vector<std::string> names, lines;
    for (int i = 0; i < 200; ++i) {
      char name[16];
      // Zero-padding makes byte order the same as numeric order, so w000 to w126 are the first 127
      // entries and w127 to w199 are left out.
      std::snprintf(name, sizeof name, "w%03d", i);
      folder.Add(name, "P" + std::to_string(i) + "\n");
      if (i < 127) {
        names.push_back(name);
        lines.push_back("P" + std::to_string(i));
      }
    }
    EXPECT_EQ(Wordpack({"dump", folder.Path()}).out, DumpJson(names, lines));
  }
  {
    SCOPED_TRACE("more than 9999 lines");
    TestWordFolder folder;
    // Each of a and b holds 6000 lines; the expected list shows they are numbered 0 to 5999.
    folder.Add("a", NumberedLines("", 6000));
    folder.Add("b", NumberedLines("", 6000));
    folder.Add("c", "C\n");
    std::vector<std::string> lines;
    for (int i = 0; i < 6000; ++i) lines.push_back(std::to_string(i));
    // Only 9999 lines are kept: all 6000 of a, then 3999 of b. File c is still listed among the
    // files, but its line C is not loaded.
    for (int i = 0; i < 3999; ++i) lines.push_back(std::to_string(i));
    EXPECT_EQ(Wordpack({"dump", folder.Path()}).out, DumpJson({"a", "b", "c"}, lines));
  }
}

// Eleven counted lines and an open twelfth: RandomRange(0, 10) after seeding with 1 gives
// 6, 6, 9, 7, 0 (the generator's published values), so the display lines are 6, 6, 8, 6, 0.
const char kElevenLines[] = "D0\nK-ZERO\nD2\nKTWO\nD4\nKFOUR\nD6\nKSIX\nD8\nKEIGHT\nD10\nKTEN";

TEST(WordpackDraw, DrawsAsARunWithThePublishedSequence) {
  TestWordFolder folder;
  folder.Add("words", kElevenLines);
  // The run prints one line per draw, so --count 5 must give exactly five lines.
  const Result r = Wordpack({"draw", folder.Path(), "--seed", "1", "--count", "5"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, DrawJson(6, "D6", "KSIX") + DrawJson(6, "D6", "KSIX") + DrawJson(8, "D8", "KEIGHT") +
                       DrawJson(6, "D6", "KSIX") + DrawJson(0, "D0", "K-ZERO"));

  // Seeded with 4357 the first value is 3510405877; options in either order.
  const int first = static_cast<int>(3510405877u % 11u) & ~1;
  // The options come before and after the folder here, to show their order does not matter.
  const Result other = Wordpack({"draw", "--count", "1", folder.Path(), "--seed", "4357"});
  const std::string lines[] = {"D0", "K-ZERO", "D2", "KTWO",   "D4",  "KFOUR",
                               "D6", "KSIX",   "D8", "KEIGHT", "D10", "KTEN"};
  // The first value is 3510405877, which is 11 × 319127807 exactly. So 3510405877 % 11 is 0,
  // clearing the low bit keeps it 0, and the draw must be D0 with K-ZERO. lines has all twelve
  // entries, so lines[first + 1] is valid up to first = 10.
  EXPECT_EQ(other.out, DrawJson(first, lines[first], lines[first + 1]));
}

TEST(WordpackDraw, RedrawsPastUnplayablePairs) {
  TestWordFolder folder;
  std::string bytes = kElevenLines;
  // With a lower-case key the pair at index 6 cannot be played, so every draw that lands on 6 (or
  // on 7, which rounds down to 6) is drawn again.
  bytes.replace(bytes.find("KSIX"), 4, "ksix");
  folder.Add("words", bytes);
  const Result r = Wordpack({"draw", folder.Path(), "--seed", "1", "--count", "2"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, DrawJson(8, "D8", "KEIGHT") + DrawJson(0, "D0", "K-ZERO"))
      << "6 and 6 drawn again, 9 gives 8; 7 gives 6, drawn again, then 0";
}

TEST(WordpackDraw, NoPlayablePairExitsWith1) {
  // None of these folders gives a playable pair. The empty file has no lines. "key" is lower case.
  // The empty line joins the next line into "\nKEY". In the fourth case, E has no key line. In the
  // last, KEY has no final feed, so it is not counted.
  for (const char* bytes : {"", "D\nkey\n", "D\n\nKEY\n", "D\nbad\nE\n", "D\nbad\nKEY"}) {
    TestWordFolder folder;
    folder.Add("words", bytes);
    const Result r = Wordpack({"draw", folder.Path(), "--seed", "1", "--count", "3"});
    // Status 1, no standard output and some message on stderr tell "nothing to draw" apart from a
    // usage error, which is status 2.
    EXPECT_EQ(r.status, 1) << '"' << bytes << '"';
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err, "");
  }
}

TEST(Wordpack, BadArgumentsGetUsageAndStatus2) {
  TestWordFolder folder;
  folder.Add("words", "D\nKEY\n");
  const std::string dir = folder.Path();
  // draw needs exactly one folder, one --seed and one --count. The seed must be all decimal digits
  // within 0..4294967295. A negative count, a repeated option, a second folder and an unknown
  // option are each refused. dump and check take exactly one folder.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"dump"},
      {"dump", dir, dir},
      {"draw", dir},
      {"draw", dir, "--seed", "1"},
      {"draw", dir, "--seed", "1", "--count"},
      {"draw", dir, "--seed", "-1", "--count", "1"},
      {"draw", dir, "--seed", "4294967296", "--count", "1"},
      {"draw", dir, "--seed", "1x", "--count", "1"},
      {"draw", dir, "--seed", "", "--count", "1"},
      {"draw", dir, "--seed", "1", "--count", "-5"},
      {"draw", dir, "--seed", "1", "--seed", "2", "--count", "1"},
      {"draw", dir, dir, "--seed", "1", "--count", "1"},
      {"draw", dir, "--speed", "1", "--count", "1"},
      {"check"},
      {"check", dir, dir},
  };
  for (const auto& arguments : cases) {
    std::string shown;
    // Each argument is put in brackets so an empty argument still shows in the failure message.
    for (const auto& a : arguments) shown += " [" + a + "]";
    const Result r = Wordpack(arguments);
    EXPECT_EQ(r.status, 2) << shown;
    EXPECT_EQ(r.out, "") << shown;
    EXPECT_NE(r.err.find("usage: wordpack"), std::string::npos) << shown;
  }
  // This is the upper bound of the seed range. A count of 0 is valid and prints nothing.
  EXPECT_EQ(Wordpack({"draw", dir, "--seed", "4294967295", "--count", "0"}).status, 0) << "the largest seed, no draws";
}

TEST(WordpackCheck, CleanFolderPrintsNothing) {
  TestWordFolder folder;
  // Repeated words, a key with a space and a digit, and a CRLF at the end of the last line are all
  // accepted by check.
  folder.Add("a", kNihon + "\nNIHON\nSU-PA-\nSU-PA-\n");
  folder.Add("b", "TOKYO 2\nTOKYO 2\r\n");
  const Result r = Wordpack({"check", folder.Path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

TEST(WordpackCheck, ReportsEachProblemWithFileAndLine) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // a name ending in "/" is a folder
    std::vector<std::string> expected;                       // each must start a line of the report
  };
  // 60 bytes is over the 50-byte limit that the dump test shows as truncation.
  const std::string x60(60, 'X');
  const Case cases[] = {
      {"odd file before another", {{"a", "D\nK\nD2\n"}, {"b", "D3\nK3\n"}}, {"/a: holds 3 lines, an odd number"}},
      {"empty line", {{"a", "D\n\nKEY\nD2\nKEY\n"}}, {"/a:2: empty line", "/a:3: key line"}},
      {"over 50 bytes", {{"a", "D\n" + x60 + "\n"}}, {"/a:2: longer than 50 bytes"}},
      {"lower-case keys", {{"a", "D\nKEY\n" + kNihon + "\nnihon\n"}}, {"/a:4: key line"}},
      // clang-format off
      {"0xFF with bytes after it", {{"a", "D\nKEY\nD2\xff" "KEY\n"}}, {"/a:3: a byte 0xFF ends the file"}},
      {"0x1A with bytes after it", {{"a", "D\nKEY\n\x1a" "D2\nKEY\n"}}, {"/a:3: a byte 0x1A ends the file"}},
      // clang-format on
      {"long name",
       {{"a", "D\nKEY\n"}, {std::string(64, 'n'), "D\nKEY\n"}},
       {"/" + std::string(64, 'n') + ": name of 64 bytes"}},
      {"subfolder", {{"a", "D\nKEY\n"}, {"sub/", ""}}, {"/sub: a folder"}},
      {"last line without line feed", {{"a", "D\nKEY\nD2\nKEY2"}}, {"/a:4: no line feed at the end of the last file"}},
      {"no playable word", {{"a", "D\nkey\n"}}, {"/a:2: key line", ": no word that can be played"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWordFolder folder;
    for (const auto& [name, bytes] : c.files) {
      // A trailing "/" in a case's name makes a subfolder instead of a file, for the "a folder"
      // finding.
      if (name.back() == '/') {
        folder.AddFolder(name.substr(0, name.size() - 1));
      } else {
        folder.Add(name, bytes);
      }
    }
    const Result r = Wordpack({"check", folder.Path()});
    EXPECT_EQ(r.status, 1);
    for (const std::string& expected : c.expected) {
      // Each finding is reported as the folder path followed by "/name" or "/name:line".
      const std::string prefix = folder.Path() + expected;
      // Putting "\n" before both the report and the prefix means a match counts only at the start
      // of a line, including the very first line of the report.
      EXPECT_NE(("\n" + r.out).find("\n" + prefix), std::string::npos) << "missing: " << prefix << "\nreport:\n"
                                                                       << r.out;
    }
  }
}

TEST(WordpackCheck, ReportsEntriesAndLinesBeyondTheLimits) {
  TestWordFolder folder;
  for (int i = 0; i < 130; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "w%03d", i);
    folder.Add(name, i == 0 ? NumberedLines("L", 10000) : "D\nKEY\n");
  }
  const Result r = Wordpack({"check", folder.Path()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(folder.Path() + "/w000:10000: the game's table is full"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(folder.Path() + "/w001: not loaded"), std::string::npos);
  EXPECT_NE(r.out.find(folder.Path() + "/w127: more than 127 entries"), std::string::npos);
  EXPECT_NE(r.out.find(folder.Path() + "/w129: more than 127 entries"), std::string::npos);
  // w126 is the 127th entry, which is still allowed, so it must not be reported as over the limit.
  EXPECT_EQ(r.out.find("/w126: more than"), std::string::npos);
}

TEST(Wordpack, AFolderThatCannotBeListedIsStatus2) {
  const std::vector<std::vector<std::string>> commands = {
      {"dump", "/nonexistent/brimet/word"},
      {"draw", "/nonexistent/brimet/word", "--seed", "1", "--count", "1"},
      {"check", "/nonexistent/brimet/word"},
  };
  for (const auto& arguments : commands) {
    SCOPED_TRACE(arguments[0]);
    // The folder does not exist. Each command must fail with status 2 and name the folder in its
    // message.
    const Result r = Wordpack(arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("cannot"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("/nonexistent/brimet/word"), std::string::npos) << r.err;
  }
}

// Named pipes and devices in a word folder: the game passes over them unopened, and so do the
// tools, which say what they are.
TEST(Wordpack, EntriesThatAreNotRegularFilesArePassedOverUnopened) {
  TestWordFolder folder;
  const std::string dir = folder.Path() + "/";
  folder.Add("a", "D\nKEY\n");
  MakePipe(dir + "b");
  // c is a link to a device, which should be reported as not a regular file just like the named
  // pipe b.
  MakeLink("/dev/zero", dir + "c");
  const PipeWatch watch({dir + "b"});

  const Result dump = Wordpack({"dump", folder.Path()});
  EXPECT_EQ(dump.status, 0);
  // dump and draw see only a. Because a is the only word, draw gives index 0.
  EXPECT_EQ(dump.out, DumpJson({"a"}, {"D", "KEY"}));
  const Result draw = Wordpack({"draw", folder.Path(), "--seed", "1", "--count", "1"});
  EXPECT_EQ(draw.status, 0);
  EXPECT_EQ(draw.out, DrawJson(0, "D", "KEY"));
  const Result check = Wordpack({"check", folder.Path()});
  // The two findings for b and c make check end with status 1, even though a is valid.
  EXPECT_EQ(check.status, 1);
  for (const char* name : {"b", "c"}) {
    EXPECT_NE(check.out.find(dir + name +
                             ": not a regular file (a named pipe, a device or a socket): the game passes "
                             "over it"),
              std::string::npos)
        << check.out;
  }
  // The pipe must never have been opened: opening a pipe with no writer could block the run.
  EXPECT_FALSE(watch.Opened());
}

TEST(Wordpack, OutputThatCannotBeWrittenIsStatus2) {
  TestWordFolder folder;
  // a's lower-case key gives check a finding to print, and b gives draw a word, so each command
  // has output whose write can fail.
  folder.Add("a", "D\nkey\n");  // a finding for check to print
  folder.Add("b", "D\nKEY\n");  // a word for draw
  const std::vector<std::vector<std::string>> commands = {
      {"dump", folder.Path()},
      {"draw", folder.Path(), "--seed", "1", "--count", "1"},
      {"check", folder.Path()},
      {"--help"},
  };
  for (const auto& arguments : commands) {
    SCOPED_TRACE(arguments[0]);
    // Every command, --help included, must notice the failed write to "/dev/full" and end with
    // status 2.
    const Result r = Wordpack(arguments, "/dev/full");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot write the output"), std::string::npos) << r.err;
  }
}

}  // namespace
