// The history file's lines: written, checked and read.
#include "players/history.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "players/byte_image.h"

namespace {

// A line's columns are these seven, then an "expected" and a "missed" column for each counted key,
// then the check.
constexpr int kFixedColumns = 7;  // date, time, record, speed, misses, spelling, words
constexpr int kColumns = kFixedColumns + 2 * kCountedKeyCount + 1;  // and the check

// FNV-1a (32 bits) of a line's text before its check column.
std::uint32_t LineCheck(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  // Each byte is taken as unsigned char, so bytes above 0x7F hash the same whether char is signed
  // or not; the multiplication wraps modulo 2^32.
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

// A column as a whole number from `low` to `high`, digits only (and a leading "-" where `low`
// is negative).
bool ReadNumber(std::string_view text, long long low, long long high, long long& value) {
  bool negative = false;
  // A minus sign is accepted only when the range allows negative numbers; "-" on its own is
  // rejected by the empty test that follows.
  if (!text.empty() && text[0] == '-' && low < 0) {
    negative = true;
    text.remove_prefix(1);
  }
  // At most 12 digits, so the number stays below 10^12 and can never overflow a long long before
  // the range check.
  if (text.empty() || text.size() > 12) return false;
  long long number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  value = negative ? -number : number;
  return value >= low && value <= high;
}

bool ReadInt32(std::string_view text, std::int32_t& value) {
  long long number = 0;
  if (!ReadNumber(text, -2147483648LL, 2147483647LL, number)) return false;
  value = static_cast<std::int32_t>(number);
  return true;
}

bool ReadCount(std::string_view text, std::int32_t& value) {
  long long number = 0;
  if (!ReadNumber(text, 0, 2147483647LL, number)) return false;
  value = static_cast<std::int32_t>(number);
  return true;
}

// "YYYY-MM-DD" or "HH:MM:SS": three numbers of the given widths with `separator` between them.
bool ReadTriple(std::string_view text, char separator, int firstWidth, int (&out)[3]) {
  // Width 4 gives 10 characters with separators at offsets 4 and 7; width 2 gives 8 characters
  // with separators at 2 and 5. Each part is only checked to lie in 0..9999, not to be a real
  // month, day or hour.
  const std::size_t expected = static_cast<std::size_t>(firstWidth) + 6;
  if (text.size() != expected || text[static_cast<std::size_t>(firstWidth)] != separator ||
      text[static_cast<std::size_t>(firstWidth) + 3] != separator) {
    return false;
  }
  const std::string_view parts[3] = {text.substr(0, static_cast<std::size_t>(firstWidth)),
                                     text.substr(static_cast<std::size_t>(firstWidth) + 1, 2),
                                     text.substr(static_cast<std::size_t>(firstWidth) + 4, 2)};
  for (int i = 0; i < 3; ++i) {
    long long number = 0;
    if (!ReadNumber(parts[i], 0, 9999, number)) return false;
    out[i] = static_cast<int>(number);
  }
  return true;
}

bool ReadHex64(std::string_view text, std::uint64_t& value) {
  // Exactly 16 lowercase hex digits, as "%016llx" writes them; uppercase digits are rejected.
  if (text.size() != 16) return false;
  value = 0;
  for (const char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0) return false;
    value = (value << 4) | static_cast<std::uint64_t>(digit);
  }
  return true;
}

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  const long long sum = static_cast<long long>(a) + b;
  // Only the upper end is clamped.
  return sum > 2147483647LL ? 2147483647 : static_cast<std::int32_t>(sum);
}

// Every mode other than kStrict is written as "romaji".
const char* SpellingName(SpellingMode mode) { return mode == SpellingMode::kStrict ? "strict" : "romaji"; }

// The name of a counted key in the header: the letter or digit, "blank" for the space bar.
std::string KeyName(char key) { return key == ' ' ? "blank" : std::string(1, key); }

}  // namespace

const char* HistoryHeader() {
  // Built once, on the first call; the pointer returned stays valid for the rest of the program.
  static const std::string header = [] {
    std::string text = "date,time,record,speed,misses,spelling,words";
    for (int i = 0; i < kCountedKeyCount; ++i) {
      const std::string name = KeyName(kCountedKeys[i]);
      text += "," + name + " expected," + name + " missed";
    }
    return text + ",check";
  }();
  return header.c_str();
}

