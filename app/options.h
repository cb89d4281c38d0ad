// The game's command line, the same on every desktop: `--strict` takes each word's keys only as
// its word file writes them; `--practice` draws more of the words that hold the player's most
// missed keys; `--data-dir DIR` names the folder to play in; `--help`, `--version`.
#pragma once

#include <string>

struct ProgramOptions {
  enum Outcome {
    kPlay,           // every argument is an option of the game; the program's SpellingMode is set
    kHelp,           // --help or -h: the caller shows kProgramUsage and ends
    kVersion,        // --version: the caller shows kProgramVersion and ends
    kUnknown,        // `unknown` is no option of the game; nothing is set
    kMissingFolder,  // --data-dir without a folder after it; nothing is set
  } outcome;
  const char* unknown;     // kUnknown: the first argument that is no option; null otherwise
  const char* dataFolder;  // kPlay: the DIR of --data-dir (the last one given); null without
};

// Reads the `count` arguments after the program's name, in order, and on kPlay sets `Spelling`
// (kStrict with --strict, kRomaji without) and `Practice` (enabled with --practice). The first --help or --version wins
// over what follows it; an unknown argument or a missing folder before it is refused first.
ProgramOptions ApplyProgramOptions(int count, const char* const* arguments);

// Why a command line of outcome kUnknown or kMissingFolder is refused, one line of ASCII (the
// unknown argument as given) ending in a line feed; "" for the other outcomes.
std::string ProgramOptionsRefusal(const ProgramOptions& options);

// What the game takes on its command line, for a terminal or a message box: short lines of ASCII.
extern const char kProgramUsage[];
// "brimet <version>" and a line feed: the version of the whole build.
extern const char kProgramVersion[];
