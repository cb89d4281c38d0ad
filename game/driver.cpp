// The game driver: start check, start of a run, the run's timer tick and the window's keys.
#include "game/driver.h"

#include "app/app_instance.h"
#include "app/menu.h"
#include "app/status.h"
#include "capture/capture.h"
#include "game/keyboard_hook.h"
#include "game/phases.h"
#include "game/tick_clock.h"
#include "game/typing_target.h"
#include "players/history.h"
#include "players/history_view.h"
#include "players/record_book.h"
#include "players/roster.h"
#include "resources/dialog_templates.h"
#include "words/word_fingerprint.h"
#include "words/word_library.h"

namespace {

constexpr int kMaxIndent = 31;

// The history entry of the run just finished: RunResult, the run's key counts, the spelling mode,
// the word table's fingerprint and the local time now.
HistoryEntry FinishedRunEntry() {
  HistoryEntry entry{};
  entry.when = plat::GetLocalTime();
  entry.record = RunResult.record;
  entry.speed = RunResult.speed;
  entry.misses = RunResult.misses;
  entry.spelling = Spelling;
  entry.words = WordTableFingerprint();
  entry.keys = KeyCounts;
  return entry;
}

// The end of a run, in the tick that saw RunOver. GameActive stays set while "Finish" is open,
// so that no run can start from it.
void EndRun(plat::Window window) {
  RestoreCapturedTitles();
  if (Flags.GameActive != 0) plat::StopTimer(window, kRunTimerId);
  RemoveKeyboardHook();
  plat::ShowWindow(window, true);
  FinishedRun finished;
  finished.hasPrevious = LastHistoryRecord(SelectedSlot(), finished.previousRecord);
  AppendHistory(SelectedSlot(), FinishedRunEntry());
  ReportFileFault(window);
  plat::RunDialog(AppInstance, kDialogFinish, window, FinishDialogProc, reinterpret_cast<std::intptr_t>(&finished));
  plat::InvalidateWindow(window);
  Flags.GameActive = 0;
  Flags.GameFinished = 0;
  Flags.TitleRedraw = 1;
}

// A practice run draws more of the words holding the player's weakest keys over their history.
void ChoosePracticeKeys() {
  Practice.keys[0] = '\0';
  if (!Practice.enabled) return;
  RunKeyCounts total{};
  ReadHistory(SelectedSlot(), [&](const HistoryEntry& entry) { AddKeyCounts(total, entry.keys); });
  ChooseWeakKeys(total, Practice.keys);
}

}  // namespace

std::int32_t CheckStart() {
  Menu.HoverItem = HitTestMenu();
  if (Flags.GameActive != 0) return kStatusRunActive;
  if (Menu.HoverItem != kHoverTimeAttack) return kStatusNotOnTimeAttack;
  // A table without a single word that can be typed would never end a run.
  if (Words.WordFileCount == 0 || !HasPlayablePair()) return kStatusNoWordFiles;
  if (SelectedSlot() < 0) return kStatusNoPlayerSelected;
  if (Capture.topWindow == nullptr || Capture.bottomWindow == nullptr) return kStatusWindowsNotCaptured;
  return kStatusOk;
}

void StartRun(plat::Window window) {
  JournalCapturedTitles();  // before the run writes its first title
  InstallKeyboardHook(window);
  plat::ShowWindow(window, false);
  ResetRunState();
  ChoosePracticeKeys();
  // The pause since the previous run must not enter the first rate of this one.
  RestartTickClock();
  Flags.GameActive = 1;
  plat::StartTimer(window, kRunTimerId, kRunTimerPeriodMs);
}

void TryStartRun(plat::Window window) {
  const std::int32_t status = CheckStart();
  if (status == kStatusOk) {
    StartRun(window);
  } else {
    ReportError(window, status);
  }
}

void OnTimer(plat::Window window, unsigned timerId) {
  MeasureTickRate();
  BuildTitleIndents();
  if (timerId != kRunTimerId) return;
  // CheckStart admits a run only with the pointer on "T i m e A t t a c k", and the hidden
  // window sees no pointer moves, so every tick of a run steps the machine.
  if (Menu.HoverItem == kHoverTimeAttack) AdvancePhase();
  if (Flags.GameFinished == 0) return;
  EndRun(window);
}

void OnKeyDown(plat::Window window, int code, bool, int, unsigned keyFlags) {
  switch (code) {
    case plat::kVkReturn:
      Menu.LastPointer = kTimeAttackAt;
      TryStartRun(window);
      return;
    case plat::kVkEscape: plat::SendToWindow(window, plat::kWmClose, 0, 0); return;
    case plat::kVkLeft:
      if (Indent.bottomCount > 0) --Indent.bottomCount;
      return;
    case plat::kVkUp:
      if (Indent.topCount < kMaxIndent) ++Indent.topCount;
      Flags.TitleRedraw = 1;
      return;
    case plat::kVkRight:
      if (Indent.bottomCount < kMaxIndent) ++Indent.bottomCount;
      return;
    case plat::kVkDown:
      if (Indent.topCount > 0) --Indent.topCount;
      Flags.TitleRedraw = 1;
      return;
    default:
      // An automatic repeat of a held key; keyFlags are lParam's high 16 bits.
      if ((keyFlags & (plat::kKeyRepeatBit >> 16)) != 0) return;
      if (Flags.GameActive != 0) QueuePendingKey(code);
      return;
  }
}
