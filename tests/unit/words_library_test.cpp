// The word library: the folder scan, the loader's text rules and limits, and which pairs play.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "odd_entries.h"
#include "words/word_library.h"
#include "words_test_folder.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kNihon = "\x93\xfa\x96\x7b";    // 日本
const std::string kToukyou = "\x93\x8c\x8b\x9e";  // 東京
// Fifty bytes is the longest line the table keeps whole. The cases build 50-byte, 51-byte and
// longer lines from it.
const std::string k50(50, 'x');

// One file alone in the folder: the lines stored and how many of them count.
struct OneFileCase {
  const char* what;
  std::string bytes;
  int count;    // WordLineCount
  Lines lines;  // lines 0.. as stored, beyond the count where a line is left open
};

// The cases fix the text rules. LF ends a line and CR LF reads as LF, while any other CR is data.
// An empty line passes on as a leading LF of the next line, which then keeps 49 more bytes. A line
// keeps its first 50 bytes even when that cuts a two-byte character, and the rest up to LF is
// dropped. 0x1A or 0xFF in kept text ends the file, but in the dropped rest only 0x1A does. A last
// line that neither reaches 50 bytes nor ends in LF is stored but not counted.
TEST(WordLoader, OneFileFollowsTheTextRules) {
  // clang-format off
  const OneFileCase cases[] = {
      {"an empty line joins the line after it as a leading line feed",
       kNihon + "\nNIHON\n\n" + kToukyou + "\nTOUKYOU\n", 4, {kNihon, "NIHON", "\n" + kToukyou, "TOUKYOU"}},
      {"CR LF reads as LF", "AB\r\nCD\r\n", 2, {"AB", "CD"}},
      {"a lone CR is data", "AB\rCD\nEF\n", 2, {"AB\rCD", "EF"}},
      {"CR CR LF keeps the first CR", "A\r\r\nB\n", 2, {"A\r", "B"}},
      {"a 50-byte line is stored whole", k50 + "\nB\n", 2, {k50, "B"}},
      {"a 50-byte line with CR LF", k50 + "\r\nB\r\n", 2, {k50, "B"}},
      {"a 51-byte line keeps its first 50", k50 + "y\nB\n", 2, {k50, "B"}},
      {"0xFF in the dropped rest of a long line is dropped with it", k50 + "yy\xFFzz\nB\n", 2, {k50, "B"}},
      {"a long last line without a line feed ends at the end of the file", k50 + "0123456789", 1, {k50, ""}},
      {"0x1A in the dropped rest of a long line ends the file", k50 + "yy\x1A\nB\n", 1, {k50, ""}},
      // clang-format off
      {"0x1A ends the file; the open line is stored, not counted", "AB\nC\x1A" "DE\nFG\n", 1, {"AB", "C"}},
      {"0xFF ends the file likewise", "AB\nC\xFF" "DE\nFG\n", 1, {"AB", "C"}},
      {"0x1A right after a line feed", "AB\n\x1A" "CD\n", 1, {"AB", ""}},
      {"a last line without a line feed is not counted", "A\nB", 1, {"A", "B"}},
      {"a final empty line is stored open as a line feed", "A\nB\n\n", 2, {"A", "B", "\n"}},
      {"two empty lines make a line of one line feed", "\n\nAB\n", 2, {"\n", "AB"}},
      {"a leading line feed leaves room for 49 bytes", "\n" + k50 + "0123\nB\n", 2, {"\n" + k50.substr(0, 49), "B"}},
      {"a CR at the end of the file is data", "A\r", 0, {"A\r"}},
      {"a CR before 0x1A is data", "A\r\x1A\nB\n", 0, {"A\r"}},
      {"an empty file", "", 0, {""}},
      {"0x1A first", "\x1A" "AB\n", 0, {""}},
      // clang-format on
      {"a two-byte character may be cut after its first byte",
       std::string(49, 'x') + kNihon + "\n",
       1,
       {std::string(49, 'x') + "\x93"}},
  };
  // clang-format on
  for (const OneFileCase& c : cases) {
    // TableLines is asked for as many lines as the case lists, so the open line stored past the
    // count is checked along with the counted ones.
    SCOPED_TRACE(c.what);
    TestWordFolder folder;
    folder.Add("words.txt", c.bytes);
    LoadFresh(folder);
    EXPECT_EQ(Words.WordFileCount, 1);
    EXPECT_EQ(Words.WordLineCount, c.count);
    EXPECT_EQ(TableLines(static_cast<int>(c.lines.size())), c.lines);
  }
}

