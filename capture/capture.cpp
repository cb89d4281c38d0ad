// Window capture: the release of a capture drag, the title saved at capture, and its return.
#include "capture/capture.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/status.h"
#include "capture/title_journal.h"
#include "game/tick_clock.h"

CaptureState Capture{};

// A literal is split where a hex escape would otherwise swallow the next letter.

// ハンドルの取得に失敗しました
const char kCaptureNoWindowText[] =
    "\x83n\x83\x93\x83h\x83\x8B\x82\xCC\x8E\xE6\x93\xBE\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC\x82\xB5\x82\xBD";

// タイトルバーのテキストが取得できませんでした\n
// 指定したウィンドウにタイトルバーがない場合は取得できません\n
// タイトルバーの上でマウスボタンを離してください
// clang-format off
const char kCaptureNoTitleText[] =
    "\x83^\x83" "C\x83g\x83\x8B\x83o\x81[\x82\xCC\x83" "e\x83L\x83X\x83g\x82\xAA\x8E\xE6\x93\xBE\x82\xC5\x82\xAB"
    "\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\n"
    "\x8Ew\x92\xE8\x82\xB5\x82\xBD\x83" "E\x83" "B\x83\x93\x83h\x83" "E\x82\xC9\x83^\x83" "C\x83g\x83\x8B\x83o"
    "\x81[\x82\xAA\x82\xC8\x82\xA2\x8F\xEA\x8D\x87\x82\xCD\x8E\xE6\x93\xBE\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\n"
    "\x83^\x83" "C\x83g\x83\x8B\x83o\x81[\x82\xCC\x8F\xE3\x82\xC5\x83}\x83" "E\x83X\x83{\x83^\x83\x93\x82\xF0\x97"
    "\xA3\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2";

// [ %s ]\n\nこのウィンドウを TopWindow に設定します
const char kCaptureConfirmTop[] =
    "[ %s ]\n\n\x82\xB1\x82\xCC\x83" "E\x83" "B\x83\x93\x83h\x83" "E\x82\xF0 TopWindow \x82\xC9\x90\xDD\x92\xE8"
    "\x82\xB5\x82\xDC\x82\xB7";

// [ %s ]\n\nこのウィンドウを BottomWindow に設定します
const char kCaptureConfirmBottom[] =
    "[ %s ]\n\n\x82\xB1\x82\xCC\x83" "E\x83" "B\x83\x93\x83h\x83" "E\x82\xF0 BottomWindow \x82\xC9\x90\xDD\x92\xE8"
    "\x82\xB5\x82\xDC\x82\xB7";
// clang-format on

void OnLButtonUp(plat::Window window, int x, int y, unsigned) {
  plat::SetCursor(plat::Cursor::Arrow);
  const plat::Point client{x, y};
  // Inside means anywhere on the main window, its frame included: it can never be a target.
  const bool inside = plat::GetWindowRect(window).Contains(plat::ClientToScreen(window, client));
  // Enter can start a run while an icon is still held. A window captured then would save the
  // game's own title as its title and get that back at the end instead of its own, so a drag
  // that ends during a run captures nothing.
  const bool capturing = !inside && Flags.GameActive == 0;
  if (Capture.draggingTop != 0 && capturing) {
    CaptureWindowAt(window, CaptureRole::Top, client);
  } else if (Capture.draggingBottom != 0 && capturing) {
    CaptureWindowAt(window, CaptureRole::Bottom, client);
  }
  // The drag flags are cleared only after any box of the capture has been closed.
  Capture.draggingTop = 0;
  Capture.draggingBottom = 0;
  plat::ReleasePointer();
  plat::InvalidateWindow(window);
}

void CaptureWindowAt(plat::Window window, CaptureRole role, plat::Point client) {
  const bool top = role == CaptureRole::Top;
  plat::Window& handle = top ? Capture.topWindow : Capture.bottomWindow;
  char* title = top ? Capture.topTitle : Capture.bottomTitle;

  // The handle is replaced at once, whatever is found there.
  handle = plat::WindowFromPoint(plat::ClientToScreen(window, client));
  if (handle == nullptr) {
    plat::ShowMessageBox(window, kCaptureNoWindowText, kErrorCaption, plat::kBoxOk);
    return;
  }
  if (plat::ReadWindowTitle(handle, title, kCapturedTitleSize) == 0) {
    title[0] = '\0';  // a failed read leaves the empty text, whatever the desktop wrote
    plat::ShowMessageBox(window, kCaptureNoTitleText, kErrorCaption, plat::kBoxOk);
    return;
  }
  title[kCapturedTitleSize - 1] = '\0';

  char confirmation[256];
  std::snprintf(confirmation, sizeof confirmation, top ? kCaptureConfirmTop : kCaptureConfirmBottom, title);
  plat::ShowMessageBox(window, confirmation, kConfirmCaption, plat::kBoxOk);
  (top ? Capture.topTitleSaved : Capture.bottomTitleSaved) = 1;
}