int FormatHistoryLine(const HistoryEntry& entry, char* out, int room) {
  // Returns 0 when the text does not fit; snprintf returns the length it needed, so `length >=
  // room` means the text was cut off.
  if (room <= 0) return 0;
  int length = std::snprintf(out, static_cast<std::size_t>(room), "%04d-%02d-%02d,%02d:%02d:%02d,%d,%d,%d,%s,%016llx",
                             entry.when.date.year, entry.when.date.month, entry.when.date.day, entry.when.hour,
                             entry.when.minute, entry.when.second, static_cast<int>(entry.record),
                             static_cast<int>(entry.speed), static_cast<int>(entry.misses),
                             SpellingName(entry.spelling), static_cast<unsigned long long>(entry.words));
  // The loop stops at the first write that does not fit, and the test after it then returns 0.
  for (int i = 0; i < kCountedKeyCount && length > 0 && length < room; ++i) {
    length += std::snprintf(out + length, static_cast<std::size_t>(room - length), ",%d,%d",
                            static_cast<int>(entry.keys.expected[i]), static_cast<int>(entry.keys.missed[i]));
  }
  if (length <= 0 || length >= room) return 0;
  // The check covers everything before its own comma, which is exactly the part that
  // ParseHistoryLine hashes.
  const std::uint32_t check = LineCheck(std::string_view(out, static_cast<std::size_t>(length)));
  length +=
      std::snprintf(out + length, static_cast<std::size_t>(room - length), ",%08x\n", static_cast<unsigned>(check));
  // The count includes the line feed, and there is always room left for the terminating zero.
  return length < room ? length : 0;
}

bool ParseHistoryLine(const char* line, std::size_t length, HistoryEntry& entry) {
  std::string_view text(line, length);
  // A line ending in CR LF is read like one ending in LF.
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  const std::size_t lastComma = text.rfind(',');
  if (lastComma == std::string_view::npos) return false;
  char check[9];
  // The check is verified before any column is split; the header line ends in "check", five
  // characters, which can never equal eight hex digits, so the header is always skipped.
  std::snprintf(check, sizeof check, "%08x", static_cast<unsigned>(LineCheck(text.substr(0, lastComma))));
  if (text.substr(lastComma + 1) != check) return false;

  std::string_view columns[kColumns];
  int count = 0;
  for (std::size_t at = 0;;) {
    // Tested before each column is stored, so a line with too many columns is rejected without
    // writing past `columns`.
    if (count == kColumns) return false;  // more columns than a line has
    const std::size_t comma = text.find(',', at);
    if (comma == std::string_view::npos) {
      columns[count++] = text.substr(at);
      break;
    }
    columns[count++] = text.substr(at, comma - at);
    at = comma + 1;
  }
  if (count != kColumns) return false;

  // Columns are parsed into a local entry, so `entry` is left untouched when the line is rejected.
  HistoryEntry read{};
  int date[3] = {};
  int time[3] = {};
  if (!ReadTriple(columns[0], '-', 4, date) || !ReadTriple(columns[1], ':', 2, time)) return false;
  read.when = plat::LocalTime{plat::LocalDate{date[0], date[1], date[2]}, time[0], time[1], time[2]};
  if (!ReadInt32(columns[2], read.record) || !ReadInt32(columns[3], read.speed) ||
      !ReadCount(columns[4], read.misses)) {
    return false;
  }
  if (columns[5] == "romaji") {
    read.spelling = SpellingMode::kRomaji;
  } else if (columns[5] == "strict") {
    read.spelling = SpellingMode::kStrict;
  } else {
    return false;
  }
  if (!ReadHex64(columns[6], read.words)) return false;
  for (int i = 0; i < kCountedKeyCount; ++i) {
    if (!ReadCount(columns[kFixedColumns + 2 * i], read.keys.expected[i]) ||
        !ReadCount(columns[kFixedColumns + 2 * i + 1], read.keys.missed[i])) {
      return false;
    }
  }
  entry = read;
  return true;
}

int ReadHistoryText(const char* text, std::size_t size, const std::function<void(const HistoryEntry&)>& visit) {
  int entries = 0;
  std::size_t at = 0;
  while (at < size) {
    const void* found = std::memchr(text + at, '\n', size - at);
    // Any tail after the last line feed is ignored.
    if (found == nullptr) break;  // a line cut off before its line feed
    const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(found) - text);
    HistoryEntry entry;
    // Lines that fail their check or do not parse are skipped; only the lines passed to `visit`
    // are counted.
    if (ParseHistoryLine(text + at, end - at, entry)) {
      visit(entry);
      ++entries;
    }
    at = end + 1;
  }
  return entries;
}

void AddKeyCounts(RunKeyCounts& total, const RunKeyCounts& run) {
  for (int i = 0; i < kCountedKeyCount; ++i) {
    total.expected[i] = SaturatingAdd(total.expected[i], run.expected[i]);
    total.missed[i] = SaturatingAdd(total.missed[i], run.missed[i]);
  }
}

