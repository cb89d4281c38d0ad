// The game's side of the keyboard hook component: while a run is in progress every key press
// on the desktop reaches the hidden main window as WM_KEYDOWN (platform.h, SetHandle/SetHook/
// ResetHook). HookActive (game/tick_clock.h) says whether it is installed.
#pragma once

#include "platform/platform.h"

// Hands `window` the keys of the desktop and installs the hook; sets HookActive.
void InstallKeyboardHook(plat::Window window);

// Removes the hook if HookActive is set, then clears HookActive; otherwise does nothing, so
// the end of a run and the teardown may both call it.
void RemoveKeyboardHook();
