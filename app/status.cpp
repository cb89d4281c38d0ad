// The message texts of the statuses and of the player dialogs, byte for byte in code page 932,
// and ReportError.
#include "app/status.h"

#include "players/byte_image.h"

// A literal is split where a hex escape would otherwise swallow the next letter.
const char kErrorCaption[] = "Error";
// clang-format off
const char kConfirmCaption[] = "\x8Am\x94" "F";  // 確認
// brimet はこのフォルダですでに起動しています
const char kTextAlreadyRunning[] =
    "brimet \x82\xCD\x82\xB1\x82\xCC\x83t\x83H\x83\x8B\x83_\x82\xC5\x82\xB7\x82\xC5\x82\xC9\x8BN\x93\xAE\x82\xB5"
    "\x82\xC4\x82\xA2\x82\xDC\x82\xB7";
// 選択されているプレイヤーを削除してよいですか？
const char kTextConfirmDeletePlayer[] =
    "\x91I\x91\xF0\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xE9\x83v\x83\x8C\x83" "C\x83\x84\x81[\x82\xF0\x8D\xED"
    "\x8F\x9C\x82\xB5\x82\xC4\x82\xE6\x82\xA2\x82\xC5\x82\xB7\x82\xA9\x81H";

namespace {

// ファイルが見つかりません
constexpr const char kTextFileCannotOpen[] =
    "\x83t\x83@\x83" "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1";
// 空白系文字で始まるPlayerNameは作成できません
constexpr const char kTextNameStartsBlank[] =
    "\x8B\xF3\x94\x92\x8Cn\x95\xB6\x8E\x9A\x82\xC5\x8En\x82\xDC\x82\xE9PlayerName\x82\xCD\x8D\xEC\x90\xAC"
    "\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1";
// Player Name は32バイト以内で入力してください
constexpr const char kTextNameTooLong[] =
    "Player Name \x82\xCD" "32\x83o\x83" "C\x83g\x88\xC8\x93\xE0\x82\xC5\x93\xFC\x97\xCD\x82\xB5\x82\xC4"
    "\x82\xAD\x82\xBE\x82\xB3\x82\xA2";
// 登録可能な領域がありません 既存のプレイヤーを削除してください\n\n
// Player Select ダイアログの[Del]ボタンで削除できます
constexpr const char kTextRosterFull[] =
    "\x93o\x98^\x89\xC2\x94\x5C\x82\xC8\x97\xCC\x88\xE6\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1 "
    "\x8A\xF9\x91\xB6\x82\xCC\x83v\x83\x8C\x83" "C\x83\x84\x81[\x82\xF0\x8D\xED\x8F\x9C\x82\xB5\x82\xC4"
    "\x82\xAD\x82\xBE\x82\xB3\x82\xA2\n\nPlayer Select \x83_\x83" "C\x83" "A\x83\x8D\x83O\x82\xCC[Del]\x83{\x83^"
    "\x83\x93\x82\xC5\x8D\xED\x8F\x9C\x82\xC5\x82\xAB\x82\xDC\x82\xB7";
// TopWindow・BottomWindow を割り当ててください
constexpr const char kTextWindowsNotCaptured[] =
    "TopWindow\x81" "EBottomWindow \x82\xF0\x8A\x84\x82\xE8\x93\x96\x82\xC4\x82\xC4\x82\xAD\x82\xBE\x82\xB3"
    "\x82\xA2";
// wordフォルダ内にタイプデータファイルがありません
constexpr const char kTextNoWordFiles[] =
    "word\x83t\x83H\x83\x8B\x83_\x93\xE0\x82\xC9\x83^\x83" "C\x83v\x83" "f\x81[\x83^\x83t\x83@\x83" "C\x83"
    "\x8B\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1";
// プレイヤーを選択してください。
constexpr const char kTextNoPlayerSelected[] =
    "\x83v\x83\x8C\x83" "C\x83\x84\x81[\x82\xF0\x91I\x91\xF0\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82"
    "\xA2\x81" "B";
// 原因不明のエラーが発生しました
constexpr const char kTextUnknown[] =
    "\x8C\xB4\x88\xF6\x95s\x96\xBE\x82\xCC\x83G\x83\x89\x81[\x82\xAA\x94\xAD\x90\xB6\x82\xB5\x82\xDC\x82"
    "\xB5\x82\xBD";

// The stored-file faults: the file's name, then one of these around the reason.
//  を読み込めません（ ... ）\n\nこのファイルには保存しません
constexpr const char kTextCannotRead[] = " \x82\xF0\x93\xC7\x82\xDD\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x81i";
constexpr const char kTextWillNotSave[] =
    "\x81j\n\n\x82\xB1\x82\xCC\x83t\x83@\x83" "C\x83\x8B\x82\xC9\x82\xCD\x95\xDB\x91\xB6\x82\xB5\x82\xDC\x82\xB9\x82\xF1";
//  に保存できませんでした（ ... ）
constexpr const char kTextCannotSave[] =
    " \x82\xC9\x95\xDB\x91\xB6\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81i";
constexpr const char kTextCloseReason[] = "\x81j";  // ）
// 通常のファイルではありません
constexpr const char kReasonNotAFile[] =
    "\x92\xCA\x8F\xED\x82\xCC\x83t\x83@\x83" "C\x83\x8B\x82\xC5\x82\xCD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1";
// アクセスが拒否されました
constexpr const char kReasonReadDenied[] =
    "\x83" "A\x83N\x83Z\x83X\x82\xAA\x8B\x91\x94\xDB\x82\xB3\x82\xEA\x82\xDC\x82\xB5\x82\xBD";
// 書き込みが許可されていません
constexpr const char kReasonWriteDenied[] =
    "\x8F\x91\x82\xAB\x8D\x9E\x82\xDD\x82\xAA\x8B\x96\x89\xC2\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1";
// ディスクの空き容量が足りません
constexpr const char kReasonNoSpace[] =
    "\x83" "f\x83" "B\x83X\x83N\x82\xCC\x8B\xF3\x82\xAB\x97" "e\x97\xCA\x82\xAA\x91\xAB\x82\xE8\x82\xDC\x82\xB9\x82\xF1";
// clang-format on
// 読み取りエラーが発生しました
constexpr const char kReasonReadError[] =
    "\x93\xC7\x82\xDD\x8E\xE6\x82\xE8\x83G\x83\x89\x81[\x82\xAA\x94\xAD\x90\xB6\x82\xB5\x82\xDC\x82\xB5\x82\xBD";
// 書き込みエラーが発生しました
constexpr const char kReasonWriteError[] =
    "\x8F\x91\x82\xAB\x8D\x9E\x82\xDD\x83G\x83\x89\x81[\x82\xAA\x94\xAD\x90\xB6\x82\xB5\x82\xDC\x82\xB5\x82\xBD";
// フォルダ <folder> を作成できません
constexpr const char kReasonFolderBefore[] = "\x83t\x83H\x83\x8B\x83_ ";
constexpr const char kReasonFolderAfter[] = " \x82\xF0\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1";

std::string FileFaultReason(const FileFault& fault) {
  if (fault.saving && fault.noFolder) {
    const std::string path = fault.path;
    return kReasonFolderBefore + path.substr(0, path.rfind(plat::kPathSeparator)) + kReasonFolderAfter;
  }
  switch (fault.result) {
    case plat::FileResult::NotAFile: return kReasonNotAFile;
    case plat::FileResult::Denied: return fault.saving ? kReasonWriteDenied : kReasonReadDenied;
    case plat::FileResult::NoSpace: return kReasonNoSpace;
    default: return fault.saving ? kReasonWriteError : kReasonReadError;
  }
}

}  // namespace

