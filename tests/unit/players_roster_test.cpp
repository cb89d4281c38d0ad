// The roster file: created from nothing, damaged files, saving, and adding players.
#include <climits>
#include <cstring>

#include "app/status.h"
#include "odd_entries.h"
#include "players/byte_image.h"
#include "players_fixture.h"

namespace {

// A file the game can read back: 364 bytes, the header, every slot closed by a zero byte,
// SelectedPlayer a slot index or -1.
void ExpectWellFormedRoster(const Bytes& file) {
  // ASSERT_EQ returns from this helper on a wrong size, so the slot and selection reads below
  // never run past the end of a short buffer.
  ASSERT_EQ(file.size(), std::size_t{kRosterFileSize});
  EXPECT_EQ(0, std::memcmp(file.data(), "AllPlayerName", kRosterHeaderSize));
  // std::find returns the end of the range when a slot's bytes hold no zero, and the EXPECT_NE
  // below catches exactly that.
  for (int slot = 0; slot < 10; ++slot) {
    const auto begin = file.begin() + static_cast<std::ptrdiff_t>(RosterNameOffset(slot));
    EXPECT_NE(std::find(begin, begin + kNameSlotSize, 0), begin + kNameSlotSize)
        << "slot " << slot << " has no zero byte";
  }
  // -1 is the one negative value allowed; it is how the file stores "no selection", as the save
  // test checks.
  const std::int32_t selected = GetInt32(file, kRosterSelectedOffset);
  EXPECT_TRUE(selected >= -1 && selected <= 9) << selected;
}

using RosterTest = PlayersFileTest;

// From an empty "dat" folder the roster file is written as the empty image. SelectedPlayer is 0 in
// that image, yet SelectedSlot reports kNoPlayer because a selection only counts when its slot
// holds a name.
TEST_F(RosterTest, StartUpCreatesTheEmptyRosterFileByteForByte) {
  MakeDat();
  LoadOrCreateRoster();
  EXPECT_EQ(ReadBytes("dat/apname.dat"), EmptyRosterFile());
  // Only the roster file is listed, so creating it leaves no temporary file behind.
  EXPECT_EQ(DatEntries(), std::vector<std::string>{"apname.dat"});
  EXPECT_EQ(Roster.SelectedPlayer, 0);
  EXPECT_EQ(SelectedSlot(), kNoPlayer);  // slot 0 is empty
  EXPECT_TRUE(SelectedPlayerName().empty());
}

// MakeDat is skipped here: LoadOrCreateRoster has to make the folder itself, and it records no
// file fault while doing so.
TEST_F(RosterTest, TheFolderDatIsMadeWhenMissing) {
  LoadOrCreateRoster();
  EXPECT_EQ(ReadBytes("dat/apname.dat"), EmptyRosterFile());
  EXPECT_FALSE(LastFileFault.pending);
}

TEST_F(RosterTest, SaveWritesEveryFieldAtItsOffsetAndLoadReadsItBack) {
  MakeDat();
  // Six bytes copy the five letters and their zero byte.
  std::memcpy(Roster.names[0], "Alice", 6);
  std::memcpy(Roster.names[9], "\x82\xA0\x82\xA2", 5);  // あい
  Roster.reserved[3] = 0x5A;                            // never set by the game, but kept
  Roster.SelectedPlayer = 9;
  ASSERT_EQ(SaveRoster(), kStatusFileOk);

  // The expected bytes are built with the fixture helpers rather than SaveRoster, so a field
  // written at the wrong offset shows as a byte mismatch.
  Bytes expected = EmptyRosterFile();
  expected[kRosterReservedOffset + 3] = 0x5A;
  PutText(expected, RosterNameOffset(0), "Alice");
  PutText(expected, RosterNameOffset(9), "\x82\xA0\x82\xA2");
  PutInt32(expected, kRosterSelectedOffset, 9);
  EXPECT_EQ(ReadBytes("dat/apname.dat"), expected);

  // The image is reset before loading, so every value checked afterwards comes from the file and
  // not from what was set above.
  Roster = RosterFile{};
  ASSERT_EQ(LoadRoster(), kStatusFileOk);
  EXPECT_EQ(SelectedSlot(), 9);
  EXPECT_EQ(SelectedPlayerName(), "\x82\xA0\x82\xA2");
  EXPECT_EQ(PlayerName(0), "Alice");
  EXPECT_EQ(Roster.reserved[3], 0x5A);

  // kNoPlayer is written to the file as -1.
  Roster.SelectedPlayer = kNoPlayer;
  ASSERT_EQ(SaveRoster(), kStatusFileOk);
  EXPECT_EQ(GetInt32(ReadBytes("dat/apname.dat"), kRosterSelectedOffset), -1);
}

// With no file, LoadRoster reports kStatusFileCannotOpen and keeps the names and selection already
// in memory.
TEST_F(RosterTest, MissingFileLeavesTheImageUntouched) {
  MakeDat();
  std::memcpy(Roster.names[2], "Kept", 5);
  Roster.SelectedPlayer = 2;
  EXPECT_EQ(LoadRoster(), kStatusFileCannotOpen);
  EXPECT_EQ(SelectedPlayerName(), "Kept");
}

// One damaged-file case: the raw bytes, what loading must give, and what the names become after a
// save and a reload.
struct DamagedRoster {
  const char* what;
  Bytes file;
  std::int32_t selectedPlayer;          // after loading
  // Kept apart from selectedPlayer because a SelectedPlayer within 0 to 9 that names an empty slot
  // still selects nobody.
  int selectedSlot;                     // -1: no player selected
  std::vector<std::string> names;       // slots 0 to 9 after loading
  std::vector<std::string> savedNames;  // slots 0 to 9 read back after a save
};

std::vector<DamagedRoster> DamagedRosters() {
  const std::vector<std::string> none(10);
  std::vector<DamagedRoster> cases;

  // Files too short to hold anything still load as kStatusFileOk. Every name is empty and
  // SelectedPlayer is 0, which selects nobody because slot 0 is empty.
  cases.push_back({"empty file", {}, 0, -1, none, none});
  cases.push_back({"one byte", {'A'}, 0, -1, none, none});

  {  // 100 bytes: slots 0 and 1 whole, the first four bytes of slot 2
    Bytes file = EmptyRosterFile();
    PutText(file, RosterNameOffset(0), "Alice");
    PutText(file, RosterNameOffset(1), "Bob");
    PutText(file, RosterNameOffset(2), "Carol");
    // The cut also drops the SelectedPlayer field, which loads as 0, so Alice in slot 0 becomes
    // the selected player.
    file.resize(100);
    std::vector<std::string> names = {"Alice", "Bob", "Caro", "", "", "", "", "", "", ""};
    cases.push_back({"100 bytes", file, 0, 0, names, names});
  }
  {
    Bytes file = EmptyRosterFile();
    PutText(file, RosterNameOffset(3), "Dave");
    PutInt32(file, kRosterSelectedOffset, 3);
    std::vector<std::string> names = {"", "", "", "Dave", "", "", "", "", "", ""};
    cases.push_back({"exact, header damaged", file, 3, 3, names, names});
    // Only the pushed copy is damaged. It still loading as kStatusFileOk shows that the header is
    // not checked.
    cases.back().file[0] = 'X';  // the header is never checked
  }
  {
    Bytes file = EmptyRosterFile();
    PutText(file, RosterNameOffset(4), "Eve");
    PutInt32(file, kRosterSelectedOffset, 4);
    // The bytes beyond the format, all 0xEE, are ignored on load and do not reach the names or the
    // selection.
    file.resize(500, 0xEE);
    std::vector<std::string> names = {"", "", "", "", "Eve", "", "", "", "", ""};
    cases.push_back({"longer than the format", file, 4, 4, names, names});
  }
  {
    Bytes file = EmptyRosterFile();
    // Thirty-three bytes fill a slot with no zero byte left in it; loading still gives the whole
    // 33-byte name.
    const std::string full(33, 'X');
    // 'A' and sixteen あ: the 32-byte cut would split the last あ.
    std::string kana = "A";
    // One byte plus sixteen two-byte characters makes 33 bytes. A 32-byte cut would end on the
    // first byte of the sixteenth character, so the saved name keeps only the first 31 bytes.
    for (int i = 0; i < 16; ++i) kana += "\x82\xA0";
    PutText(file, RosterNameOffset(0), full);
    PutText(file, RosterNameOffset(5), kana);
    // The loaded name must stop at the slot's end, so the SelectedPlayer bytes behind it never
    // join slot 9's name.
    PutText(file, RosterNameOffset(9), full);  // the last slot, right before SelectedPlayer
    PutInt32(file, kRosterSelectedOffset, 9);
    std::vector<std::string> names = {full, "", "", "", "", kana, "", "", "", full};
    // After a save each name is cut so that a zero byte fits behind it: 32 bytes of X, and 31
    // bytes for the kana name.
    std::vector<std::string> saved = {std::string(32, 'X'), "", "", "", "",
                                      kana.substr(0, 31),   "", "", "", std::string(32, 'X')};
    cases.push_back({"names without zero bytes", file, 9, 9, names, saved});
  }
  // Values on both sides of the range, out to INT_MAX and INT_MIN, all load as -1, while every
  // slot keeps its name.
  const std::int32_t outside[] = {INT_MAX, 10, -2, -5, INT_MIN};
  for (std::int32_t value : outside) {
    Bytes file = EmptyRosterFile();
    for (int slot = 0; slot < 10; ++slot) PutText(file, RosterNameOffset(slot), "P" + std::to_string(slot));
    PutInt32(file, kRosterSelectedOffset, value);
    std::vector<std::string> names;
    for (int slot = 0; slot < 10; ++slot) names.push_back("P" + std::to_string(slot));
    cases.push_back({"SelectedPlayer outside 0 to 9", file, -1, -1, names, names});
  }
  {
    Bytes file = EmptyRosterFile();
    PutText(file, RosterNameOffset(0), "Alice");
    PutInt32(file, kRosterSelectedOffset, 2);
    std::vector<std::string> names = {"Alice", "", "", "", "", "", "", "", "", ""};
    // SelectedPlayer keeps the stored 2, but SelectedSlot gives -1 because slot 2 holds no name.
    cases.push_back({"SelectedPlayer names an empty slot", file, 2, -1, names, names});
  }
  return cases;
}

TEST_F(RosterTest, DamagedFilesLoadSafelyAndSaveWellFormed) {
  for (const DamagedRoster& c : DamagedRosters()) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh folder and a reset image, so nothing from the previous case is
    // read back.
    std::filesystem::remove_all("dat");
    MakeDat();
    Roster = RosterFile{};
    WriteBytes("dat/apname.dat", c.file);

    ASSERT_EQ(LoadRoster(), kStatusFileOk);
    EXPECT_EQ(Roster.SelectedPlayer, c.selectedPlayer);
    EXPECT_EQ(SelectedSlot(), c.selectedSlot);
    // The selected name is empty exactly when no slot is selected.
    EXPECT_EQ(SelectedPlayerName(), c.selectedSlot < 0 ? "" : c.names[static_cast<std::size_t>(c.selectedSlot)]);
    for (int slot = 0; slot < 10; ++slot) EXPECT_EQ(PlayerName(slot), c.names[static_cast<std::size_t>(slot)]) << slot;

    ASSERT_EQ(SaveRoster(), kStatusFileOk);
    const Bytes saved = ReadBytes("dat/apname.dat");
    ExpectWellFormedRoster(saved);
    // The saved selection equals the loaded one, so an out-of-range value is written back as -1
    // and never as what the damaged file held.
    EXPECT_EQ(GetInt32(saved, kRosterSelectedOffset), c.selectedPlayer);
    Roster = RosterFile{};
    // Reloading the saved file shows the names as the save cut them, which is where savedNames
    // differs from names.
    ASSERT_EQ(LoadRoster(), kStatusFileOk);
    for (int slot = 0; slot < 10; ++slot)
      EXPECT_EQ(PlayerName(slot), c.savedNames[static_cast<std::size_t>(slot)]) << "saved slot " << slot;
  }
}