void ChooseWeakKeys(const RunKeyCounts& total, char (&keys)[4]) {
  int order[kCountedKeyCount];
  int count = 0;
  for (int i = 0; i < kCountedKeyCount; ++i) {
    // Only keys that were expected at least kWeakKeyMinimum times and missed at least once are
    // taken.
    if (total.expected[i] >= kWeakKeyMinimum && total.missed[i] > 0) order[count++] = i;
  }
  // Share a/b above c/d when a*d > c*b, in 64 bits.
  std::stable_sort(order, order + count, [&](int a, int b) {
    const long long left = static_cast<long long>(total.missed[a]) * total.expected[b];
    const long long right = static_cast<long long>(total.missed[b]) * total.expected[a];
    // With 2 misses out of 10 against 3 out of 30, 2*30 = 60 beats 3*10 = 30, so the first key
    // ranks higher. Equal shares go to the larger miss count, and the stable sort keeps
    // kCountedKeys order after that. Both products fit in 64 bits.
    return left != right ? left > right : total.missed[a] > total.missed[b];
  });
  int taken = 0;
  // At most three keys, followed by a terminating zero, which fills keys[4].
  for (; taken < count && taken < 3; ++taken) keys[taken] = kCountedKeys[order[taken]];
  keys[taken] = '\0';
}

bool HistoryPath(int slot, char* buffer, int capacity) {
  // The longest path is 17 characters plus its terminating zero, so 20 bytes are always enough.
  if (slot < 0 || slot > 9 || capacity < 20) return false;
  std::snprintf(buffer, static_cast<std::size_t>(capacity), "dat%c%d-history.csv", plat::kPathSeparator, slot);
  return true;
}

bool AppendHistory(int slot, const HistoryEntry& entry) {
  char path[32];
  if (!HistoryPath(slot, path, sizeof path)) return false;
  char text[kHistoryLineRoom + 1024];
  int length = 0;
  std::FILE* file = nullptr;
  const plat::FileResult opened = plat::OpenFileToRead(path, &file);
  if (opened == plat::FileResult::Done) {
    // The last byte only: a file that does not end in a line feed lost the end of its last line.
    int last = '\n';
    // An empty file fails the seek and counts as ending in a line feed; a failed read yields EOF,
    // and nothing is added before the new line.
    if (std::fseek(file, -1, SEEK_END) == 0) last = std::fgetc(file);
    std::fclose(file);
    // A line feed is added first, so a cut-off last line stays separate and then fails its own
    // check.
    if (last != '\n' && last != EOF) text[length++] = '\n';
  } else if (opened != plat::FileResult::Missing) {
    // Unreadable, it cannot be told whether its last line is whole: it is left as it is.
    NoteFileFault(path, false, false, opened);
    return false;
  }
  // A new file starts with the header line.
  if (opened == plat::FileResult::Missing) length = std::snprintf(text, sizeof text, "%s\n", HistoryHeader());
  const int line = FormatHistoryLine(entry, text + length, static_cast<int>(sizeof text) - length);
  // A line that does not fit in the buffer is not written, and no fault is noted.
  if (line == 0) return false;
  return AppendStoredFile(path, text, static_cast<std::size_t>(length + line));
}

plat::FileResult ReadHistory(int slot, const std::function<void(const HistoryEntry&)>& visit) {
  char path[32];
  // An invalid slot is reported as a file that does not exist.
  if (!HistoryPath(slot, path, sizeof path)) return plat::FileResult::Missing;
  std::FILE* file = nullptr;
  plat::FileResult result = plat::OpenFileToRead(path, &file);
  if (result != plat::FileResult::Done) {
    if (result != plat::FileResult::Missing) NoteFileFault(path, false, false, result);
    return result;
  }
  std::string text;
  char chunk[65536];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, got);
  // After a read error nothing is passed to `visit`, not even the lines read before it.
  if (std::ferror(file) != 0) result = plat::FileResult::Failed;
  std::fclose(file);
  if (result != plat::FileResult::Done) {
    NoteFileFault(path, false, false, result);
    return result;
  }
  // The count of entries that were read is not used.
  ReadHistoryText(text.data(), text.size(), visit);
  return plat::FileResult::Done;
}

bool RemoveHistory(int slot) {
  char path[32];
  // An invalid slot has no file, so there is nothing to remove.
  if (!HistoryPath(slot, path, sizeof path)) return true;
  const plat::FileResult removed = plat::RemoveFile(path);
  // A file that is already gone counts as removed.
  if (removed == plat::FileResult::Done || removed == plat::FileResult::Missing) return true;
  NoteFileFault(path, true, false, removed);
  return false;
}
