// The player dialogs: picking, adding and deleting players.
#include "players/player_dialogs.h"

#include <cstring>
#include <string_view>

#include "app/app_instance.h"
#include "app/status.h"
#include "players/history.h"
#include "players/record_book.h"
#include "players/roster.h"
#include "resources/dialog_templates.h"

void FillPlayerList(plat::Window dialog) {
  plat::ComboClear(dialog, kPlayerCombo);
  for (int slot = 0; slot < kPlayerSlots; ++slot) {
    const std::string_view name = PlayerName(slot);
    char text[kNameSlotSize + 1];
    std::memcpy(text, name.data(), name.size());
    text[name.size()] = '\0';
    plat::ComboInsert(dialog, kPlayerCombo, slot, text);
  }
}

void DeletePlayer(plat::Window dialog) {
  const int slot = plat::ComboSelection(dialog, kPlayerCombo);
  if (slot < 0 || slot >= kPlayerSlots) return;
  if (plat::ShowMessageBox(dialog, kTextConfirmDeletePlayer, kConfirmCaption,
                           plat::kBoxYesNo | plat::kBoxIconQuestion) != plat::kIdYes)
    return;
  Roster.names[slot][0] = '\0';  // the other bytes of the slot stay
  // The deleted slot stays selected: it names the record book emptied below.
  Roster.SelectedPlayer = slot;
  SaveRoster();
  ReportFileFault(dialog);
  SaveRecordBook(1);
  ReportFileFault(dialog);
  RemoveHistory(slot);
  ReportFileFault(dialog);
  FillPlayerList(dialog);
}

std::intptr_t PlayerSelectDialogProc(plat::Window dialog, unsigned message, std::uintptr_t wParam,
                                     std::intptr_t /*lParam*/) {
  if (message == plat::kWmInitDialog) {
    FillPlayerList(dialog);
    const int selected = Roster.SelectedPlayer;
    plat::ComboSelect(dialog, kPlayerCombo, selected >= 0 && selected < kPlayerSlots ? selected : -1);
    return 1;
  }
  if (message != plat::kWmCommand) return 0;
  switch (plat::CommandParamId(wParam)) {
    case plat::kIdOk: {
      const int chosen = plat::ComboSelection(dialog, kPlayerCombo);
      Roster.SelectedPlayer = chosen >= 0 && chosen < kPlayerSlots ? chosen : kNoPlayer;
      SaveRoster();
      ReportFileFault(dialog);
      plat::EndDialog(dialog, 1);
      break;
    }
    case plat::kIdCancel: plat::EndDialog(dialog, 2); break;
    case kAddButton:
      plat::RunDialog(AppInstance, kDialogAddPlayer, dialog, AddPlayerDialogProc, 0);
      // Repainted, not refilled: a new name shows after "更新" or when the dialog opens again.
      plat::InvalidateWindow(dialog);
      break;
    case kDeleteButton: DeletePlayer(dialog); break;
    case kRefreshButton: FillPlayerList(dialog); break;
    default: break;
  }
  return 0;
}

std::intptr_t AddPlayerDialogProc(plat::Window dialog, unsigned message, std::uintptr_t wParam,
                                  std::intptr_t /*lParam*/) {
  if (message == plat::kWmInitDialog) return 1;
  if (message != plat::kWmCommand) return 0;
  switch (plat::CommandParamId(wParam)) {
    case plat::kIdOk: {
      // One byte more than a name holds, so that AddPlayer sees whether the 32-byte cut would
      // fall inside a two-byte character.
      char name[kMaxNameBytes + 2];
      const int length = plat::GetControlText(dialog, kNameEdit, name, sizeof name);
      const std::size_t read = length > 0 ? static_cast<std::size_t>(length) : 0;
      const int status = AddPlayer(std::string_view(name, read < sizeof name ? read : sizeof name - 1));
      if (status == kStatusOk || status == kStatusNameEmpty) {
        ReportFileFault(dialog);  // the name was added, but perhaps not stored
        plat::EndDialog(dialog, 1);
      } else {
        ReportError(dialog, status);  // the dialog stays open for another try
      }
      break;
    }
    case plat::kIdCancel: plat::EndDialog(dialog, 2); break;
    default: break;
  }
  return 0;
}