// Every slot holds a name, so an empty result can only come from the index lying outside 0 to 9,
// including the int extremes.
TEST_F(RosterTest, SlotIndicesOutsideTheRosterNameNobody) {
  for (int slot = 0; slot < 10; ++slot) std::memcpy(Roster.names[slot], "Someone", 8);
  for (int index : {-1, 10, 11, INT_MAX, INT_MIN}) {
    Roster.SelectedPlayer = index;
    EXPECT_TRUE(PlayerName(index).empty()) << index;
    EXPECT_EQ(SelectedSlot(), kNoPlayer) << index;
    EXPECT_TRUE(SelectedPlayerName().empty()) << index;
  }
}

TEST_F(RosterTest, AFailedSaveLeavesTheOldFileAndNoTemporaryFile) {
  MakeDat();
  std::memcpy(Roster.names[0], "Alice", 6);
  ASSERT_EQ(SaveRoster(), kStatusFileOk);
  const Bytes before = ReadBytes("dat/apname.dat");

  // The temporary file cannot be created.
  std::filesystem::create_directory("dat/apname.dat.tmp");
  std::memcpy(Roster.names[1], "Bob", 4);
  // A directory at the temporary path blocks the save, which then reports kStatusFileCannotOpen.
  EXPECT_EQ(SaveRoster(), kStatusFileCannotOpen);
  // The target keeps its earlier bytes when the temporary file cannot be made.
  EXPECT_EQ(ReadBytes("dat/apname.dat"), before);
  EXPECT_EQ(PlayerName(1), "Bob");  // the roster in memory goes on
  // The blocker is removed so that the next step fails only at the target.
  std::filesystem::remove("dat/apname.dat.tmp");

  // The target cannot be replaced.
  std::filesystem::remove("dat/apname.dat");
  // A directory with an entry inside now sits at the target path, which the save cannot replace.
  std::filesystem::create_directories("dat/apname.dat/inside");
  EXPECT_EQ(SaveRoster(), kStatusFileCannotOpen);
  EXPECT_TRUE(std::filesystem::is_directory("dat/apname.dat/inside"));
  // The failed save leaves no temporary file beside the directory.
  EXPECT_EQ(DatEntries(), std::vector<std::string>{"apname.dat"});
}

