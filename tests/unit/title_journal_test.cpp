// The title journal: its bytes (whole or refused), the titles that count as the game's, when a
// run writes and removes it, and what a start gives back from a journal a killed program left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "capture/capture.h"
#include "capture/title_journal.h"
#include "odd_entries.h"

namespace {

// Builds an entry in field order: role, window identity, title, image. The cases use role 0 for
// the TopWindow and 1 for the BottomWindow, and the image is empty unless one is given.
JournalEntry Entry(std::uint8_t role, std::uint64_t window, std::string title, std::string image = "") {
  return JournalEntry{role, window, std::move(title), std::move(image)};
}

// Decodes bytes that a test expects to be whole. A refusal is reported as a failure here, and
// because a refusal leaves the entries empty, the caller's comparison fails as well.
std::vector<JournalEntry> Decoded(const std::string& bytes) {
  std::vector<JournalEntry> entries;
  EXPECT_TRUE(DecodeTitleJournal(bytes, entries));
  return entries;
}

// Reads the journal file into a string, the same form that EncodeTitleJournal returns and
// DecodeTitleJournal takes.
std::string FileText(const char* path) {
  const Bytes bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

TEST(TitleJournalBytes, WhatIsWrittenReadsBackAlike) {
  // The cases reach the edges the decoder accepts: the largest 64-bit window identity, a 63-byte
  // title (64 bytes is refused below), an empty title, a CP932 title, and an image holding a zero
  // byte and a 0xFF byte.
  const std::vector<std::vector<JournalEntry>> cases = {
      {Entry(0, 1, "editor")},
      {Entry(1, 0x1C00007, "")},
      {Entry(0, 0xFFFFFFFFFFFFFFFFull, std::string(63, 'x'), "X11T image"),
       Entry(1, 2, Utf8ToCp932("メモ帳 - memo.txt"), std::string("\0\xFF", 2))},
  };
  for (const std::vector<JournalEntry>& entries : cases) {
    const std::string bytes = EncodeTitleJournal(entries);
    // Every encoding begins with the same eight header bytes, whatever its entries.
    EXPECT_EQ(bytes.substr(0, 8), "BRIMETJ1");
    EXPECT_EQ(Decoded(bytes), entries);
  }
}

// A journal is used whole or not at all: a crash while it is written, or any change to it, is
// refused rather than read as something else.
TEST(TitleJournalBytes, APartOrAChangedByteIsRefused) {
  const std::string whole = EncodeTitleJournal({Entry(0, 5, "editor", "image"), Entry(1, 6, "xterm")});
  std::vector<JournalEntry> entries;
  // Every cut, from no bytes up to one byte short of whole, is refused. Each refusal leaves the
  // entries empty, so no caller can act on part of a journal.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    EXPECT_FALSE(DecodeTitleJournal(whole.substr(0, size), entries)) << "cut to " << size << " bytes";
    EXPECT_TRUE(entries.empty());
  }
  // One extra byte at the end is refused too, so the journal must end exactly where its content
  // ends.
  EXPECT_FALSE(DecodeTitleJournal(whole + '\0', entries)) << "a byte more";
  for (std::size_t at = 0; at < whole.size(); ++at) {
    // The lowest and the highest bit of every byte, header and checksum bytes included, are
    // flipped one at a time, and each change is refused.
    for (const int bit : {0, 7}) {
      std::string changed = whole;
      changed[at] = static_cast<char>(changed[at] ^ (1 << bit));
      EXPECT_FALSE(DecodeTitleJournal(changed, entries)) << "byte " << at << " bit " << bit;
    }
  }
}

// Whole journals, checksum and all, of entries that the game never writes.
TEST(TitleJournalBytes, EntriesTheGameNeverWritesAreRefused) {
  const struct {
    const char* name;
    std::vector<JournalEntry> entries;
  } cases[] = {
      {"no entry", {}},
      {"three entries", {Entry(0, 1, "a"), Entry(1, 2, "b"), Entry(1, 3, "c")}},
      {"BottomWindow before TopWindow", {Entry(1, 2, "b"), Entry(0, 1, "a")}},
      {"one role twice", {Entry(0, 1, "a"), Entry(0, 2, "b")}},
      {"an unknown role", {Entry(2, 1, "a")}},
      {"no window", {Entry(0, 0, "a")}},
      {"a title of 64 bytes", {Entry(0, 1, std::string(64, 't'))}},
      {"a zero byte in the title", {Entry(0, 1, std::string("ab\0c", 4))}},
  };
  // Each journal here comes from EncodeTitleJournal itself, so its header and checksum are right,
  // and only the decoder's rules on the entries refuse it: one or two entries, the TopWindow's
  // first, a known role for each, a nonzero window, and a title under 64 bytes with no zero byte.
  for (const auto& c : cases) {
    std::vector<JournalEntry> entries;
    EXPECT_FALSE(DecodeTitleJournal(EncodeTitleJournal(c.entries), entries)) << c.name;
  }
}

TEST(TitleJournalBytes, AnImageTooLargeToNoteIsLeftOutAndItsTitleKept) {
  const std::vector<JournalEntry> entries = {Entry(0, 1, "small", "kept"),
                                             Entry(1, 2, "huge", std::string(kJournalMostBytes, 'i'))};
  // An image of kJournalMostBytes could not fit alongside anything else, so the encoder drops that
  // image but keeps its entry, and the whole journal stays within kJournalMostBytes.
  const std::string bytes = EncodeTitleJournal(entries);
  EXPECT_LE(bytes.size(), kJournalMostBytes);
  EXPECT_EQ(Decoded(bytes), (std::vector<JournalEntry>{Entry(0, 1, "small", "kept"), Entry(1, 2, "huge")}));
}

TEST(RunTitles, TheGamesTitlesAndNoOthers) {
  // The indents the cases accept run from one blank to 31, the range BuildTitleIndents produces.
  // No blank before a phrase is refused, and so are 32 blanks before a phrase or 32 blanks alone.
  const std::string blanks31(31, ' ');
  const struct {
    std::string title;
    bool run;
  } cases[] = {
      {" T i m e  A t t a c k", true},
      {blanks31 + "T i m e  A t t a c k", true},
      {" push any key", true},
      {" ", true},
      {blanks31, true},
      {"       3", true},
      {std::string(37, ' ') + "1", true},
      {Utf8ToCp932(" Time:     0   日本"), true},
      {" Time:1234567   x", true},
      {" Time:     0   ", true},
      {" Hit:    0   NIHON", true},
      {" Hit:  100   ", true},
      {"", false},
      {"T i m e  A t t a c k", false},
      {std::string(32, ' ') + "push any key", false},
      {std::string(32, ' '), false},
      {"      3", false},
      {"       4", false},
      {std::string(38, ' ') + "1", false},
      {" Time:    0   x", false},
      {" Time: 1234567   x", false},
      {" Time:     0  x", false},
      {" Time:      ", false},
      {" Hit:     0   x", false},
      {" push any key!", false},
      {"xterm", false},
      {Utf8ToCp932("メモ帳 - memo.txt"), false},
      {" Time:     0   " + std::string(112, 'x'), true},
      {" Time:     0   " + std::string(113, 'x'), false},
  };
  // A lone digit must follow six more blanks than an indent, so 7 and 37 blanks pass while 6 and
  // 38 fail, and 4 is refused where 3 passes. The Time and Hit lines need their number at exactly
  // the width shown: one blank fewer, or one character more, is refused. They also need three
  // blanks and then a tail, which may be empty but has a length limit, 112 bytes passing and 113
  // failing after this prefix.
  for (const auto& c : cases) EXPECT_EQ(IsRunTitle(c.title), c.run) << "\"" << c.title << "\"";
}

class TitleJournalRun : public AppTest {};

// The rule above and the titles a run really writes, indents at both ends included: a change to
// either shows here.
TEST_F(TitleJournalRun, EveryTitleARunWritesIsARunTitle) {
  plat::Window main = OpenWithWordsAndPlayer();
  CaptureBoth();
  ASSERT_TRUE(StartWithEnter());
  std::vector<std::string> seen;
  const auto note = [&] {
    // Reads both windows' titles and records one only when it differs from the last recorded
    // title, so seen keeps each change once, interleaved across the two windows.
    for (const plat::Window window : {top, bottom}) {
      const std::string title = sim::TitleOf(window);
      if (seen.empty() || seen.back() != title) seen.push_back(title);
    }
  };
  // Up and Right are pressed 31 times each before the round, and Down and Left 31 times each
  // during it, to push the counts that set the title indents to one end and back. The recorded
  // titles should then include both extreme indents.
  for (int i = 0; i < 31; ++i) {
    plat::SendToWindow(main, plat::kWmKeyDown, plat::kVkUp, 1);
    plat::SendToWindow(main, plat::kWmKeyDown, plat::kVkRight, 1);
  }
  // Steps the simulated clock until the TopWindow shows the spaced-out phrase, recording titles at
  // each step, with 1000 as the limit.
  sim::AdvanceUntil(
      [&] {
        note();
        return sim::TitleOf(top).find("T i m e") != std::string::npos;
      },
      1000);
  // A key starts the round. The wait ends once the target holds keys, that is, once a word has
  // been drawn.
  Tap('A');
  sim::AdvanceUntil(
      [&] {
        note();
        return Target.keyCount > 0;
      },
      5000);
  for (int i = 0; i < 31; ++i) {
    plat::SendToWindow(main, plat::kWmKeyDown, plat::kVkDown, 1);
    plat::SendToWindow(main, plat::kWmKeyDown, plat::kVkLeft, 1);
  }
  // Dialog 138 is answered with OK whenever it opens, so the typing loop below can run until the
  // game leaves the play phase without stopping at it.
  sim::ScriptDialog(138, {sim::Press(plat::kIdOk)});
  while (Flags.GameActive != 0 && GameRun.GamePhase == kPhasePlay) {
    Tap(NextKeyToType());
    sim::Advance(20);
    note();
  }
  // More than 20 distinct titles shows that the check below covered the run's changing titles, not
  // only a few.
  ASSERT_GT(seen.size(), 20u);
  for (const std::string& title : seen) {
    // editor and xterm are the windows' own titles. They come back at the end of the run and are
    // not run titles.
    if (title == "editor" || title == "xterm") continue;
    EXPECT_TRUE(IsRunTitle(title)) << "\"" << title << "\"";
  }
}

TEST_F(TitleJournalRun, IsWrittenBeforeTheFirstTitleAndGoesWhenTheTitlesComeBack) {
  OpenWithWordsAndPlayer();
  CaptureBoth();
  // No journal exists before the first run, so the journal found after StartWithEnter was written
  // by that start.
  ASSERT_FALSE(Exists(TitleJournalPath()));
  ASSERT_TRUE(StartWithEnter());
  // The journal is already on disk while the TopWindow still shows its own title: the saved titles
  // are written before the first one is replaced.
  EXPECT_EQ(sim::TitleOf(top), "editor") << "no title written yet";
  EXPECT_EQ(Decoded(FileText(TitleJournalPath())),
            (std::vector<JournalEntry>{Entry(0, plat::WindowIdentity(top), "editor"),
                                       Entry(1, plat::WindowIdentity(bottom), "xterm")}));
  sim::ScriptDialog(138, {sim::Press(plat::kIdOk)});
  sim::Advance(500);
  Tap('A');
  sim::AdvanceUntil([] { return GameRun.GamePhase == kPhasePlay && Target.keyCount > 0; }, 5000);
  EXPECT_TRUE(Exists(TitleJournalPath())) << "kept while the run lasts";
  // Keys are typed until the game stops or the scripted answer to dialog 138 has been used.
  while (Flags.GameActive != 0 && sim::UnusedDialogScripts() > 0) {
    Tap(NextKeyToType());
    sim::Advance(20);
  }
  EXPECT_EQ(sim::TitleOf(top), "editor");
  EXPECT_FALSE(Exists(TitleJournalPath())) << "the titles came back at the end of the run";

  // A second run in the same program writes a fresh journal, and closing the program with Escape
  // restores the titles and removes the journal.
  ASSERT_TRUE(StartWithEnter());
  EXPECT_TRUE(Exists(TitleJournalPath())) << "every run writes it afresh";
  Tap(plat::kVkEscape);
  EXPECT_EQ(sim::TitleOf(bottom), "xterm");
  EXPECT_FALSE(Exists(TitleJournalPath())) << "the titles came back as the program closed";
}

TEST_F(TitleJournalRun, OnlyWindowsWithASavedTitleAreJournaled) {
  OpenWithWordsAndPlayer();
  // The BottomWindow has an empty title, so its capture holds no saved title and only the
  // TopWindow gets an entry.
  top = sim::AddWindow("editor", {400, 0, 900, 300});
  bottom = sim::AddWindow("", {400, 400, 900, 700});  // a window without a title
  CaptureAt({600, 100}, {600, 500});                  // the BottomWindow's capture says that it has no title
  ASSERT_TRUE(StartWithEnter());
  EXPECT_EQ(Decoded(FileText(TitleJournalPath())),
            (std::vector<JournalEntry>{Entry(0, plat::WindowIdentity(top), "editor")}));
  Tap(plat::kVkEscape);
}

// A start after a killed program: each journaled window is judged by what it shows now.
TEST_F(TitleJournalRun, AStartGivesBackOnlyWhatStillShowsTheGame) {
  struct Case {
    const char* name;
    std::string topShows, bottomShows;  // the titles when the program starts
    bool topClosed;
    bool torn;  // the journal was cut short
    std::string topAfter, bottomAfter;
  };
  const Case cases[] = {
      {"both still show the run", " Time:    12   x", " Hit:   40   NIHON", false, false, "editor", "xterm"},
      {"the TopWindow is gone", "", "       2", true, false, "", "xterm"},
      {"the BottomWindow has its own title again", "  push any key", "vim", false, false, "editor", "vim"},
      {"a torn journal gives nothing back", " T i m e  A t t a c k", " ", false, true, " T i m e  A t t a c k", " "},
  };
  // Each case writes a journal naming the windows' own titles, editor and xterm, while the windows
  // show something else. It then starts the program and leaves at once with Escape. A window
  // showing a run title gets its journaled title back, and a window showing its own title keeps
  // it. A closed window is passed over, and a journal one byte short restores nothing. In every
  // case the journal is removed and no failure is recorded.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Reset();
    ResetProgramState();
    MakeWords();
    MakePlayer();
    top = sim::AddWindow(c.topShows, {400, 0, 900, 300});
    bottom = sim::AddWindow(c.bottomShows, {400, 400, 900, 700});
    // The window is closed before its identity is written into the journal, so the journal names a
    // window that no longer exists.
    if (c.topClosed) sim::CloseWindow(top);
    std::string journal = EncodeTitleJournal(
        {Entry(0, plat::WindowIdentity(top), "editor"), Entry(1, plat::WindowIdentity(bottom), "xterm")});
    if (c.torn) journal.resize(journal.size() - 1);
    WriteBytes(TitleJournalPath(), Bytes(journal.begin(), journal.end()));
    EXPECT_EQ(RunProgram({[] { Tap(plat::kVkEscape); }}), 0);
    // A closed window has no title to check.
    if (!c.topClosed) {
      EXPECT_EQ(sim::TitleOf(top), c.topAfter);
    }
    EXPECT_EQ(sim::TitleOf(bottom), c.bottomAfter);
    EXPECT_FALSE(Exists(TitleJournalPath()));
    EXPECT_TRUE(sim::Failures().empty());
  }
}

