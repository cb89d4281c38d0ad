// Fuzzes the roster and record-book loaders, the ranking of a run, adding a player and saving:
// any bytes in the two files must load without a fault, onto a clean image, and save as
// well-formed files.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "players/byte_image.h"
#include "players/record_book.h"
#include "players/roster.h"

namespace {

// mkdtemp rewrites the six X's in place, so this must be a writable array; after
// LLVMFuzzerInitialize it holds the real folder name that the exit handler removes.
char WorkFolder[] = "/tmp/brimet-fuzz-records-XXXXXX";  // the working directory of the run

// A size of zero still creates or empties the file, so the loaders also meet zero-length roster
// and record files.
void WriteFile(const char* path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) abort();
  std::fclose(file);
}

// Returns the count read, at most `capacity`; callers compare it with the exact file size they
// expect.
std::size_t ReadFile(const char* path, std::uint8_t* buffer, std::size_t capacity) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) abort();
  const std::size_t size = std::fread(buffer, 1, capacity, file);
  std::fclose(file);
  return size;
}

// Takes up to four bytes and moves `data` and `size` past them; bytes the input lacks stay zero,
// so with one byte b left the four read are {b, 0, 0, 0}.
std::int32_t TakeInt32(const std::uint8_t*& data, std::size_t& size) {
  std::uint8_t bytes[4] = {};
  for (std::uint8_t& byte : bytes) {
    if (size == 0) break;
    byte = *data++;
    --size;
  }
  return ReadInt32Le(bytes);
}

// After saving, the roster must have its full size, its header and a zero inside every name slot,
// and a selected player between -1 and 9.
void CheckSavedFiles(int slot) {
  std::uint8_t bytes[600];
  if (ReadFile("dat/apname.dat", bytes, sizeof bytes) != kRosterFileSize) abort();
  if (std::memcmp(bytes, "AllPlayerName", kRosterHeaderSize) != 0) abort();
  for (int i = 0; i < kPlayerSlots; ++i)
    if (std::memchr(bytes + RosterNameOffset(i), 0, kNameSlotSize) == nullptr) abort();
  const std::int32_t selected = ReadInt32Le(bytes + kRosterSelectedOffset);
  if (selected < -1 || selected > 9) abort();

  // Slots -1 and 10, which the input can choose, have no record file to check.
  if (slot < 0 || slot > 9) return;
  char path[32];
  std::snprintf(path, sizeof path, "dat/%d.dat", slot);
  if (ReadFile(path, bytes, sizeof bytes) != kRecordFileSize) abort();
  if (std::memcmp(bytes, "Record", kRecordHeaderSize) != 0) abort();
  for (int row = 0; row < kRecordRows; ++row)
    if (std::memchr(bytes + RecordRowOffset(row) + kEntryDateOffset, 0, kDateFieldSize) == nullptr) abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Changing into the folder makes every relative "dat/..." path of the run land inside it.
  if (mkdtemp(WorkFolder) == nullptr || chdir(WorkFolder) != 0) abort();
  if (mkdir("dat", 0700) != 0) abort();
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(WorkFolder, ignored);
  });
  return 0;
}

// Input: a split byte, the roster file, the record file, then a run record, a slot and a name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The split byte sets the roster's share of the input: with size 101 and a first byte of 128,
  // 128 * 101 / 256 = 50 bytes; a byte of 0 gives an empty roster file.
  const std::size_t rosterSize = (data[0] * size) / 256;
  ++data;
  --size;
  const std::size_t rosterPart = rosterSize < size ? rosterSize : size;
  WriteFile("dat/apname.dat", data, rosterPart);
  data += rosterPart;
  size -= rosterPart;
  // The record file takes at most 400 bytes; what follows feeds the run value and the new name.
  const std::size_t recordPart = size > 400 ? 400 : size;
  // Uses what is left after the roster, before the record part is taken, so slots -1 and 10 are
  // reached as well as 0 to 9.
  const std::int32_t slotFromInput = static_cast<std::int32_t>(size % 12) - 1;  // -1 to 10

  // Both globals are reset so that nothing from an earlier input stays loaded.
  Roster = RosterFile{};
  RecordBook = RecordFile{};
  LoadRoster();
  // Asks for one slot below and one above the valid range too; no name may be longer than its
  // slot.
  for (int slot = -1; slot <= kPlayerSlots; ++slot) {
    const std::string_view name = PlayerName(slot);
    if (name.size() > kNameSlotSize) abort();
  }
  const std::string_view selected = SelectedPlayerName();
  // A non-empty selected name must come with a valid slot.
  if (!selected.empty() && SelectedSlot() < 0) abort();

  // Another player's full book first, so that a short file shows whether it loads onto a
  // clean image: what the file lacks must be zero.
  const std::int32_t otherSlot = slotFromInput == 9 ? 8 : 9;
  std::uint8_t other[kRecordFileSize];
  std::memset(other, 0x7F, sizeof other);
  char path[32];
  if (!RecordPath(otherSlot, path, sizeof path)) abort();
  WriteFile(path, other, sizeof other);
  Roster.SelectedPlayer = otherSlot;
  // Loading the 0x7F book fills RecordBook with non-zero bytes, which the next load must clear.
  if (LoadRecordBook() != 1) abort();

  Roster.SelectedPlayer = slotFromInput;
  // When RecordPath gives no path for the slot, nothing is written and the load's result goes
  // unchecked.
  const bool hasFile = RecordPath(slotFromInput, path, sizeof path);
  if (hasFile) WriteFile(path, data, recordPart);
  const int loaded = LoadRecordBook();
  if (hasFile) {
    if (loaded != 1) abort();
    std::uint8_t image[kRecordFileSize];
    EncodeRecordBook(RecordBook, image);
    const std::size_t kept = recordPart < kRecordFileSize ? recordPart : kRecordFileSize;
    // Encoding again must give back the file's own bytes: for a 100-byte file, bytes 0 to 99 match
    // and every later byte is zero.
    if (std::memcmp(image, data, kept) != 0) abort();
    for (std::size_t i = kept; i < kRecordFileSize; ++i)
      if (image[i] != 0) abort();
  }
  // Advances only here, because the comparison above still reads the record part.
  data += recordPart;
  size -= recordPart;

  const std::int32_t run = TakeInt32(data, size);
  const int rank = RankRecord(RecordBook, run);
  if (rank < 0 || rank > kOutsideTopTen) abort();
  // Sixteen '/' bytes with no zero among them, so the stored date must be cut to fit its field.
  char date[16];
  std::memset(date, '/', sizeof date);
  InsertRecord(RecordBook, rank, run, run, date, sizeof date);
  for (const RecordEntry& row : RecordBook.rows)
    if (FieldText(row.date, kDateFieldSize).size() > kDateFieldSize) abort();

  // Whatever remains becomes the name: it may be empty, over-long or hold zero bytes.
  AddPlayer(std::string_view(reinterpret_cast<const char*>(data), size));
  if (SaveRoster() != 1) abort();
  // A failed save aborts only for slots 0 to 9, which have a record file.
  if (SaveRecordBook(0) != 1 && slotFromInput >= 0 && slotFromInput <= 9) abort();
  CheckSavedFiles(slotFromInput);
  return 0;
}
