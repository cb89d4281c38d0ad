// Fuzzes the title journal's reader, which a start runs on whatever "dat/titles.jnl" holds: any
// bytes must be refused or read without a fault, and a journal read whole must be exactly what
// the writer makes of its entries (so nothing torn or changed ever passes for one). The first
// input byte chooses between the bytes as they are and the bytes with their checksum put right,
// so that the fields behind the checksum are fuzzed too.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "capture/title_journal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool checksummed = (data[0] & 1) != 0;
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if (checksummed) {
    const std::uint32_t checksum = TitleJournalChecksum(bytes);
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((checksum >> (8 * i)) & 0xFF);
  }
  std::vector<JournalEntry> entries;
  if (!DecodeTitleJournal(bytes, entries)) {
    if (!entries.empty()) abort();
  } else {
    if (entries.empty() || entries.size() > 2) abort();
    for (const JournalEntry& entry : entries) {
      if (entry.window == 0 || entry.title.size() > 63 || entry.title.find('\0') != std::string::npos) abort();
    }
    if (EncodeTitleJournal(entries) != bytes) abort();
  }
  // The titles of a run are told apart from any other bytes without a fault, too.
  IsRunTitle(bytes);
  return 0;
}
