// The record book image, its files, and the ranking of a run into it.
#include "players/record_book.h"

#include <cstdio>
#include <cstring>

#include "app/status.h"
#include "players/byte_image.h"
#include "players/roster.h"

RecordFile RecordBook{};
bool RecordFileUnreadable[kPlayerSlots] = {};

// Clearing the flags along with the image lets a later SaveRecordBook write to any slot again,
// including one whose file was last found unreadable.
void ResetRecordBook() {
  RecordBook = RecordFile{};
  for (bool& unreadable : RecordFileUnreadable) unreadable = false;
}

namespace {

// SaveRecordBook writes this text into every saved image. The assert ties its size, zero byte
// included, to the 7-byte header field, so copying sizeof kRecordHeader fills that field exactly.
constexpr char kRecordHeader[] = "Record";
static_assert(sizeof kRecordHeader == kRecordHeaderSize);

// Copies a date text up to and including its zero byte; a text without one within its field
// is copied whole and closed with a zero byte when the target has room for it. The bytes
// behind the copied text keep their content.
void CopyDateText(char* target, const char* source, int sourceSize) {
  // The text is bounded by sourceSize, so at most sourceSize bytes are copied. For "01/02/03" 8
  // bytes are copied and target[8] becomes zero, while target[9] to target[23] keep their old
  // bytes. A 24-byte source without a zero byte is copied whole, and no zero is written.
  const std::string_view text = FieldText(source, static_cast<std::size_t>(sourceSize));
  std::memcpy(target, text.data(), text.size());
  if (text.size() < static_cast<std::size_t>(kDateFieldSize)) target[text.size()] = '\0';
}

}  // namespace

// snprintf reports the length it wanted to write, so a result below capacity means the text fit
// with its zero byte. For example, slot 3 gives "dat", the separator and "3.dat", 9 characters,
// within the 16 bytes the header asks for.
bool RecordPath(int slot, char* buffer, int capacity) {
  if (slot < 0 || slot >= kPlayerSlots) return false;
  const int n = std::snprintf(buffer, static_cast<std::size_t>(capacity), "dat%c%d.dat", plat::kPathSeparator, slot);
  return n > 0 && n < capacity;
}

// The fields are written one by one at fixed offsets, never as the struct's own memory, so the
// integers come out little-endian on any host. Row i starts at 52 + 32·i; row 9 starts at 340 and
// ends at byte 372, so `bytes` must hold kRecordFileSize.
void EncodeRecordBook(const RecordFile& book, std::uint8_t* bytes) {
  std::memcpy(bytes, book.header, sizeof book.header);
  std::memcpy(bytes + kRecordReservedOffset, book.reserved, sizeof book.reserved);
  for (int i = 0; i < kRecordRows; ++i) {
    std::uint8_t* row = bytes + RecordRowOffset(i);
    WriteInt32Le(row + kEntryRecordOffset, book.rows[i].record);
    WriteInt32Le(row + kEntryMissesOffset, book.rows[i].misses);
    std::memcpy(row + kEntryDateOffset, book.rows[i].date, kDateFieldSize);
  }
}

void DecodeRecordBook(const std::uint8_t* bytes, RecordFile& book) {
  std::memcpy(book.header, bytes, sizeof book.header);
  std::memcpy(book.reserved, bytes + kRecordReservedOffset, sizeof book.reserved);
  for (int i = 0; i < kRecordRows; ++i) {
    const std::uint8_t* row = bytes + RecordRowOffset(i);
    book.rows[i].record = ReadInt32Le(row + kEntryRecordOffset);
    book.rows[i].misses = ReadInt32Le(row + kEntryMissesOffset);
    std::memcpy(book.rows[i].date, row + kEntryDateOffset, kDateFieldSize);
  }
}

