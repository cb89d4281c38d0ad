// The record files and the ranking of a run into a Top 10.
#include <climits>
#include <cstring>

#include "app/status.h"
#include "odd_entries.h"
#include "players/byte_image.h"
#include "players_fixture.h"

namespace {

// Writes one row's record, misses and date at that row's offset through PutRecordRow.
void PutRow(Bytes& file, int row, std::int32_t record, std::int32_t misses, const std::string& date) {
  PutRecordRow(file, row, record, misses, date);
}

// A file the game can read back: 372 bytes, the header, every date closed by a zero byte.
void ExpectWellFormedRecordFile(const Bytes& file) {
  // ASSERT_EQ returns on a wrong size, so the date reads below never pass the end of a short
  // buffer.
  ASSERT_EQ(file.size(), std::size_t{kRecordFileSize});
  EXPECT_EQ(0, std::memcmp(file.data(), "Record", kRecordHeaderSize));
  for (int row = 0; row < 10; ++row) {
    const auto date = file.begin() + static_cast<std::ptrdiff_t>(RecordRowOffset(row) + kEntryDateOffset);
    EXPECT_NE(std::find(date, date + kDateFieldSize, 0), date + kDateFieldSize)
        << "row " << row << " date has no zero byte";
  }
}

// FieldText stops at the date's zero byte or at the field's end, so an unterminated date still
// reads as its kDateFieldSize bytes.
std::string DateText(int row) { return std::string(FieldText(RecordBook.rows[row].date, kDateFieldSize)); }

using RecordFileTest = PlayersFileTest;

// The selected slot picks the file, so SelectedPlayer 4 means "dat/4.dat". Loading the missing
// file reports kStatusFileCannotOpen, and saving with 1, which empties the book, then writes the
// empty file.
TEST_F(RecordFileTest, AnEmptyBookIsCreatedFromNothingByteForByte) {
  MakeDat();
  Roster.SelectedPlayer = 4;
  EXPECT_EQ(LoadRecordBook(), kStatusFileCannotOpen);
  ASSERT_EQ(SaveRecordBook(1), kStatusFileOk);
  EXPECT_EQ(ReadBytes("dat/4.dat"), EmptyRecordFile());
  // No temporary file remains beside the new book.
  EXPECT_EQ(DatEntries(), std::vector<std::string>{"4.dat"});
}

TEST_F(RecordFileTest, SaveWritesEveryRowAtItsOffsetAndLoadReadsItBack) {
  MakeDat();
  Roster.SelectedPlayer = 0;
  RecordBook.rows[0] = {1234, 5, "12/05/26"};
  RecordBook.rows[9] = {-7, INT_MIN, "01/02/03"};
  // Index 20 lies behind the zero byte that ends "01/02/03".
  RecordBook.rows[9].date[20] = 'Q';  // bytes behind the zero byte are kept as they are
  RecordBook.reserved[44] = 0xA5;
  ASSERT_EQ(SaveRecordBook(0), kStatusFileOk);

  Bytes expected = EmptyRecordFile();
  PutRow(expected, 0, 1234, 5, "12/05/26");
  PutRow(expected, 9, -7, INT_MIN, "01/02/03");
  expected[RecordRowOffset(9) + kEntryDateOffset + 20] = 'Q';
  // reserved[44] appears in the file at byte 51.
  expected[51] = 0xA5;
  EXPECT_EQ(ReadBytes("dat/0.dat"), expected);

  // Resetting the image makes every value checked below come from the file.
  RecordBook = RecordFile{};
  ASSERT_EQ(LoadRecordBook(), kStatusFileOk);
  EXPECT_EQ(RecordBook.rows[9].record, -7);
  // INT_MIN round-trips through the misses field unchanged.
  EXPECT_EQ(RecordBook.rows[9].misses, INT_MIN);
  EXPECT_EQ(DateText(0), "12/05/26");
  EXPECT_EQ(RecordBook.rows[9].date[20], 'Q');
}

// A book full of another player's rows, dates with bytes behind their zero byte and reserved
// bytes set: what must never leak into a book loaded or emptied after it.
Bytes OtherPlayersBook() {
  Bytes file = EmptyRecordFile();
  for (int row = 0; row < 10; ++row) {
    // Records 100 to 109 and misses 0 to 9 make any leaked row easy to spot.
    PutRow(file, row, 100 + row, row, "11/22/33");
    // "OLD" goes twelve bytes into each date, behind the zero byte of "11/22/33".
    PutText(file, RecordRowOffset(row) + kEntryDateOffset + 12, "OLD");
  }
  file[20] = 0x5A;
  return file;
}

TEST_F(RecordFileTest, BooksLoadOntoACleanImage) {
  MakeDat();
  WriteBytes("dat/0.dat", OtherPlayersBook());
  Bytes own = EmptyRecordFile();
  PutRow(own, 0, 300, 2, "01/01/26");
  PutRow(own, 1, 400, 3, "02/02/26");
  // Lengths run from nothing up to one byte short of the full file.
  const std::size_t lengths[] = {0, 1, 60, 100, 371};
  for (std::size_t length : lengths) {
    SCOPED_TRACE(length);
    // Slot 0's full book is loaded first each time, so any field the short file lacks would show
    // slot 0's data if the load left it in place.
    Roster.SelectedPlayer = 0;
    ASSERT_EQ(LoadRecordBook(), kStatusFileOk);
    Bytes file(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(length));
    WriteBytes("dat/1.dat", file);
    Roster.SelectedPlayer = 1;
    ASSERT_EQ(LoadRecordBook(), kStatusFileOk);
    Bytes image(kRecordFileSize);
    // Encoding the image back to bytes lets it be compared with the file in a single check.
    EncodeRecordBook(RecordBook, image.data());
    // The file is padded with zeros to full size for that comparison.
    file.resize(kRecordFileSize, 0);
    EXPECT_EQ(image, file) << "what the file lacks is zero, not the rows loaded before";
  }
  SCOPED_TRACE("no file");
  std::filesystem::remove("dat/1.dat");
  Roster.SelectedPlayer = 0;
  ASSERT_EQ(LoadRecordBook(), kStatusFileOk);
  Roster.SelectedPlayer = 1;
  // A missing file reports kStatusFileCannotOpen, yet the image is still emptied to all zeros,
  // header included.
  EXPECT_EQ(LoadRecordBook(), kStatusFileCannotOpen);
  Bytes image(kRecordFileSize);
  EncodeRecordBook(RecordBook, image.data());
  EXPECT_EQ(image, Bytes(kRecordFileSize, 0));
}

TEST_F(RecordFileTest, AnEmptiedBookIsAllZerosBehindItsHeader) {
  MakeDat();
  WriteBytes("dat/3.dat", OtherPlayersBook());
  Roster.SelectedPlayer = 3;
  ASSERT_EQ(LoadRecordBook(), kStatusFileOk);
  // Saving with 1 empties the book, so the file becomes the empty record file: the header with
  // zeros behind it.
  ASSERT_EQ(SaveRecordBook(1), kStatusFileOk);
  EXPECT_EQ(ReadBytes("dat/3.dat"), EmptyRecordFile());

  // Emptying a slot whose book was never loaded, with another player's book in memory.
  WriteBytes("dat/0.dat", OtherPlayersBook());
  Roster.SelectedPlayer = 0;
  ASSERT_EQ(LoadRecordBook(), kStatusFileOk);
  // Slot 5's book was never loaded, and slot 0's rows are still in memory.
  Roster.SelectedPlayer = 5;
  ASSERT_EQ(SaveRecordBook(1), kStatusFileOk);
  EXPECT_EQ(ReadBytes("dat/5.dat"), EmptyRecordFile());
  Bytes image(kRecordFileSize);
  EncodeRecordBook(RecordBook, image.data());
  // The emptied image also matches the empty file, so slot 0's rows did not survive in memory.
  EXPECT_EQ(image, EmptyRecordFile());
}

TEST_F(RecordFileTest, AFailedSaveChangesNeitherTheFileNorTheImage) {
  Roster.SelectedPlayer = 2;
  RecordBook.rows[0] = {500, 1, "01/01/01"};
  // "dat" is a file: no folder can be made, nothing is stored, and a reset does not even
  // empty the image.
  WriteBytes("dat", Bytes{'x'});
  // With "dat" a plain file no folder can be made, so the save reports kStatusFileCannotOpen and
  // records the fault as a save with no folder.
  EXPECT_EQ(SaveRecordBook(1), kStatusFileCannotOpen);
  // The image keeps its row even though 1 asked for an emptied book.
  EXPECT_EQ(RecordBook.rows[0].record, 500);
  ASSERT_TRUE(LastFileFault.pending);
  EXPECT_TRUE(LastFileFault.saving);
  EXPECT_TRUE(LastFileFault.noFolder);
  EXPECT_STREQ(LastFileFault.path, "dat/2.dat");
  std::filesystem::remove("dat");

  ASSERT_EQ(SaveRecordBook(0), kStatusFileOk) << "the folder is made";
  const Bytes before = ReadBytes("dat/2.dat");
  // A directory at the temporary path now blocks the save.
  std::filesystem::create_directory("dat/2.dat.tmp");
  LastFileFault = FileFault{};
  EXPECT_EQ(SaveRecordBook(1), kStatusFileCannotOpen);
  EXPECT_TRUE(LastFileFault.pending);
  // noFolder is false this time because the folder exists.
  EXPECT_FALSE(LastFileFault.noFolder);
  EXPECT_EQ(ReadBytes("dat/2.dat"), before);
  // A failed emptying save leaves the image as it was.
  EXPECT_EQ(RecordBook.rows[0].record, 500);
  std::filesystem::remove("dat/2.dat.tmp");

  std::filesystem::remove("dat/2.dat");
  // A directory with an entry inside now sits where the file was, and the save cannot replace it.
  std::filesystem::create_directories("dat/2.dat/inside");
  LastFileFault = FileFault{};
  EXPECT_EQ(SaveRecordBook(1), kStatusFileCannotOpen);
  EXPECT_EQ(LastFileFault.result, plat::FileResult::NotAFile);
  // No temporary file is left beside it.
  EXPECT_EQ(DatEntries(), std::vector<std::string>{"2.dat"});
}

// A record file that is there but cannot be read shows as an empty book, is never saved over
// while it stays so, and counts again once a load reads it.
TEST_F(RecordFileTest, ABookThatCannotBeReadIsLeftAsItIs) {
  for (const OddEntry& c : OddEntries()) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("dat");
    MakeDat();
    c.make("dat/4.dat");
    // ResetPlayersState clears the globals that carry over between cases, RecordFileUnreadable
    // among them.
    ResetPlayersState();
    WriteBytes("dat/0.dat", OtherPlayersBook());
    ASSERT_EQ(LoadRecordBook(), kStatusFileOk);  // slot 0's book is in memory

    // At the end the watch is asked whether the unreadable path was opened; the test expects it
    // never was.
    const PipeWatch watch({"dat/4.dat"});
    Roster.SelectedPlayer = 4;
    EXPECT_EQ(LoadRecordBook(), kStatusFileUnreadable);
    // The unreadable flag is kept per slot, here for slot 4.
    EXPECT_TRUE(RecordFileUnreadable[4]);
    ASSERT_TRUE(LastFileFault.pending);
    EXPECT_FALSE(LastFileFault.saving);
    EXPECT_EQ(LastFileFault.result, plat::FileResult::NotAFile);
    EXPECT_STREQ(LastFileFault.path, "dat/4.dat");
    Bytes image(kRecordFileSize);
    EncodeRecordBook(RecordBook, image.data());
    EXPECT_EQ(image, Bytes(kRecordFileSize, 0)) << "an empty book, not slot 0's";

    LastFileFault = FileFault{};
    // A run is inserted so the image differs from the empty book, yet both kinds of save are
    // refused while slot 4 stays unreadable.
    InsertRecord(RecordBook, 0, 700, 1, "12/05/26", 9);
    EXPECT_EQ(SaveRecordBook(0), kStatusFileCannotOpen);
    EXPECT_EQ(SaveRecordBook(1), kStatusFileCannotOpen);
    EXPECT_FALSE(LastFileFault.pending) << "the load said so already";
    EXPECT_FALSE(watch.Opened());
    EXPECT_TRUE(c.unchanged("dat/4.dat"));
    // Only the two files exist, so no temporary file was written.
    EXPECT_EQ(DatEntries(), (std::vector<std::string>{"0.dat", "4.dat"}));
  }
  SCOPED_TRACE("readable again");
  // remove_all is used because the entry left by the last case need not be a plain file.
  std::filesystem::remove_all("dat/4.dat");
  WriteBytes("dat/4.dat", EmptyRecordFile());
  // SelectedPlayer is still 4 from the last case, so this loads dat/4.dat.
  EXPECT_EQ(LoadRecordBook(), kStatusFileOk);
  // A load that reads the file clears the slot's flag, and saving works again.
  EXPECT_FALSE(RecordFileUnreadable[4]);
  EXPECT_EQ(SaveRecordBook(0), kStatusFileOk);
}