// Several files, loaded in byte order of their names.
struct FilesCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;  // a "/" name is a subfolder
  int count;
  Lines lines;
};

// Lines carry on from file to file. Pairs follow each line's index across the whole table, so an
// odd file shifts which lines are display lines. An open last line is counted only once a later
// file is read, and 0x1A or 0xFF ends only the file it is in.
TEST(WordLoader, LinesRunOnAcrossFiles) {
  // clang-format off
  const FilesCase cases[] = {
      {"an odd file before an even one shifts the pairs",
       {{"1", "D1\nK1\nD2\n"}, {"2", "K2\nD3\n"}}, 5, {"D1", "K1", "D2", "K2", "D3"}},
      {"a file without a final line feed followed by another", {{"1", "A\nB"}, {"2", "C\n"}}, 3, {"A", "B", "C"}},
      {"an empty line at the end before another file is a line of its own",
       {{"1", "A\nB\n\n"}, {"2", "C\nD\n"}}, 5, {"A", "B", "\n", "C", "D"}},
      // clang-format off
      {"0xFF ends only its own file", {{"1", "A\nB\xFF" "junk\n"}, {"2", "C\nD\n"}}, 4, {"A", "B", "C", "D"}},
      {"0x1A ends only its own file", {{"1", "A\x1A" "junk\n"}, {"2", "B\n"}}, 2, {"A", "B"}},
      // clang-format on
      {"an open line closed by a subfolder that then fails to open is not counted",
       {{"1", "A\nB"}, {"2/", ""}},
       1,
       {"A", "B"}},
      {"a file after the subfolder counts it", {{"1", "A\nB"}, {"2/", ""}, {"3", "C\n"}}, 3, {"A", "B", "C"}},
      {"an empty file adds nothing", {{"1", "A\n"}, {"2", ""}, {"3", "B\n"}}, 2, {"A", "B"}},
  };
  // clang-format on
  for (const FilesCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestWordFolder folder;
    for (const auto& [name, bytes] : c.files) {
      // A name ending in / becomes a subfolder named by the rest of the name, which the loader
      // then fails to open as a file.
      if (name.back() == '/') {
        folder.AddFolder(name.substr(0, name.size() - 1));
      } else {
        folder.Add(name, bytes);
      }
    }
    LoadFresh(folder);
    // WordFileCount counts every entry the scan kept, a subfolder included, whether or not it
    // loads.
    EXPECT_EQ(Words.WordFileCount, static_cast<int>(c.files.size()));
    EXPECT_EQ(Words.WordLineCount, c.count);
    EXPECT_EQ(TableLines(static_cast<int>(c.lines.size())), c.lines);
  }
}

TEST(WordLoader, SubfolderFailsToOpen) {
  TestWordFolder folder;
  folder.AddFolder("sub");
  ResetWordLibrary();
  // Both a folder and a missing name return kWordFileCannotOpen and store no line.
  EXPECT_EQ(LoadWordFile(folder.Path().c_str(), "sub"), kWordFileCannotOpen);
  EXPECT_EQ(LoadWordFile(folder.Path().c_str(), "missing"), kWordFileCannotOpen);
  EXPECT_EQ(Words.WordLineCount, 0);
}

