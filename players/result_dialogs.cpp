// Ranking the run just finished into the record book, and the "Finish", "Result" and "History"
// dialogs.
#include <cstdio>
#include <string>
#include <string_view>

#include "app/app_instance.h"
#include "app/menu.h"
#include "app/status.h"
#include "game/phases.h"
#include "players/byte_image.h"
#include "players/history_view.h"
#include "players/record_book.h"
#include "players/roster.h"
#include "resources/dialog_templates.h"

namespace {

// Room for any number these fields show and for a whole date field.
constexpr int kFieldTextSize = 32;

void SetNumber(plat::Window dialog, int id, const char* format, std::int32_t value) {
  char text[kFieldTextSize];
  std::snprintf(text, sizeof text, format, static_cast<int>(value));
  plat::SetControlText(dialog, id, text);
}

void SetDate(plat::Window dialog, int id, std::string_view date) {
  char text[kFieldTextSize];
  std::snprintf(text, sizeof text, "%.*s", static_cast<int>(date.size()), date.data());
  plat::SetControlText(dialog, id, text);
}

// Loads the selected player's book; a player without a file gets one with ten empty rows. A
// file that is there but cannot be read is left as it is (and never saved over): the book
// shows empty.
void LoadOrCreateRecordBook() {
  if (LoadRecordBook() == kStatusFileCannotOpen) SaveRecordBook(1);
}

std::intptr_t EndOnButton(plat::Window dialog, unsigned message, std::uintptr_t wParam) {
  if (message == plat::kWmCommand) {
    const int id = plat::CommandParamId(wParam);
    if (id == plat::kIdOk || id == plat::kIdCancel) plat::EndDialog(dialog, id);
  }
  return 0;
}

// The runs the open History window shows; null while none is open.
const HistoryRuns* ShownHistory = nullptr;

std::intptr_t HistoryDialogProc(plat::Window dialog, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (message == plat::kWmInitDialog) return 1;
  if (message == plat::kWmDrawItem && plat::CommandParamId(wParam) == kHistoryPicture && ShownHistory != nullptr) {
    const auto* item = reinterpret_cast<const plat::DrawItem*>(lParam);
    const plat::Size size{item->area.right - item->area.left, item->area.bottom - item->area.top};
    DrawHistory(item->context, plat::Point{item->area.left, item->area.top}, LayoutHistory(*ShownHistory, size),
                MenuFont);
    return 1;
  }
  return EndOnButton(dialog, message, wParam);
}

// The History window of the selected player over `owner`, until the user closes it. A history
// that cannot be read is reported, and the window shows no runs.
void ShowHistoryWindow(plat::Window owner) {
  HistoryRuns runs;
  const plat::FileResult read = LoadHistoryRuns(SelectedSlot(), runs);
  if (read != plat::FileResult::Done && read != plat::FileResult::Missing) ReportFileFault(owner);
  ShownHistory = &runs;
  plat::RunDialog(AppInstance, kDialogHistory, owner, HistoryDialogProc, 0);
  ShownHistory = nullptr;
}

}  // namespace

void RankRunResult() { RunResult.rank = RankRecord(RecordBook, RunResult.record); }

void TakeRunDate() { FormatRunDate(plat::GetLocalDate(), RunResult.date, sizeof RunResult.date); }

void InsertRunResult() {
  InsertRecord(RecordBook, RunResult.rank, RunResult.record, RunResult.misses, RunResult.date, sizeof RunResult.date);
}

void ShowRunResult(plat::Window dialog) {
  RankRunResult();
  SetNumber(dialog, kRunPlace, "%3d", RunResult.rank + 1);
  SetNumber(dialog, kRunRecord, "%8d", RunResult.record);
  SetNumber(dialog, kRunSpeed, "%5d", RunResult.speed);
  SetNumber(dialog, kRunMisses, "%5d", RunResult.misses);
  TakeRunDate();
  SetDate(dialog, kRunDate, FieldText(RunResult.date, sizeof RunResult.date));
}

void ShowTopTen(plat::Window dialog) {
  for (int row = 0; row < kRecordRows; ++row) {
    const RecordEntry& entry = RecordBook.rows[row];
    SetNumber(dialog, kRowRecordBase + row, "%5d", entry.record);
    SetNumber(dialog, kRowMissesBase + row, "%5d", entry.misses);
    SetDate(dialog, kRowDateBase + row, FieldText(entry.date, kDateFieldSize));
  }
}

std::intptr_t FinishDialogProc(plat::Window dialog, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (message != plat::kWmInitDialog) return EndOnButton(dialog, message, wParam);
  LoadOrCreateRecordBook();
  ShowRunResult(dialog);
  // Against the run before it and the best of the book before the run enters it.
  PastRuns past;
  if (const auto* previous = reinterpret_cast<const FinishedRun*>(lParam); previous != nullptr) {
    past.hasPrevious = previous->hasPrevious;
    past.previous = previous->previousRecord;
  }
  past.hasBest = RecordBook.rows[0].record != 0;
  past.best = RecordBook.rows[0].record;
  plat::SetControlText(dialog, kRunComparison, RunComparisonText(RunResult.record, past).c_str());
  InsertRunResult();
  ShowTopTen(dialog);
  SaveRecordBook(0);
  // One message at most: a failed creation fails the save after it alike.
  ReportFileFault(dialog);
  return 1;
}

std::intptr_t ResultDialogProc(plat::Window dialog, unsigned message, std::uintptr_t wParam, std::intptr_t /*lParam*/) {
  if (message == plat::kWmCommand && plat::CommandParamId(wParam) == kHistoryButton) {
    ShowHistoryWindow(dialog);
    return 1;
  }
  if (message != plat::kWmInitDialog) return EndOnButton(dialog, message, wParam);
  LoadOrCreateRecordBook();
  ShowTopTen(dialog);
  ReportFileFault(dialog);
  return 1;
}
