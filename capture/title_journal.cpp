// The title journal's bytes, and the rule that tells the titles of a run from others.
#include "capture/title_journal.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::string_view kMagic = "BRIMETJ1";
constexpr std::size_t kHeaderBytes = 8 + 4 + 1;  // magic, file size, entry count
constexpr std::size_t kChecksumBytes = 4;
constexpr std::size_t kEntryFixedBytes = 1 + 8 + 1 + 4;  // role, window, title size, image size
constexpr std::size_t kMostTitleBytes = 63;
constexpr std::size_t kMostRunTitleBytes = 127;  // the longest title buffer of a run holds 128
constexpr std::size_t kMostIndent = 31;

}  // namespace

// CRC-32 of IEEE 802.3 (the one of zip and PNG), reflected, polynomial 0xEDB88320.
std::uint32_t TitleJournalChecksum(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> values{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      values[n] = c;
    }
    return values;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char byte : bytes) crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

namespace {

void PutLe(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Reads the journal front to back; every read fails once the bytes run out.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool Le(std::uint64_t& value, int size) {
    if (bytes_.size() - at_ < static_cast<std::size_t>(size)) return false;
    value = 0;
    for (int i = 0; i < size; ++i) value |= std::uint64_t{static_cast<unsigned char>(bytes_[at_ + i])} << (8 * i);
    at_ += static_cast<std::size_t>(size);
    return true;
  }
  bool Text(std::string& text, std::size_t size) {
    if (bytes_.size() - at_ < size) return false;
    text.assign(bytes_.substr(at_, size));
    at_ += size;
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

std::size_t EncodedSize(const std::vector<JournalEntry>& entries) {
  std::size_t size = kHeaderBytes + kChecksumBytes;
  for (const JournalEntry& entry : entries) size += kEntryFixedBytes + entry.title.size() + entry.image.size();
  return size;
}

bool DecodeEntries(std::string_view bytes, std::vector<JournalEntry>& entries) {
  if (bytes.size() < kHeaderBytes + kChecksumBytes || bytes.size() > kJournalMostBytes) return false;
  if (bytes.substr(0, kMagic.size()) != kMagic) return false;
  const std::string_view body = bytes.substr(0, bytes.size() - kChecksumBytes);
  Reader checksum(bytes.substr(body.size()));
  std::uint64_t stored = 0;
  if (!checksum.Le(stored, 4) || stored != TitleJournalChecksum(body)) return false;

  Reader in(body.substr(kMagic.size()));
  std::uint64_t size = 0, count = 0;
  if (!in.Le(size, 4) || size != bytes.size() || !in.Le(count, 1) || count < 1 || count > 2) return false;
  for (std::uint64_t i = 0; i < count; ++i) {
    JournalEntry entry;
    std::uint64_t role = 0, titleSize = 0, imageSize = 0;
    if (!in.Le(role, 1) || role > 1 || (!entries.empty() && role <= entries.back().role)) return false;
    entry.role = static_cast<std::uint8_t>(role);
    if (!in.Le(entry.window, 8) || entry.window == 0) return false;
    if (!in.Le(titleSize, 1) || titleSize > kMostTitleBytes || !in.Text(entry.title, titleSize)) return false;
    if (entry.title.find('\0') != std::string::npos) return false;
    if (!in.Le(imageSize, 4) || !in.Text(entry.image, imageSize)) return false;
    entries.push_back(std::move(entry));
  }
  return in.AtEnd();
}

// Blanks at the start of `text`.
std::size_t LeadingBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? text.size() : first;
}

// Whether `text` begins with "%<width>d" of a count that is never negative and three blanks.
bool PaddedNumber(std::string_view text, std::size_t width) {
  const std::size_t blanks = LeadingBlanks(text);
  const std::size_t digitsEnd = text.find_first_not_of("0123456789", blanks);
  if (digitsEnd == std::string_view::npos || digitsEnd == blanks) return false;
  // printf pads only up to the width: a number as wide or wider has no blank before it.
  if (digitsEnd < width || (digitsEnd > width && blanks > 0)) return false;
  return text.substr(digitsEnd, 3) == "   ";
}

}  // namespace

std::string EncodeTitleJournal(const std::vector<JournalEntry>& entries) {
  std::vector<JournalEntry> noted = entries;
  // Images too large to note are left out, the largest first: their titles still come back.
  while (EncodedSize(noted) > kJournalMostBytes) {
    auto largest = std::max_element(noted.begin(), noted.end(), [](const JournalEntry& a, const JournalEntry& b) {
      return a.image.size() < b.image.size();
    });
    if (largest == noted.end() || largest->image.empty()) break;
    largest->image.clear();
  }
  std::string out(kMagic);
  PutLe(out, EncodedSize(noted), 4);
  PutLe(out, noted.size(), 1);
  for (const JournalEntry& entry : noted) {
    PutLe(out, entry.role, 1);
    PutLe(out, entry.window, 8);
    PutLe(out, entry.title.size(), 1);
    out += entry.title;
    PutLe(out, entry.image.size(), 4);
    out += entry.image;
  }
  PutLe(out, TitleJournalChecksum(out), 4);
  return out;
}

bool DecodeTitleJournal(std::string_view bytes, std::vector<JournalEntry>& entries) {
  entries.clear();
  if (DecodeEntries(bytes, entries)) return true;
  entries.clear();
  return false;
}

bool IsRunTitle(std::string_view title) {
  if (title.size() > kMostRunTitleBytes) return false;
  const std::size_t indent = LeadingBlanks(title);
  if (indent < 1) return false;
  const std::string_view rest = title.substr(indent);
  // The countdown's digit stands six blanks behind the indent.
  if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '3') return indent >= 7 && indent - 6 <= kMostIndent;
  if (indent > kMostIndent) return false;
  return rest.empty() || rest == "T i m e  A t t a c k" || rest == "push any key" ||
         (rest.starts_with("Time:") && PaddedNumber(rest.substr(5), 6)) ||
         (rest.starts_with("Hit:") && PaddedNumber(rest.substr(4), 5));
}