// The slot is checked before RecordFileUnreadable is indexed, so an unselected player (-1) returns
// without touching the flags or the image. The flag is recomputed on every load: Missing clears
// it, so the save that follows may create the file.
int LoadRecordBook() {
  const int slot = Roster.SelectedPlayer;
  char path[32];
  if (!RecordPath(slot, path, sizeof path)) return kStatusFileCannotOpen;
  std::uint8_t bytes[kRecordFileSize];
  const plat::FileResult read = ReadStoredFile(path, bytes, sizeof bytes);
  RecordFileUnreadable[slot] = read != plat::FileResult::Done && read != plat::FileResult::Missing;
  if (read != plat::FileResult::Done) {
    // On any failed read the image is cleared, so the dialogs never show the rows of a book loaded
    // earlier for another player.
    RecordBook = RecordFile{};
    return read == plat::FileResult::Missing ? kStatusFileCannotOpen : kStatusFileUnreadable;
  }
  DecodeRecordBook(bytes, RecordBook);
  return kStatusFileOk;
}

// The work is done on a copy, and RecordBook is replaced only after SaveStoredFile succeeds. A
// failed write therefore leaves the image as it was. With `reset`, the copy starts all zero, its
// reserved bytes included.
int SaveRecordBook(int reset) {
  const int slot = Roster.SelectedPlayer;
  char path[32];
  if (!RecordPath(slot, path, sizeof path) || RecordFileUnreadable[slot]) return kStatusFileCannotOpen;
  RecordFile saved = reset ? RecordFile{} : RecordBook;
  std::memcpy(saved.header, kRecordHeader, sizeof kRecordHeader);
  for (RecordEntry& row : saved.rows) {
    // A date field that holds no zero byte gets one in its last byte, index 23, so every saved
    // date ends within its field.
    if (std::memchr(row.date, 0, kDateFieldSize) == nullptr) row.date[kDateFieldSize - 1] = '\0';
  }
  std::uint8_t bytes[kRecordFileSize];
  EncodeRecordBook(saved, bytes);
  if (!SaveStoredFile(path, bytes, sizeof bytes)) return kStatusFileCannotOpen;
  RecordBook = saved;
  return kStatusFileOk;
}

// The scan stops at the first empty row or at the first stored record that is not smaller than the
// run's. A run therefore goes above equal records. With rows 500, 700, 0, …: a record of 700 ranks
// 1, and 800 ranks 2 (the empty row). If all ten rows are smaller, the rank is 10.
int RankRecord(const RecordFile& book, std::int32_t record) {
  int place = 0;
  while (place < kRecordRows) {
    const std::int32_t stored = book.rows[place].record;
    if (stored == 0 || record <= stored) break;
    ++place;
  }
  return place;
}

void InsertRecord(RecordFile& book, int rank, std::int32_t record, std::int32_t misses, const char* date,
                  int dateSize) {
  if (rank < 0 || rank >= kRecordRows) return;
  // The shift runs from row 8 up to `rank`, so each row is copied down before it is overwritten.
  // Row 9's old content is lost.
  for (int i = kRecordRows - 2; i >= rank; --i) {
    book.rows[i + 1].record = book.rows[i].record;
    book.rows[i + 1].misses = book.rows[i].misses;
    CopyDateText(book.rows[i + 1].date, book.rows[i].date, kDateFieldSize);
  }
  book.rows[rank].record = record;
  book.rows[rank].misses = misses;
  // The date length is capped at the field's 24 bytes whatever `dateSize` the caller passes.
  CopyDateText(book.rows[rank].date, date, dateSize < kDateFieldSize ? dateSize : kDateFieldSize);
}

void FormatRunDate(const plat::LocalDate& date, char* buffer, int capacity) {
  // Adding 100 before the second modulo keeps the year within 0 to 99 even for a negative year:
  // 2024 gives 24, and -1 gives 99. Month and day are printed unchecked, and snprintf cuts the
  // text to `capacity`.
  const int year = (date.year % 100 + 100) % 100;
  std::snprintf(buffer, static_cast<std::size_t>(capacity), "%02d/%02d/%02d", date.month, date.day, year);
}
