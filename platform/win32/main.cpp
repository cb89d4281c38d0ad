// The Windows entry point: reads the game's options, then hands the module and the show request
// to the game.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "app/app.h"
#include "app/options.h"
#include "platform/win32/win32_text.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  // The runtime splits the command line into __argv as a console program's main gets it.
  const ProgramOptions options = ApplyProgramOptions(__argc - 1, __argv + 1);
  if (options.outcome != ProgramOptions::kPlay) {
    const bool unknown = options.outcome == ProgramOptions::kUnknown;
    std::string text = unknown ? "brimet: unknown option \"" + std::string(options.unknown) + "\"\n\n" : "";
    text += kProgramUsage;
    MessageBoxW(nullptr, win32::Widen(text).c_str(), L"brimet", MB_OK | (unknown ? MB_ICONERROR : MB_ICONINFORMATION));
    return unknown ? 2 : 0;
  }
  return BrimetMain(reinterpret_cast<plat::Instance>(instance), showCommand);
}