// A roster that exists but cannot be read is never replaced: the game goes on with the roster
// in memory and saves none of it over the file.
TEST_F(RosterTest, ARosterThatCannotBeReadIsLeftAsItIs) {
  // Each OddEntry puts an entry at the roster path that LoadRoster reports as NotAFile.
  for (const OddEntry& c : OddEntries()) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("dat");
    MakeDat();
    c.make("dat/apname.dat");
    Roster = RosterFile{};
    // RosterUnreadable and LastFileFault carry over between cases, so both are cleared before each
    // load.
    RosterUnreadable = false;
    LastFileFault = FileFault{};
    // At the end the watch is asked whether anything opened the roster path; the test expects that
    // nothing did.
    const PipeWatch watch({"dat/apname.dat"});
    // A file that exists but cannot be read gives kStatusFileUnreadable, not the
    // kStatusFileCannotOpen of a missing file.
    EXPECT_EQ(LoadRoster(), kStatusFileUnreadable);
    ASSERT_TRUE(LastFileFault.pending);
    // saving is false because the fault came from a load.
    EXPECT_FALSE(LastFileFault.saving);
    EXPECT_EQ(LastFileFault.result, plat::FileResult::NotAFile);
    EXPECT_STREQ(LastFileFault.path, "dat/apname.dat");

    LoadOrCreateRoster();  // creates no file over it
    // The fault is cleared so that the check after the save shows the save recorded none.
    LastFileFault = FileFault{};
    EXPECT_EQ(AddPlayer("Alice"), kStatusOk);
    EXPECT_EQ(PlayerName(0), "Alice") << "the roster lives on in memory";
    // The save is refused while the roster stays unreadable, even though the add succeeded in
    // memory.
    EXPECT_EQ(SaveRoster(), kStatusFileCannotOpen);
    EXPECT_FALSE(LastFileFault.pending) << "start-up said so already; the saves are not told again";
    EXPECT_FALSE(watch.Opened());
    EXPECT_TRUE(c.unchanged("dat/apname.dat"));
    EXPECT_EQ(DatEntries(), std::vector<std::string>{"apname.dat"}) << "no temporary file either";
  }
}

