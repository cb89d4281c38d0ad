// The game's command line.
#include "app/options.h"

#include <cstring>

#include "game/romaji.h"
#include "game/typing_target.h"

#ifndef BRIMET_VERSION
#define BRIMET_VERSION "unknown"
#endif

const char kProgramUsage[] =
    "usage: brimet [--strict] [--practice] [--data-dir DIR]\n"
    "       brimet --help | --version\n"
    "  --strict  type the keys only as the word\n"
    "            file writes them: other spellings\n"
    "            (SI for SHI, TU for TSU, ...) miss\n"
    "  --practice  draw more of the words that\n"
    "            hold the keys you miss most\n"
    "  --data-dir DIR  play in the folder DIR:\n"
    "            players and records in DIR/dat,\n"
    "            words from DIR/word, else the\n"
    "            default words\n";

const char kProgramVersion[] = "brimet " BRIMET_VERSION "\n";

ProgramOptions ApplyProgramOptions(int count, const char* const* arguments) {
  constexpr char kDataDir[] = "--data-dir";
  constexpr std::size_t kDataDirLength = sizeof kDataDir - 1;
  bool strict = false;
  bool practice = false;
  const char* dataFolder = nullptr;
  for (int i = 0; i < count; ++i) {
    const char* argument = arguments[i];
    if (std::strcmp(argument, "--strict") == 0) {
      strict = true;
    } else if (std::strcmp(argument, "--practice") == 0) {
      practice = true;
    } else if (std::strcmp(argument, kDataDir) == 0) {
      if (i + 1 >= count || arguments[i + 1][0] == '\0') return {ProgramOptions::kMissingFolder, nullptr, nullptr};
      dataFolder = arguments[++i];
    } else if (std::strncmp(argument, kDataDir, kDataDirLength) == 0 && argument[kDataDirLength] == '=') {
      if (argument[kDataDirLength + 1] == '\0') return {ProgramOptions::kMissingFolder, nullptr, nullptr};
      dataFolder = argument + kDataDirLength + 1;
    } else if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
      return {ProgramOptions::kHelp, nullptr, nullptr};
    } else if (std::strcmp(argument, "--version") == 0) {
      return {ProgramOptions::kVersion, nullptr, nullptr};
    } else {
      return {ProgramOptions::kUnknown, argument, nullptr};
    }
  }
  Spelling = strict ? SpellingMode::kStrict : SpellingMode::kRomaji;
  Practice = PracticeState{practice, {}};
  return {ProgramOptions::kPlay, nullptr, dataFolder};
}

std::string ProgramOptionsRefusal(const ProgramOptions& options) {
  switch (options.outcome) {
    case ProgramOptions::kUnknown: return std::string("brimet: unknown option \"") + options.unknown + "\"\n";
    case ProgramOptions::kMissingFolder: return "brimet: --data-dir needs a folder: --data-dir DIR\n";
    default: return "";
  }
}