TEST(WordLoader, StopsAt9999Lines) {
  {
    SCOPED_TRACE("one long file, then a file that is never read");
    TestWordFolder folder;
    // The first file holds 10005 lines, of which 9999 are kept. The second file still takes a name
    // slot but is never read.
    folder.Add("1", NumberedLines("L", 10005));
    folder.Add("2", "X\nY\n");
    LoadFresh(folder);
    EXPECT_EQ(Words.WordFileCount, 2);
    EXPECT_EQ(Words.WordLineCount, 9999);
    EXPECT_STREQ(Words.WordTable[9998], "L9998");
    EXPECT_EQ(std::string(Words.WordTable[9999], kWordLineSize), std::string(kWordLineSize, '\0'))
        << "the 10000th slot is never written";
  }
  {
    SCOPED_TRACE("the cap reached inside the second file");
    TestWordFolder folder;
    folder.Add("1", NumberedLines("A", 9998));
    // The first file's 9998 lines leave room for one more, so X is the last line stored, and Y, Z
    // and the third file are dropped.
    folder.Add("2", "X\nY\nZ\n");
    folder.Add("3", "W\n");
    LoadFresh(folder);
    EXPECT_EQ(Words.WordLineCount, 9999);
    EXPECT_STREQ(Words.WordTable[9997], "A9997");
    EXPECT_STREQ(Words.WordTable[9998], "X");
    EXPECT_STREQ(Words.WordTable[9999], "");
  }
  {
    SCOPED_TRACE("the cap reached by closing an open line");
    TestWordFolder folder;
    // The first file ends on an open line. The start of the second file closes it and counts it as
    // the 9999th line, so no line of the second file is stored.
    folder.Add("1", NumberedLines("A", 9998) + "OPEN");
    folder.Add("2", "X\n");
    LoadFresh(folder);
    EXPECT_EQ(Words.WordLineCount, 9999);
    EXPECT_STREQ(Words.WordTable[9998], "OPEN");
    EXPECT_STREQ(Words.WordTable[9999], "");
  }
}

TEST(WordScan, MissingOrEmptyFolderLoadsNothing) {
  ResetWordLibrary();
  // A folder that cannot be opened makes the scan return kScanCannotBegin, and the load adds no
  // file and no line.
  EXPECT_EQ(ScanWordFolder("/nonexistent/brimet/word"), kScanCannotBegin);
  EXPECT_EQ(LoadWordLibraryFrom("/nonexistent/brimet/word"), 0);
  EXPECT_EQ(Words.WordFileCount, 0);
  EXPECT_EQ(Words.WordLineCount, 0);

  TestWordFolder empty;
  ResetWordLibrary();
  // An empty folder scans without error: the result is 0 and no file is listed.
  EXPECT_EQ(ScanWordFolder(empty.Path().c_str()), 0);
  EXPECT_EQ(Words.WordFileCount, 0);
}

TEST(WordScan, DotEntriesAreConsumedWhereverTheyComeAndNoRealFile) {
  // "!", "#" and "-" sort before "." in byte order.
  TestWordFolder folder;
  // The scan passes over the dot entries wherever they fall in byte order, here after the first
  // three names, without losing a real file before or after them.
  for (const char* name : {"z", "-c", "!a", "#b"}) folder.Add(name, std::string(name) + "\n");
  ResetWordLibrary();
  EXPECT_EQ(ScanWordFolder(folder.Path().c_str()), 0);
  ASSERT_EQ(Words.WordFileCount, 4);
  EXPECT_EQ((Lines{Words.WordFileNames[0], Words.WordFileNames[1], Words.WordFileNames[2], Words.WordFileNames[3]}),
            (Lines{"!a", "#b", "-c", "z"}));
}

