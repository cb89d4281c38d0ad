// The roster: up to ten player names and the selected slot, kept in the file "dat/apname.dat".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr int kPlayerSlots = 10;
constexpr int kNameSlotSize = 33;  // a name of 1 to 32 bytes and its zero byte
constexpr int kMaxNameBytes = 32;
constexpr int kNoPlayer = -1;  // SelectedPlayer after "Player Select" was confirmed empty

// The roster file: its fields in the order of RosterFile, without gaps, integers little-endian.
constexpr int kRosterHeaderSize = 14;  // "AllPlayerName" and its zero byte
constexpr int kRosterReservedOffset = 14;
constexpr int kRosterReservedSize = 16;
constexpr int kRosterNamesOffset = 30;      // kPlayerSlots slots of kNameSlotSize bytes
constexpr int kRosterSelectedOffset = 360;  // SelectedPlayer, 4 bytes
constexpr int kRosterFileSize = 364;
constexpr int RosterNameOffset(int slot) { return kRosterNamesOffset + kNameSlotSize * slot; }

// The roster image: the file's fields in memory. Zero at program start (ten empty slots,
// SelectedPlayer 0), loaded once at start-up, changed only by the player dialogs.
struct RosterFile {
  char header[kRosterHeaderSize];              // "AllPlayerName", written before every save
  std::uint8_t reserved[kRosterReservedSize];  // never set; saved as held
  char names[kPlayerSlots][kNameSlotSize];     // first byte zero: an empty slot
  std::int32_t SelectedPlayer;                 // 0 to 9, or -1; may name an empty slot
};
extern RosterFile Roster;

static_assert(offsetof(RosterFile, reserved) == kRosterReservedOffset);
static_assert(offsetof(RosterFile, names) == kRosterNamesOffset);
static_assert(offsetof(RosterFile, SelectedPlayer) == kRosterSelectedOffset);
static_assert(sizeof(RosterFile) == kRosterFileSize);

// True once start-up found the roster file there but could not read it (a named pipe, a folder,
// no permission, a read error): the game then goes on with the roster in memory and never saves
// over that file in this program run. False at program start.
extern bool RosterUnreadable;

// Roster and RosterUnreadable as at program start.
void ResetRoster();

// The file's path: "dat" and "apname.dat" joined by the platform's separator.
const char* RosterPath();

// The image as the file's 364 bytes, and back. Decoding takes every byte as it is.
void EncodeRoster(const RosterFile& roster, std::uint8_t* bytes);
void DecodeRoster(const std::uint8_t* bytes, RosterFile& roster);

// Reads up to 364 bytes of the file onto a clean image (what a short file lacks is zero); 1, or
// 256 when there is no file, or 257 when it is there but cannot be read (RosterUnreadable is
// then set and the fault noted in LastFileFault); the image is untouched unless 1. A
// SelectedPlayer outside 0 to 9 read from the file becomes -1: no player is selected.
int LoadRoster();

// Writes the header into the image and replaces the file by the image's 364 bytes, making the
// folder "dat" when it is missing; 1, or 256 when the file cannot be written (the fault noted
// in LastFileFault) or must not be (RosterUnreadable: nothing is noted, start-up told the user).
// The old file and the image are then as they were. Only well-formed fields are written: a
// name slot without a zero byte is cut to its first 32 bytes (never inside a two-byte
// character), a SelectedPlayer outside 0 to 9 is written as -1.
int SaveRoster();

// Start-up: loads the roster, and creates the file from the image only when there is none.
void LoadOrCreateRoster();

// The name in `slot`: its bytes up to the zero byte, or the whole 33-byte field when the slot
// holds none. Empty for an empty slot and for any index outside 0 to 9.
std::string_view PlayerName(int slot);

// The selected slot (0 to 9) when its name is not empty; -1 when no player is selected.
int SelectedSlot();

// The selected player's name, or empty when no player is selected. Painting and the start
// check ask this.
std::string_view SelectedPlayerName();

// Enters `name` into the lowest empty slot and saves the roster. The name is cut to its first
// 32 bytes, never inside a two-byte character. SelectedPlayer and the slot's record book stay
// as they are. 0 added, 512 empty name (nothing added), 513 the name begins with the blank
// 0x20 (a double-byte blank is a letter like any other), 516 no empty slot.
int AddPlayer(std::string_view name);
