// The title journal: what a run needs to give the captured windows their own titles back, kept
// in "dat" from before the run writes its first title until the titles are given back, so that a
// later start can give them back when a program ended without doing so (a crash, a kill). Its
// byte layout is described in docs/title-journal.md. Also the rule that tells a title the game
// writes during a run from any other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One captured window and the title it gets back.
struct JournalEntry {
  std::uint8_t role = 0;     // 0 the TopWindow, 1 the BottomWindow
  std::uint64_t window = 0;  // plat::WindowIdentity, never 0
  std::string title;         // the saved title, code page 932: at most 63 bytes, no zero byte
  std::string image;         // plat::TitleRestoreImage of it; "" where the desktop keeps none
  bool operator==(const JournalEntry&) const = default;
};

// The largest journal read or written. An entry whose image would make the journal larger is
// noted without its image: its title text alone is given back.
constexpr std::size_t kJournalMostBytes = std::size_t{64} << 20;

// The journal's bytes for one to two entries of distinct roles, TopWindow first.
std::string EncodeTitleJournal(const std::vector<JournalEntry>& entries);

// The journal's checksum (CRC-32, as zip's) of the bytes before it: the last four bytes of a
// journal hold it, least significant first.
std::uint32_t TitleJournalChecksum(std::string_view body);

// The entries of a whole journal. False, with `entries` empty, for anything else: a file cut
// short or grown, a changed byte, another file's bytes.
bool DecodeTitleJournal(std::string_view bytes, std::vector<JournalEntry>& entries);

// Whether `title` (code page 932) is one the game writes into a captured window during a run:
// the title indent (1 to 31 blanks) alone or followed by "T i m e  A t t a c k", "push any key",
// six blanks and a countdown digit, "Time:" and the seconds, or "Hit:" and the hit count, each
// number with three blanks and a text behind it; 127 bytes at most.
bool IsRunTitle(std::string_view title);