TEST(WordScan, KeepsThe127FirstEntriesOf200) {
  TestWordFolder folder;
  // Each of the 200 files holds one pair, and the names f000 to f199 sort in number order.
  for (int i = 0; i < 200; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%03d", i);
    folder.Add(name, "D" + std::to_string(i) + "\nK" + std::to_string(i) + "\n");
  }
  LoadFresh(folder);
  // Only 127 name slots are filled, so f000 to f126 load and give 254 lines. The slot after the
  // last name and the line after the last line stay empty.
  EXPECT_EQ(Words.WordFileCount, 127);
  EXPECT_STREQ(Words.WordFileNames[0], "f000");
  EXPECT_STREQ(Words.WordFileNames[126], "f126");
  EXPECT_STREQ(Words.WordFileNames[127], "") << "the 128th slot is never filled";
  EXPECT_EQ(Words.WordLineCount, 254);
  EXPECT_STREQ(Words.WordTable[252], "D126");
  EXPECT_STREQ(Words.WordTable[254], "");
}

TEST(WordScan, SkipsNamesThatDoNotFitASlot) {
  TestWordFolder folder;
  // A 63-byte name fits a slot and a 64-byte name does not. The long name's file is skipped and
  // its lines are never loaded, so the next name takes that slot.
  const std::string fits(63, 'a');
  const std::string too_long(64, 'b');
  folder.Add(fits, "A\nB\n");
  folder.Add(too_long, "C\nD\n");
  folder.Add("c", "E\nF\n");
  LoadFresh(folder);
  ASSERT_EQ(Words.WordFileCount, 2);
  EXPECT_EQ(std::string(Words.WordFileNames[0]), fits);
  EXPECT_STREQ(Words.WordFileNames[1], "c");
  EXPECT_EQ(TableLines(Words.WordLineCount), (Lines{"A", "B", "E", "F"}));
}

TEST(WordScan, PassesOverEntriesThatAreNotFilesOrFolders) {
  TestWordFolder folder;
  const std::string dir = folder.Path() + "/";
  // Besides two files and a subfolder, the folder holds a named pipe, a link to it and a link to
  // /dev/null. None of these three takes a slot or is opened, while the subfolder keeps its slot
  // though it loads nothing.
  folder.Add("a", "D\nK\n");
  MakePipe(dir + "b-pipe");
  MakeLink(dir + "b-pipe", dir + "c-link-to-pipe");
  MakeLink("/dev/null", dir + "d-link-to-device");
  folder.Add("e", "E\nF\n");
  folder.AddFolder("f-sub");
  const PipeWatch watch({dir + "b-pipe"});
  LoadFresh(folder);
  EXPECT_FALSE(watch.Opened()) << "a named pipe is never opened";
  ASSERT_EQ(Words.WordFileCount, 3);
  EXPECT_EQ((Lines{Words.WordFileNames[0], Words.WordFileNames[1], Words.WordFileNames[2]}), (Lines{"a", "e", "f-sub"}))
      << "pipes and devices take no slot; a subfolder counts as it always did";
  EXPECT_EQ(TableLines(Words.WordLineCount), (Lines{"D", "K", "E", "F"}));
  // Asked for one by name all the same, the loader refuses it without opening it.
  EXPECT_EQ(LoadWordFile(folder.Path().c_str(), "c-link-to-pipe"), kWordFileCannotOpen);
  EXPECT_EQ(LoadWordFile(folder.Path().c_str(), "d-link-to-device"), kWordFileCannotOpen);
  EXPECT_FALSE(watch.Opened());
  EXPECT_EQ(Words.WordLineCount, 4);
}

TEST(WordPairs, KeyLinesThatAKeyCanType) {
  // clang-format off
  const std::pair<const char*, bool> cases[] = {
      {"NIHON", true},  {"TOUKYOU 2", true}, {"SU-PA-", true}, {"", false},  {"nihon", false},
      {"\nNIHON", false}, {"NI\rHON", false}, {"\x93\xfa", false}, {"A.B", false}, {"A_B", false},
  };
  // clang-format on
  for (const auto& [keys, playable] : cases) EXPECT_EQ(IsPlayableKeyLine(keys), playable) << '"' << keys << '"';
}