// Out-of-range selections name no file: both calls fail, the image keeps its row, and nothing is
// created in "dat".
TEST_F(RecordFileTest, NoSlotSelectedOwnsNoFile) {
  MakeDat();
  for (std::int32_t selected : {-1, 10, INT_MAX, INT_MIN}) {
    Roster.SelectedPlayer = selected;
    RecordBook.rows[0].record = 77;
    EXPECT_EQ(LoadRecordBook(), kStatusFileCannotOpen) << selected;
    EXPECT_EQ(SaveRecordBook(1), kStatusFileCannotOpen) << selected;
    EXPECT_EQ(RecordBook.rows[0].record, 77);
  }
  EXPECT_TRUE(DatEntries().empty());
}

// One damaged record file: the raw bytes, the records and dates loading must give, and a run with
// the rank it must get against them.
struct DamagedRecords {
  const char* what;
  Bytes file;
  std::vector<std::int32_t> records;  // rows 0 to 9 after loading
  std::vector<std::string> dates;     // rows 0 to 9 after loading
  std::int32_t run;                   // a run ranked against the loaded book
  // 10 means the run misses the Top 10.
  int rank;
};

std::vector<DamagedRecords> DamagedRecordFiles() {
  const std::vector<std::int32_t> zeros(10, 0);
  const std::vector<std::string> noDates(10);
  std::vector<DamagedRecords> cases;
  // An empty or one-byte file loads as kStatusFileOk with every row empty, so any run then ranks
  // 0.
  cases.push_back({"empty file", {}, zeros, noDates, 500, 0});
  cases.push_back({"one byte", {'R'}, zeros, noDates, 500, 0});
  {  // 100 bytes: row 0 whole, row 1's record and misses and the first 8 date bytes
    Bytes file = EmptyRecordFile();
    PutRow(file, 0, 300, 2, "01/01/26");
    PutRow(file, 1, 400, 3, "02/02/26");
    file.resize(100);
    std::vector<std::int32_t> records = {300, 400, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<std::string> dates = {"01/01/26", "02/02/26", "", "", "", "", "", "", "", ""};
    // 350 lies between 300 and 400, so it ranks 1.
    cases.push_back({"100 bytes", file, records, dates, 350, 1});
  }
  {
    Bytes file = EmptyRecordFile();
    file[0] = 'X';  // the header is never checked
    std::vector<std::int32_t> records(10);
    std::vector<std::string> dates(10);
    for (int row = 0; row < 10; ++row) {
      records[row] = 100 * (row + 1);
      dates[row] = "03/0" + std::to_string(row) + "/26";
      PutRow(file, row, records[row], 0, dates[row]);
    }
    // 1001 is slower than all ten rows, so it ranks 10 and nothing is inserted.
    cases.push_back({"exact, ten rows", file, records, dates, 1001, 10});
    // The push above took a copy, so padding the file now only affects the next case.
    file.resize(600, 0x7F);
    // 1000 equals row 9 and goes above it, at rank 9.
    cases.push_back({"longer than the format", file, records, dates, 1000, 9});
  }
  {
    Bytes file = EmptyRecordFile();
    // This date fills its whole field with no zero byte.
    const std::string unterminated(kDateFieldSize, '9');
    PutRow(file, 0, 100, 0, unterminated);
    PutRow(file, 9, 900, 0, unterminated);  // the last field of the file
    std::vector<std::int32_t> records = {100, 0, 0, 0, 0, 0, 0, 0, 0, 900};
    std::vector<std::string> dates = {unterminated, "", "", "", "", "", "", "", "", unterminated};
    // Loading keeps all the date bytes, but the saved file must still pass
    // ExpectWellFormedRecordFile, so the save has to close these dates. Run 50 beats 100 and ranks
    // 0.
    cases.push_back({"dates without zero bytes", file, records, dates, 50, 0});
  }
  {
    Bytes file = EmptyRecordFile();
    PutRow(file, 0, -100, 0, "04/04/26");
    PutRow(file, 1, -5, 0, "04/04/26");
    std::vector<std::int32_t> records = {-100, -5, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<std::string> dates = {"04/04/26", "04/04/26", "", "", "", "", "", "", "", ""};
    // Records compare as signed values: -6 lies above -100 and below -5, so it ranks 1.
    cases.push_back({"negative records compare signed", file, records, dates, -6, 1});
  }
  {
    Bytes file = EmptyRecordFile();
    const std::int32_t unordered[] = {900, 100, 0, 50, 20};  // an empty row in the middle
    std::vector<std::int32_t> records(10, 0);
    std::vector<std::string> dates(10);
    for (int row = 0; row < 5; ++row) {
      records[row] = unordered[row];
      if (unordered[row] != 0) dates[row] = "05/05/26";
      PutRow(file, row, unordered[row], 0, dates[row]);
    }
    // 950 passes 900 and 100; the empty row 2 ends the scan whatever lies behind it.
    cases.push_back({"unordered records", file, records, dates, 950, 2});
  }
  return cases;
}

TEST_F(RecordFileTest, DamagedFilesLoadSafelyRankAndSaveWellFormed) {
  for (const DamagedRecords& c : DamagedRecordFiles()) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("dat");
    MakeDat();
    Roster.SelectedPlayer = 1;
    RecordBook = RecordFile{};
    WriteBytes("dat/1.dat", c.file);

    ASSERT_EQ(LoadRecordBook(), kStatusFileOk);
    for (int row = 0; row < 10; ++row) {
      EXPECT_EQ(RecordBook.rows[row].record, c.records[static_cast<std::size_t>(row)]) << row;
      EXPECT_EQ(DateText(row), c.dates[static_cast<std::size_t>(row)]) << row;
    }
    const int rank = RankRecord(RecordBook, c.run);
    EXPECT_EQ(rank, c.rank);
    // Inserting at rank 10 changes nothing; otherwise the run lands at its rank with misses 1.
    InsertRecord(RecordBook, rank, c.run, 1, "06/06/26", 16);

    // Saving with 0 keeps the rows as they are.
    ASSERT_EQ(SaveRecordBook(0), kStatusFileOk);
    const Bytes saved = ReadBytes("dat/1.dat");
    ExpectWellFormedRecordFile(saved);
    if (rank < 10) {
      // The row's offset holds its record, so the run must be found there.
      EXPECT_EQ(GetInt32(saved, RecordRowOffset(rank)), c.run);
    }
  }
}

// One ranking case: the records held, the run, its expected rank, and the records after insertion.
struct RankCase {
  const char* what;
  std::vector<std::int32_t> rows;  // records of the rows held, the rest empty
  std::int32_t run;
  int rank;
  std::vector<std::int32_t> after;  // records of rows 0 to 9 after the insertion
};

TEST(RecordRanking, RankAndInsertByTable) {
  const std::vector<std::int32_t> ten = {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
  // Lower records rank higher, and a run equal to a stored one goes above it: 200 against 100,
  // 200, 300 ranks 1 and pushes the old 200 down.
  const RankCase cases[] = {
      {"first run", {}, 1500, 0, {1500, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"equal to a stored run goes above it", {100, 200, 300}, 200, 1, {100, 200, 200, 300, 0, 0, 0, 0, 0, 0}},
      {"place 10 replaces row 9 only", ten, 950, 9, {100, 200, 300, 400, 500, 600, 700, 800, 900, 950}},
      {"equal to row 9", ten, 1000, 9, {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}},
      {"better than all drops the old row 9", ten, 50, 0, {50, 100, 200, 300, 400, 500, 600, 700, 800, 900}},
      {"slower than all ten", ten, 1001, 10, ten},
      {"fewer than ten rows, slower than all", {100, 200, 300}, 5000, 3, {100, 200, 300, 5000, 0, 0, 0, 0, 0, 0}},
      {"a run of 0 ranks first", {100}, 0, 0, {0, 100, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"the largest record", {INT_MAX}, INT_MAX, 0, {INT_MAX, INT_MAX, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const RankCase& c : cases) {
    SCOPED_TRACE(c.what);
    // In a zeroed book the rows past those given hold record 0 and read as empty.
    RecordFile book{};
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
      book.rows[row].record = c.rows[row];
      // Misses and dates follow the row index, so each moved row can be traced back to where it
      // came from.
      book.rows[row].misses = static_cast<std::int32_t>(row);
      const std::string date = "01/0" + std::to_string(row) + "/26";
      std::memcpy(book.rows[row].date, date.c_str(), date.size() + 1);
    }
    const RecordFile before = book;
    const int rank = RankRecord(book, c.run);
    ASSERT_EQ(rank, c.rank);
    InsertRecord(book, rank, c.run, 42, "12/05/26", 16);
    for (int row = 0; row < 10; ++row) EXPECT_EQ(book.rows[row].record, c.after[static_cast<std::size_t>(row)]) << row;
    // Rank 10 leaves the book byte for byte as it was.
    if (rank == 10) {
      EXPECT_EQ(0, std::memcmp(&before, &book, sizeof book));
      continue;
    }
    EXPECT_EQ(book.rows[rank].misses, 42);
    EXPECT_STREQ(book.rows[rank].date, "12/05/26");
    // The rows below moved down whole: record, misses and date together.
    for (int row = rank + 1; row < 10; ++row) {
      EXPECT_EQ(book.rows[row].misses, before.rows[row - 1].misses) << row;
      EXPECT_STREQ(book.rows[row].date, before.rows[row - 1].date) << row;
    }
    // Rows above the rank keep all their bytes.
    for (int row = 0; row < rank; ++row) EXPECT_EQ(0, std::memcmp(&book.rows[row], &before.rows[row], 32)) << row;
  }
}

TEST(RecordRanking, InsertionCopiesDateTextsNotWholeFields) {
  RecordFile book{};
  book.rows[0] = {100, 0, "01/01/26"};
  // The whole field is written: the text, its zero byte, then tail bytes behind it.
  std::memcpy(book.rows[1].date, "02/02/26\0TAILTAILTAILTAI", kDateFieldSize);
  book.rows[1].record = 200;
  std::memset(book.rows[2].date, 'Z', kDateFieldSize);  // a damaged date: no zero byte in its field
  book.rows[2].record = 300;

  // Inserting at 0 shifts each row down by one: row 0 to 1, row 1 to 2, row 2 to 3.
  InsertRecord(book, 0, 50, 0, "03/03/26", 16);
  // Row 1 took row 0's text and its zero byte; the bytes behind stayed as they were.
  EXPECT_EQ(0, std::memcmp(book.rows[1].date, "01/01/26\0TAILTAILTAILTAI", kDateFieldSize));
  // Row 3 took the damaged date whole and never read past its field.
  EXPECT_EQ(std::string(book.rows[3].date, kDateFieldSize), std::string(kDateFieldSize, 'Z'));

  // A run's date without a zero byte in its 16 bytes is closed behind them.
  char runDate[16];
  // Sixteen '7' bytes with no zero byte among them.
  std::memset(runDate, '7', sizeof runDate);
  InsertRecord(book, 0, 10, 0, runDate, 16);
  EXPECT_EQ(std::string(FieldText(book.rows[0].date, kDateFieldSize)), std::string(16, '7'));

  // A rank outside 0 to 9 changes nothing.
  const RecordFile before = book;
  for (int rank : {-1, 10, INT_MAX, INT_MIN}) InsertRecord(book, rank, 1, 1, "x", 2);
  EXPECT_EQ(0, std::memcmp(&before, &book, sizeof book));
}

TEST(RecordRanking, RunDatesAreMonthDayYear) {
  struct DateCase {
    plat::LocalDate date;
    const char* text;
  };
  // The year is printed as its last two digits, so 2105 gives "05".
  const DateCase cases[] = {
      {{2026, 12, 5}, "12/05/26"},
      {{2000, 1, 1}, "01/01/00"},
      {{1999, 7, 31}, "07/31/99"},
      {{2105, 3, 4}, "03/04/05"},
  };
  for (const DateCase& c : cases) {
    char buffer[16];
    // Filling the buffer with 'x' first shows whether the formatter wrote the closing zero byte.
    std::memset(buffer, 'x', sizeof buffer);
    FormatRunDate(c.date, buffer, sizeof buffer);
    // Nine bytes are compared: eight characters and the zero byte.
    EXPECT_EQ(std::string(buffer, 9), std::string(c.text, 9)) << c.text;
  }
}

}  // namespace