const char* StatusMessage(std::int32_t status) {
  switch (status) {
    case kStatusOk:
    case kStatusFileOk:
    case kStatusNameEmpty:
    case kStatusRunActive:
    case kStatusNotOnTimeAttack: return nullptr;
    case kStatusFileCannotOpen: return kTextFileCannotOpen;
    case kStatusNameStartsBlank: return kTextNameStartsBlank;
    case kStatusNameTooLong: return kTextNameTooLong;
    case kStatusRosterFull: return kTextRosterFull;
    case kStatusWindowsNotCaptured: return kTextWindowsNotCaptured;
    case kStatusNoWordFiles: return kTextNoWordFiles;
    case kStatusNoPlayerSelected: return kTextNoPlayerSelected;
    default: return kTextUnknown;
  }
}

void ReportError(plat::Window window, std::int32_t status) {
  const char* text = StatusMessage(status);
  if (text == nullptr) return;
  plat::ShowMessageBox(window, text, kErrorCaption, plat::kBoxOk);
}

std::string FileFaultMessage(const FileFault& fault) {
  const std::string file = fault.path;
  if (fault.saving) return file + kTextCannotSave + FileFaultReason(fault) + kTextCloseReason;
  return file + kTextCannotRead + FileFaultReason(fault) + kTextWillNotSave;
}

void ReportFileFault(plat::Window window) {
  if (!LastFileFault.pending) return;
  LastFileFault.pending = false;
  plat::ShowMessageBox(window, FileFaultMessage(LastFileFault).c_str(), kErrorCaption, plat::kBoxOk);
}