const char* TitleJournalPath() {
  static const char path[] = {'d', 'a', 't', plat::kPathSeparator, 't', 'i', 't', 'l', 'e', 's', '.', 'j',
                              'n', 'l', '\0'};
  return path;
}

namespace {

// Removes the journal; whatever else holds its name is left alone.
void ForgetJournal() {
  if (plat::KindOfPath(TitleJournalPath()) == plat::EntryKind::File) std::remove(TitleJournalPath());
}

// The journal's bytes, at most kJournalMostBytes and one more; false when there is no journal
// that can be read (only a regular file is opened).
bool ReadJournal(std::string& bytes) {
  std::FILE* file = nullptr;
  if (plat::OpenFileToRead(TitleJournalPath(), &file) != plat::FileResult::Done) return false;
  bytes.clear();
  char buffer[65536];
  std::size_t got = 0;
  while (bytes.size() <= kJournalMostBytes && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.append(buffer, got);
  }
  std::fclose(file);
  return true;
}

// The entry that gives `window` `title` back, as RestoreCapturedTitles writes it.
void NoteEntry(std::vector<JournalEntry>& entries, CaptureRole role, plat::Window window, const char* title) {
  const std::uint64_t identity = plat::WindowIdentity(window);
  if (identity == 0) return;  // no window, or one the desktop cannot name again
  JournalEntry entry;
  entry.role = role == CaptureRole::Top ? 0 : 1;
  entry.window = identity;
  entry.title = title;
  entry.image = plat::TitleRestoreImage(window, title);
  entries.push_back(std::move(entry));
}

}  // namespace

void RestoreCapturedTitles() {
  if (Capture.topTitleSaved != 0) plat::WriteWindowTitle(Capture.topWindow, Capture.topTitle);
  if (Capture.bottomTitleSaved != 0) plat::WriteWindowTitle(Capture.bottomWindow, Capture.bottomTitle);
  ForgetJournal();
}

void JournalCapturedTitles() {
  std::vector<JournalEntry> entries;
  if (Capture.topTitleSaved != 0) NoteEntry(entries, CaptureRole::Top, Capture.topWindow, Capture.topTitle);
  if (Capture.bottomTitleSaved != 0) NoteEntry(entries, CaptureRole::Bottom, Capture.bottomWindow, Capture.bottomTitle);
  if (entries.empty()) {
    ForgetJournal();
    return;
  }
  // A journal that cannot be written leaves the run unguarded against a crash, nothing more.
  const std::string bytes = EncodeTitleJournal(entries);
  plat::MakeFolder("dat");
  plat::StoreFile(TitleJournalPath(), bytes.data(), bytes.size());
}

void GiveBackJournaledTitles() {
  std::string bytes;
  if (!ReadJournal(bytes)) return;
  std::vector<JournalEntry> entries;
  DecodeTitleJournal(bytes, entries);
  // Every window is judged before any title is written: one window journaled for both roles
  // shows a title of its own again once the first is given back.
  std::vector<std::pair<plat::Window, const JournalEntry*>> due;
  for (const JournalEntry& entry : entries) {
    const plat::Window window = plat::WindowFromIdentity(entry.window);
    char shown[kCapturedTitleSize * 4];
    if (window == nullptr || plat::ReadWindowTitle(window, shown, sizeof shown) == 0 || !IsRunTitle(shown)) continue;
    due.emplace_back(window, &entry);
  }
  for (const auto& [window, entry] : due) {
    if (entry->image.empty() || !plat::WriteTitleImage(window, entry->image)) {
      plat::WriteWindowTitle(window, entry->title.c_str());
    }
  }
  ForgetJournal();
}

void ResetCapture() { Capture = CaptureState{}; }
