// The game's command line.
#include "app/options.h"

#include <cstring>

#include "game/romaji.h"

const char kProgramUsage[] =
    "usage: brimet [--strict]\n"
    "  --strict  type the keys only as the word\n"
    "            file writes them: other spellings\n"
    "            (SI for SHI, TU for TSU, ...) miss\n";

ProgramOptions ApplyProgramOptions(int count, const char* const* arguments) {
  bool strict = false;
  for (int i = 0; i < count; ++i) {
    const char* argument = arguments[i];
    if (std::strcmp(argument, "--strict") == 0) {
      strict = true;
    } else if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
      return {ProgramOptions::kHelp, nullptr};
    } else {
      return {ProgramOptions::kUnknown, argument};
    }
  }
  Spelling = strict ? SpellingMode::kStrict : SpellingMode::kRomaji;
  return {ProgramOptions::kPlay, nullptr};
}
