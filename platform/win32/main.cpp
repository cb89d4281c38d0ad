// The Windows entry point: reads the game's options, then hands the module and the show request
// to the game.
#include <direct.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "app/app.h"
#include "app/options.h"
#include "platform/win32/win32_text.h"
#include "words/word_library.h"

namespace {

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// --data-dir DIR: the game plays in DIR as in its own folder; without a "word" there, the words
// come from the program's own folder (the default words of the zip).
bool EnterDataFolder(const char* folder) {
  char program[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
  if (_chdir(folder) != 0) return false;
  if (!IsFolder("word") && length > 0 && length < MAX_PATH) {
    const std::string path(program, length);
    WordFolder = path.substr(0, path.find_last_of("\\/") + 1) + "word";
  }
  return true;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  // The runtime splits the command line into __argv as a console program's main gets it.
  const ProgramOptions options = ApplyProgramOptions(__argc - 1, __argv + 1);
  std::string refusal = ProgramOptionsRefusal(options);
  if (options.outcome == ProgramOptions::kPlay && options.dataFolder != nullptr &&
      !EnterDataFolder(options.dataFolder)) {
    refusal = "brimet: --data-dir " + std::string(options.dataFolder) + ": there is no such folder\n";
  }
  if (options.outcome == ProgramOptions::kHelp || options.outcome == ProgramOptions::kVersion || !refusal.empty()) {
    const bool refused = !refusal.empty();
    const std::string text = options.outcome == ProgramOptions::kVersion ? kProgramVersion
                             : refused                                   ? refusal + "\n" + kProgramUsage
                                                                         : kProgramUsage;
    MessageBoxW(nullptr, win32::Widen(text).c_str(), L"brimet", MB_OK | (refused ? MB_ICONERROR : MB_ICONINFORMATION));
    return refused ? 2 : 0;
  }
  return BrimetMain(reinterpret_cast<plat::Instance>(instance), showCommand);
}
