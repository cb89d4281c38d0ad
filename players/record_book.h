// The record book: one player's Top 10 runs, kept in the file "dat/<slot>.dat", the ranking of a
// finished run into it, and the "Finish" and "Result" dialogs that show it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/platform.h"
#include "players/roster.h"

constexpr int kRecordRows = 10;
constexpr int kDateFieldSize = 24;
constexpr int kOutsideTopTen = 10;  // the rank of a run slower than all ten rows

// The record file: its fields in the order of RecordFile and RecordEntry, without gaps,
// integers little-endian.
constexpr int kRecordHeaderSize = 7;  // "Record" and its zero byte
constexpr int kRecordReservedOffset = 7;
constexpr int kRecordReservedSize = 45;
constexpr int kRecordRowsOffset = 52;  // kRecordRows rows of kRecordRowSize bytes
constexpr int kRecordRowSize = 32;
constexpr int kEntryRecordOffset = 0;  // within a row: the record, 4 bytes
constexpr int kEntryMissesOffset = 4;  // the misses, 4 bytes
constexpr int kEntryDateOffset = 8;    // the date, kDateFieldSize bytes
constexpr int kRecordFileSize = 372;
constexpr int RecordRowOffset(int row) { return kRecordRowsOffset + kRecordRowSize * row; }

struct RecordEntry {
  std::int32_t record;  // hundredths of a second; 0 marks an empty row
  std::int32_t misses;
  char date[kDateFieldSize];  // "MM/DD/YY" and a zero byte; the bytes behind it mean nothing
};

// The one record book in memory: zero at program start, loaded anew by every "Finish" and
// "Result" dialog and kept after it closes. Non-empty rows come first, fastest first; among
// equal records the newest stands highest.
struct RecordFile {
  char header[kRecordHeaderSize];              // "Record", written before every save
  std::uint8_t reserved[kRecordReservedSize];  // never set; saved as held
  RecordEntry rows[kRecordRows];
};
extern RecordFile RecordBook;

static_assert(offsetof(RecordEntry, record) == kEntryRecordOffset);
static_assert(offsetof(RecordEntry, misses) == kEntryMissesOffset);
static_assert(offsetof(RecordEntry, date) == kEntryDateOffset);
static_assert(sizeof(RecordEntry) == kRecordRowSize);
static_assert(offsetof(RecordFile, reserved) == kRecordReservedOffset);
static_assert(offsetof(RecordFile, rows) == kRecordRowsOffset);
static_assert(sizeof(RecordFile) == kRecordFileSize);

// Slots whose record file was last found there but could not be read (a named pipe, a folder,
// no permission, a read error): the game never saves over such a file until a later load
// reads it. All false at program start.
extern bool RecordFileUnreadable[kPlayerSlots];

// RecordBook and RecordFileUnreadable as at program start.
void ResetRecordBook();

// The file of `slot`: "dat" and "<slot>.dat" joined by the platform's separator, in `buffer`
// (at least 16 bytes). False for a slot outside 0 to 9, which owns no file.
bool RecordPath(int slot, char* buffer, int capacity);

// The image as the file's 372 bytes, and back. Decoding takes every byte as it is.
void EncodeRecordBook(const RecordFile& book, std::uint8_t* bytes);
void DecodeRecordBook(const std::uint8_t* bytes, RecordFile& book);

// Loads the selected slot's file into the image, onto a clean image: what a file shorter than
// 372 bytes lacks is zero, never a row of the book loaded before. 1; 256 when there is no file
// (the image is then all zero) or no slot 0 to 9 is selected (the image is untouched); 257 when
// the file is there but cannot be read: the image is all zero, the slot is marked
// RecordFileUnreadable and the fault noted in LastFileFault.
int LoadRecordBook();

// Replaces the selected slot's file by the image with its header written in, making the folder
// "dat" when it is missing. With `reset` non-zero the book is emptied first: all zero behind its
// header. 1, or 256 when the file cannot be written (the fault noted in LastFileFault) or must
// not be (RecordFileUnreadable: nothing is noted, the load told the user): the old file and
// the image are then as they were, even with `reset`. A date field without a zero byte is
// written with its last byte zero.
int SaveRecordBook(int reset);

// The 0-based place of a run of `record` in `book`: the first row that is empty or whose record
// is not smaller than the run's (signed); kOutsideTopTen when there is none.
int RankRecord(const RecordFile& book, std::int32_t record);

// Enters a run at `rank` (0 to 9): the rows from there move down one, row 9 drops out, and the
// row gets the record, the misses and `date`'s text (bytes up to its zero byte, at most
// `dateSize`). A rank outside 0 to 9 changes nothing.
void InsertRecord(RecordFile& book, int rank, std::int32_t record, std::int32_t misses, const char* date, int dateSize);

// `date` as "MM/DD/YY" into `buffer` (at least 9 bytes): two digits each, year modulo 100.
void FormatRunDate(const plat::LocalDate& date, char* buffer, int capacity);

// The run just finished, RunResult: rank it into the image (its rank), take today's date
// (its date), and enter it into the image.
void RankRunResult();
void TakeRunDate();
void InsertRunResult();

// Fill the static controls of a "Finish" or "Result" dialog: the run's place, record, speed,
// misses and date (this ranks the run and takes its date first), and the Top 10 of the image.
void ShowRunResult(plat::Window dialog);
void ShowTopTen(plat::Window dialog);

// What "Finish" is told of the player's history besides RunResult: the record of the run
// before this one, when the history holds one. Its creation parameter points to it (or is 0).
struct FinishedRun {
  bool hasPrevious = false;
  std::int32_t previousRecord = 0;
};

// The procedures of the "Finish" (138) and "Result" (143) dialogs, run by plat::RunDialog
// with the main window as owner. "Result"'s button kHistoryButton opens the player's History
// window (150) over it.
std::intptr_t FinishDialogProc(plat::Window dialog, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
std::intptr_t ResultDialogProc(plat::Window dialog, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
