// The game's side of the keyboard hook component.
#include "game/keyboard_hook.h"

#include "game/tick_clock.h"

void InstallKeyboardHook(plat::Window window) {
  plat::SetHandle(window);
  plat::SetHook();
  Flags.HookActive = 1;
}

void RemoveKeyboardHook() {
  if (Flags.HookActive == 0) return;
  plat::ResetHook();
  Flags.HookActive = 0;
}
