// Status codes of the game's operations and ReportError, the one place that turns a status into
// an error message box.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

struct FileFault;

// 0 is success. File operations return 1 or 256; the rest are grouped by hundreds in hex:
// 0x2xx player names, 0x4xx start of a run, 0x5xx word folder.
enum StatusCode : std::int32_t {
  kStatusOk = 0,
  kStatusFileOk = 1,                 // a file read or write succeeded
  kStatusFileCannotOpen = 256,       // a file cannot be opened (or, for a save, replaced)
  kStatusFileUnreadable = 257,       // a stored file is there but cannot be read: it is left alone
  kStatusNameEmpty = 512,            // the player name entered is empty
  kStatusNameStartsBlank = 513,      // the player name begins with the blank 0x20
  kStatusNameTooLong = 515,          // the player name is longer than 32 bytes
  kStatusRosterFull = 516,           // every roster slot is taken
  kStatusRunActive = 1024,           // a run is already active
  kStatusNotOnTimeAttack = 1025,     // the pointer is not on "T i m e A t t a c k"
  kStatusWindowsNotCaptured = 1026,  // the TopWindow or the BottomWindow has not been captured
  kStatusNoWordFiles = 1283,         // the folder "word" yielded no word files
  kStatusNoPlayerSelected = 4306,    // no player is selected
};

// The caption of every error box ("Error") and of the game's confirmations ("確認").
extern const char kErrorCaption[];
extern const char kConfirmCaption[];

// Why a second copy of the game started in the same folder ends at once
// ("brimet はこのフォルダですでに起動しています").
extern const char kTextAlreadyRunning[];

// The question before a player is deleted ("選択されているプレイヤーを削除してよいですか？").
extern const char kTextConfirmDeletePlayer[];

// The text ReportError shows for `status` (code page 932), or null when it shows nothing
// (0, 1, 512, 1024, 1025). Any status outside the table gets the text for an unknown cause.
const char* StatusMessage(std::int32_t status);

// Shows the status's text in a message box with caption "Error", one OK button and no icon,
// owned by `window`, and returns when it is closed; shows nothing for the silent statuses.
void ReportError(plat::Window window, std::int32_t status);

// The message of a stored file that could not be read or saved (code page 932), naming the file
// and the reason:
//   "<file> を読み込めません（<reason>）\n\nこのファイルには保存しません"
//   "<file> に保存できませんでした（<reason>）"
std::string FileFaultMessage(const FileFault& fault);

// Shows LastFileFault, when one is pending, in a message box with caption "Error", one OK button
// and no icon, owned by `window`, and clears it. The game calls it after every load and save of
// a stored file that the user should hear about.
void ReportFileFault(plat::Window window);
