// The Windows entry point: hands the module and the show request to the game.
#include <windows.h>

#include "app/app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  return BrimetMain(reinterpret_cast<plat::Instance>(instance), showCommand);
}