// One AddPlayer case: the slots before the call, the name passed, the expected status, and where
// and how the name is stored.
struct AddCase {
  const char* what;
  std::vector<std::string> before;  // slots 0 to 9
  std::string name;
  int status;
  int slot;            // where the name lands, -1 for none
  std::string stored;  // the slot's text afterwards
};

TEST_F(RosterTest, AddPlayerByTable) {
  const std::vector<std::string> none(10);
  std::vector<std::string> full;
  for (int i = 0; i < 10; ++i) full.push_back("P" + std::to_string(i));
  // Thirty-one bytes plus one two-byte character make 33. Cutting to 32 would split that
  // character, so only the 31 letters are stored.
  const std::string thirtyOneAndKana = std::string(31, 'A') + "\x82\xA0";
  // clang-format off
  const AddCase cases[] = {
      {"first player", none, "Alice", kStatusOk, 0, "Alice"},
      {"empty name", none, "", kStatusNameEmpty, -1, ""},
      {"leading blank", none, " Bob", kStatusNameStartsBlank, -1, ""},
      {"leading double-byte blank", none, "\x81@Bob", kStatusOk, 0, "\x81@Bob"},
      {"inner and trailing blanks", none, "A b ", kStatusOk, 0, "A b "},
      {"a hole is filled first", {"A", "", "C", "", "", "", "", "", "", ""}, "B", kStatusOk, 1, "B"},
      {"eleventh player", full, "Z", kStatusRosterFull, -1, ""},
      {"33 bytes are cut to 32", none, std::string(33, 'N'), kStatusOk, 0, std::string(32, 'N')},
      {"32 bytes ending in a whole character", none, std::string(30, 'A') + "\x82\xA0", kStatusOk, 0,
       std::string(30, 'A') + "\x82\xA0"},
      {"the cut never splits a character", none, thirtyOneAndKana, kStatusOk, 0, std::string(31, 'A')},
      {"half-width katakana are single bytes", none, std::string(33, '\xB1'), kStatusOk, 0,
       std::string(32, '\xB1')},
  };
  // clang-format on
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("dat");
    MakeDat();
    Roster = RosterFile{};
    for (int slot = 0; slot < 10; ++slot)
      std::memcpy(Roster.names[slot], c.before[static_cast<std::size_t>(slot)].c_str(),
                  c.before[static_cast<std::size_t>(slot)].size() + 1);
    // A selection of 7 is set so the test can show that AddPlayer never moves it.
    Roster.SelectedPlayer = 7;
    // The copy lets a rejected add be compared byte for byte against the image.
    const RosterFile image = Roster;

    EXPECT_EQ(AddPlayer(c.name), c.status);
    EXPECT_EQ(Roster.SelectedPlayer, 7);
    if (c.slot < 0) {
      EXPECT_EQ(0, std::memcmp(&image, &Roster, sizeof Roster)) << "nothing changes";
      // A rejected name writes no roster file.
      EXPECT_FALSE(Exists("dat/apname.dat"));
      continue;
    }
    EXPECT_EQ(PlayerName(c.slot), c.stored);
    // Resetting and reloading shows that the name reached the file and not only memory.
    Roster = RosterFile{};
    ASSERT_EQ(LoadRoster(), kStatusFileOk) << "the roster is saved at once";
    EXPECT_EQ(PlayerName(c.slot), c.stored);
  }
}

TEST_F(RosterTest, AddingKeepsTheBytesBehindTheNameAndTheSlotsRecordFile) {
  MakeDat();
  Bytes file = EmptyRosterFile();
  // The leading zero makes slot 0 read as empty while the old bytes stay behind it.
  PutText(file, RosterNameOffset(0), std::string("\0LongOldName", 12));  // a deleted player's remains
  WriteBytes("dat/apname.dat", file);
  const Bytes record(kRecordFileSize, 0x11);
  WriteBytes("dat/0.dat", record);
  ASSERT_EQ(LoadRoster(), kStatusFileOk);

  ASSERT_EQ(AddPlayer("Al"), kStatusOk);
  // AddPlayer writes "Al" and its zero byte over the first three bytes and leaves the rest of the
  // old name as it was.
  PutText(file, RosterNameOffset(0), std::string("Al\0ngOldName", 12));
  EXPECT_EQ(ReadBytes("dat/apname.dat"), file);
  // Adding a player into slot 0 leaves that slot's record file, 0.dat, untouched.
  EXPECT_EQ(ReadBytes("dat/0.dat"), record);
}

}  // namespace
