// Where the game plays on a POSIX desktop: a folder holding "word" stays a portable folder,
// --data-dir names one, otherwise the desktop's data folder with the installed words.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/posix/places.h"

namespace {

// One row of the table: the inputs Choose sees, then what it must answer. A null dataFolder means
// no --data-dir was given, and an empty string stands for an unset variable.
struct PlaceCase {
  const char* what;
  const char* dataFolder;
  const char* xdgDataHome;
  const char* home;
  // The only paths isFolder answers true for, matched as exact strings, so "word" and
  // "/x/brimet/word" are different entries.
  std::set<std::string> folders;  // what exists
  // expected
  const char* workFolder;
  // True only where the game plays in the desktop's data folder; a portable folder and a
  // --data-dir folder expect false.
  bool makeFolders;
  const char* wordFolder;
  // When true, Choose must report a non-empty problem, and the other expected fields are not
  // checked.
  bool problem;
};

// The expected paths follow from the fixed facts set below: the program folder /opt/brimet/bin
// gives the pack /opt/brimet/share/brimet/word (its parent plus share/brimet/word), and the built
// prefix /usr/local gives /usr/local/share/brimet/word.
TEST(PlacesTest, ChoosesTheFolderToPlayInAndItsWords) {
  const std::string bin = "/opt/brimet/bin";
  const std::string pack = "/opt/brimet/share/brimet/word";
  const std::string built = "/usr/local/share/brimet/word";
  // clang-format off
  const PlaceCase cases[] = {
      {"a portable folder plays where it is, even with a data folder and a pack", nullptr, "/x", "/home/u",
       {"word", "/x/brimet/word", pack}, "", false, "word", false},
      {"no word here: the desktop's data folder, the pack beside the program", nullptr, "/x", "/home/u",
       {pack, built}, "/x/brimet", true, pack.c_str(), false},
      {"the player's own words win over the pack", nullptr, "/x/", "/home/u",
       {pack, "/x/brimet/word"}, "/x/brimet", true, "word", false},
      {"no pack beside the program: the prefix it was built for", nullptr, "/x", "/home/u",
       {built}, "/x/brimet", true, built.c_str(), false},
      {"no words anywhere: its own word, missing (the game says so at a run)", nullptr, "/x", "/home/u",
       {}, "/x/brimet", true, "word", false},
      {"XDG_DATA_HOME unset", nullptr, "", "/home/u", {pack}, "/home/u/.local/share/brimet", true,
       pack.c_str(), false},
      {"XDG_DATA_HOME relative is ignored", nullptr, "data", "/home/u/", {}, "/home/u/.local/share/brimet",
       true, "word", false},
      {"neither XDG_DATA_HOME nor HOME", nullptr, "", "", {pack}, "", false, "", true},
      {"HOME relative", nullptr, "", "home", {pack}, "", false, "", true},
      {"--data-dir with its own words", "club", "/x", "/home/u", {"club", "club/word", "word", pack}, "club",
       false, "word", false},
      {"--data-dir without words: the pack", "/srv/club", "/x", "/home/u", {"/srv/club", "/x/brimet/word", pack},
       "/srv/club", false, pack.c_str(), false},
      {"--data-dir that is no folder", "club", "/x", "/home/u", {"word"}, "", false, "", true},
      {"--data-dir needs no HOME", "/srv/club", "", "", {"/srv/club"}, "/srv/club", false, "word", false},
  };
  // clang-format on
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    places::Facts facts;
    facts.dataFolder = c.dataFolder;
    facts.xdgDataHome = c.xdgDataHome;
    facts.home = c.home;
    facts.programFolder = bin;
    facts.builtPrefix = "/usr/local";
    // The lambda captures the current row by reference, so each case sees only its own set. In the
    // row with XDG_DATA_HOME "/x/", the trailing slash must be dropped so that "/x/brimet/word"
    // matches the set and the word folder becomes "word".
    facts.isFolder = [&](const std::string& path) { return c.folders.count(path) != 0; };
    const places::Choice got = places::Choose(facts);
    EXPECT_EQ(!got.problem.empty(), c.problem) << got.problem;
    // A row that expects a problem has no meaningful folders, so the comparisons below are
    // skipped.
    if (c.problem) continue;
    EXPECT_EQ(got.workFolder, c.workFolder);
    EXPECT_EQ(got.makeFolders, c.makeFolders);
    EXPECT_EQ(got.wordFolder, c.wordFolder);
  }
}

// Only dataFolder and isFolder are set, and isFolder answers false for everything, so the named
// folder counts as missing and its path must appear in the problem text.
TEST(PlacesTest, ANamedFolderThatIsMissingIsNamedInTheProblem) {
  places::Facts facts;
  facts.dataFolder = "/no/such";
  facts.isFolder = [](const std::string&) { return false; };
  EXPECT_NE(places::Choose(facts).problem.find("/no/such"), std::string::npos);
}

}  // namespace
