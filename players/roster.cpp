// The roster image, its file, and the questions other parts of the game ask about it.
#include "players/roster.h"

#include <cstring>

#include "app/status.h"
#include "platform/platform.h"
#include "players/byte_image.h"

RosterFile Roster{};
bool RosterUnreadable = false;

// Clearing RosterUnreadable along with the image allows SaveRoster to write again.
void ResetRoster() {
  Roster = RosterFile{};
  RosterUnreadable = false;
}

namespace {

// The assert ties this text, zero byte included, to the 14-byte header field that SaveRoster fills
// with it.
constexpr char kRosterHeader[] = "AllPlayerName";
static_assert(sizeof kRosterHeader == kRosterHeaderSize);

bool IsSlot(std::int32_t index) { return index >= 0 && index < kPlayerSlots; }

}  // namespace

// The path is built as a character array so that the platform's separator constant can sit inside
// it. Being static, the returned pointer stays valid for the whole program run.
const char* RosterPath() {
  static const char path[] = {'d', 'a', 't', plat::kPathSeparator, 'a', 'p', 'n', 'a', 'm', 'e', '.', 'd',
                              'a', 't', '\0'};
  return path;
}

// The layout is 30 bytes of header and reserved, then ten 33-byte names ending at 360, then
// SelectedPlayer as 4 little-endian bytes up to 364.
void EncodeRoster(const RosterFile& roster, std::uint8_t* bytes) {
  std::memcpy(bytes, roster.header, sizeof roster.header);
  std::memcpy(bytes + kRosterReservedOffset, roster.reserved, sizeof roster.reserved);
  std::memcpy(bytes + kRosterNamesOffset, roster.names, sizeof roster.names);
  WriteInt32Le(bytes + kRosterSelectedOffset, roster.SelectedPlayer);
}

void DecodeRoster(const std::uint8_t* bytes, RosterFile& roster) {
  std::memcpy(roster.header, bytes, sizeof roster.header);
  std::memcpy(roster.reserved, bytes + kRosterReservedOffset, sizeof roster.reserved);
  std::memcpy(roster.names, bytes + kRosterNamesOffset, sizeof roster.names);
  roster.SelectedPlayer = ReadInt32Le(bytes + kRosterSelectedOffset);
}

int LoadRoster() {
  std::uint8_t bytes[kRosterFileSize];
  const plat::FileResult read = ReadStoredFile(RosterPath(), bytes, sizeof bytes);
  // A missing file neither sets RosterUnreadable nor touches the image, so LoadOrCreateRoster can
  // go on to create the file from the image.
  if (read == plat::FileResult::Missing) return kStatusFileCannotOpen;
  if (read != plat::FileResult::Done) {
    // Once this flag is set, every later SaveRoster returns 256 without writing, until ResetRoster
    // clears it.
    RosterUnreadable = true;
    return kStatusFileUnreadable;
  }
  DecodeRoster(bytes, Roster);
  // An index read from the file outside 0 to 9 is turned into -1 here, so the rest of the game
  // never sees such a value.
  if (!IsSlot(Roster.SelectedPlayer)) Roster.SelectedPlayer = kNoPlayer;
  return kStatusFileOk;
}

// SaveRoster works on a copy and replaces Roster only after the write succeeds, so a failed save
// leaves the image unchanged.
int SaveRoster() {
  if (RosterUnreadable) return kStatusFileCannotOpen;
  RosterFile saved = Roster;
  std::memcpy(saved.header, kRosterHeader, sizeof kRosterHeader);
  for (char* name : saved.names) {
    if (std::memchr(name, 0, kNameSlotSize) == nullptr)
      name[ShiftJisCutLength(std::string_view(name, kNameSlotSize), kMaxNameBytes)] = '\0';
  }
  if (!IsSlot(saved.SelectedPlayer)) saved.SelectedPlayer = kNoPlayer;

  std::uint8_t bytes[kRosterFileSize];
  EncodeRoster(saved, bytes);
  if (!SaveStoredFile(RosterPath(), bytes, sizeof bytes)) return kStatusFileCannotOpen;
  Roster = saved;
  return kStatusFileOk;
}

void LoadOrCreateRoster() {
  // Only 256 (no file) leads to a save. An unreadable file returns 257 and is never created over.
  if (LoadRoster() == kStatusFileCannotOpen) SaveRoster();
}

std::string_view PlayerName(int slot) {
  if (!IsSlot(slot)) return {};
  return FieldText(Roster.names[slot], kNameSlotSize);
}

int SelectedSlot() {
  const std::int32_t slot = Roster.SelectedPlayer;
  // A selected slot whose name is empty also counts as no selection: SelectedPlayer 4 with an
  // empty names[4] gives -1.
  return IsSlot(slot) && !PlayerName(slot).empty() ? slot : kNoPlayer;
}

std::string_view SelectedPlayerName() { return PlayerName(SelectedSlot()); }

int AddPlayer(std::string_view name) {
  name = FieldText(name.data(), name.size());  // a text ends at its zero byte
  if (name.empty()) return kStatusNameEmpty;
  if (name.front() == ' ') return kStatusNameStartsBlank;
  // A slot counts as free when its first byte is zero. The cut length is at most 32, so
  // slot[length] stays inside the 33-byte field.
  for (char* slot : Roster.names) {
    if (slot[0] != '\0') continue;
    const std::size_t length = ShiftJisCutLength(name, kMaxNameBytes);
    std::memcpy(slot, name.data(), length);
    slot[length] = '\0';  // the bytes behind it stay as they were
    SaveRoster();
    return kStatusOk;
  }
  return kStatusRosterFull;
}