TEST(WordPairs, PlayablePairMustBeReachableByTheDraw) {
  struct Case {
    const char* what;
    std::string bytes;
    bool playable;
  };
  // A pair plays only if the draw can reach it. Display lines sit at even indexes with their key
  // line after them. The draw reaches the open line just past an odd WordLineCount, but an open
  // line past an even count is a display line. An empty line, joined as a leading LF onto the key
  // line, makes that key line unplayable.
  const Case cases[] = {
      {"no lines", "", false},
      {"a good pair", "D\nKEY\n", true},
      {"only lower-case keys", "D\nkey\nE\nkey\n", false},
      {"one bad pair among good ones", "D\nkey\nE\nKEY\n", true},
      {"key line is an open last line: reached through WordLineCount 1", "D\nKEY", true},
      {"the open line after WordLineCount 3 is a key line", "A\nbad\nC\nKEY", true},
      {"an open line after an even count is a display line out of reach", "A\nbad\nKEY", false},
      {"an empty line before the key line", "D\n\nKEY\n", false},
      {"a display line without its key line", "D\nbad\nE\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWordFolder folder;
    folder.Add("w", c.bytes);
    LoadFresh(folder);
    EXPECT_EQ(HasPlayablePair(), c.playable);
  }
}

// What the loader tells an observer, for tools that explain a folder to its author.
TEST(WordLoader, TellsAnObserverWhereEachLineCameFrom) {
  struct Record {
    std::vector<std::string> begun;
    std::vector<WordLineNote> notes;
    std::vector<std::pair<WordFileEnd, int>> ends;
    std::vector<bool> bytesLeft;
  } record;
  // The observer holds a context pointer and three callbacks: a file begun, with whether it
  // opened; a note for each stored line; and how a file ended, with its source line and whether
  // bytes followed the end.
  const WordLoadObserver observer{
      &record,
      [](void* c, const char* name, bool opened) {
        static_cast<Record*>(c)->begun.push_back(std::string(name) + (opened ? "" : " (not opened)"));
      },
      [](void* c, const WordLineNote& note) { static_cast<Record*>(c)->notes.push_back(note); },
      [](void* c, WordFileEnd end, int line, bool left) {
        static_cast<Record*>(c)->ends.emplace_back(end, line);
        static_cast<Record*>(c)->bytesLeft.push_back(left);
      },
  };
  // File 1 holds an empty line, a cut line, and a 0xFF with bytes after it. The subfolder cannot
  // be opened. File 3 ends with 0x1A and nothing after it.
  TestWordFolder folder;
  // clang-format off
  folder.Add("1", "A\n\nB\n" + k50 + "yy\nC\xFF" "rest\n");
  // clang-format on
  folder.AddFolder("2");
  folder.Add("3", "D\nE\n\x1A");
  SetWordLoadObserver(&observer);
  LoadFresh(folder);
  SetWordLoadObserver(nullptr);

  EXPECT_EQ(record.begun, (std::vector<std::string>{"1", "2 (not opened)", "3"}));
  struct Expected {
    int line, first, last;
    bool cut, open;
  };
  const Expected expected[] = {
      {0, 1, 1, false, false}, {1, 2, 3, false, false}, {2, 4, 4, true, false},
      {3, 5, 5, false, true},  {4, 1, 1, false, false}, {5, 2, 2, false, false},
  };
  ASSERT_EQ(record.notes.size(), std::size(expected));
  for (std::size_t i = 0; i < record.notes.size(); ++i) {
    SCOPED_TRACE("note " + std::to_string(i));
    EXPECT_EQ(record.notes[i].line, expected[i].line);
    EXPECT_EQ(record.notes[i].firstSourceLine, expected[i].first);
    EXPECT_EQ(record.notes[i].lastSourceLine, expected[i].last);
    EXPECT_EQ(record.notes[i].cut, expected[i].cut);
    EXPECT_EQ(record.notes[i].open, expected[i].open);
  }
  EXPECT_EQ(record.ends,
            (std::vector<std::pair<WordFileEnd, int>>{{WordFileEnd::ByteFF, 5}, {WordFileEnd::EndMark, 3}}));
  EXPECT_EQ(record.bytesLeft, (std::vector<bool>{true, false}));
}

}  // namespace
