// The "Player Select" (136) and "Add Player" (137) dialogs, through which the player picks,
// adds and deletes players. Every change to the roster is saved at once.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Refills the combo box with the ten slots' names, empty slots included, so that an entry's
// index is its slot; leaves no entry selected.
void FillPlayerList(plat::Window dialog);

// The "Del" button: asks, then empties the selected entry's slot, makes that slot the selected
// one, saves the roster, empties the slot's record book and refills the list.
void DeletePlayer(plat::Window dialog);

// Run by plat::RunDialog: "Player Select" from the main window, "Add Player" from "Player
// Select". Both end with 1 (OK) or 2 (cancel).
std::intptr_t PlayerSelectDialogProc(plat::Window dialog, unsigned message, std::uintptr_t wParam,
                                     std::intptr_t lParam);
std::intptr_t AddPlayerDialogProc(plat::Window dialog, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
