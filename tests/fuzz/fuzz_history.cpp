// Fuzzes the reader of a player's history: any bytes read as a history file must never fault,
// and every entry it accepts must write back as a line that reads as the same entry.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "players/history.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  ReadHistoryText(text, size, [](const HistoryEntry& entry) {
    char line[kHistoryLineRoom];
    const int length = FormatHistoryLine(entry, line, sizeof line);
    if (length <= 0 || line[length - 1] != '\n') std::abort();
    HistoryEntry again{};
    if (!ParseHistoryLine(line, static_cast<std::size_t>(length - 1), again)) std::abort();
    char second[kHistoryLineRoom];
    if (FormatHistoryLine(again, second, sizeof second) != length ||
        std::memcmp(line, second, static_cast<std::size_t>(length)) != 0) {
      std::abort();
    }
  });
  return 0;
}