// One window captured for both roles: both roles are judged before either title is written, so
// it ends with the BottomWindow's title, as at the end of a run.
TEST_F(TitleJournalRun, OneWindowInBothRolesEndsWithTheBottomWindowsTitle) {
  MakeWords();
  MakePlayer();
  top = sim::AddWindow(" Hit:    7   ON", {400, 0, 900, 300});
  const std::uint64_t window = plat::WindowIdentity(top);
  // Both entries name the same window with different roles, and the journal is still accepted, as
  // the restored title below shows.
  const std::string journal = EncodeTitleJournal({Entry(0, window, "as top"), Entry(1, window, "as bottom")});
  WriteBytes(TitleJournalPath(), Bytes(journal.begin(), journal.end()));
  EXPECT_EQ(RunProgram({[] { Tap(plat::kVkEscape); }}), 0);
  EXPECT_EQ(sim::TitleOf(top), "as bottom");
}

// Something else by the journal's name is never opened, never removed and never replaced: a
// start, a run and its end go on without a journal.
TEST_F(TitleJournalRun, AnOddEntryByTheJournalsNameIsLeftAlone) {
  for (const OddEntry& odd : OddEntries()) {
    SCOPED_TRACE(odd.what);
    sim::Reset();
    ResetProgramState();
    // Each case starts without the dat folder, so files left by an earlier case cannot be found.
    std::filesystem::remove_all("dat");
    MakeWords();
    MakePlayer();
    odd.make(TitleJournalPath());
    // The watch reports any open of the journal path while the program runs.
    PipeWatch watch({TitleJournalPath()});
    // The steps run in order inside the program: capture both windows, start a run, let it go on
    // for 500, then leave with Escape. The program must still end with code 0 and restore the
    // TopWindow's title.
    const int code = RunProgram({
        [&] { CaptureBoth(); },
        [] { EXPECT_TRUE(StartWithEnter()); },
        [] { sim::Advance(500); },
        [] { Tap(plat::kVkEscape); },
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(sim::TitleOf(top), "editor");
    EXPECT_TRUE(odd.unchanged(TitleJournalPath()));
    EXPECT_FALSE(watch.Opened());
  }
}

TEST_F(TitleJournalRun, TheEndOfTheSessionClosesTheProgramOnlyWhenTheSessionEnds) {
  plat::Window main = OpenWithWordsAndPlayer();
  CaptureBoth();
  ASSERT_TRUE(StartWithEnter());
  sim::Advance(500);
  ASSERT_NE(sim::TitleOf(top), "editor");
  // The query and an end with wParam 0 mean the session goes on: the program stays open, posts no
  // quit (PendingQuit stays -1) and keeps the run's titles. Only an end with wParam 1 closes it,
  // restores both titles, removes the journal and posts quit with code 0.
  plat::SendToWindow(main, plat::kWmQueryEndSession, 0, 0);
  plat::SendToWindow(main, plat::kWmEndSession, 0, 0);  // the session goes on after all
  EXPECT_TRUE(sim::IsOpen(main));
  EXPECT_EQ(sim::PendingQuit(), -1);
  plat::SendToWindow(main, plat::kWmEndSession, 1, 0);
  EXPECT_FALSE(sim::IsOpen(main));
  EXPECT_EQ(sim::TitleOf(top), "editor");
  EXPECT_EQ(sim::TitleOf(bottom), "xterm");
  EXPECT_FALSE(Exists(TitleJournalPath()));
  EXPECT_EQ(sim::PendingQuit(), 0);
}

}  // namespace
