// The game's command line, the same on every desktop: `--strict` takes each word's keys only as
// its word file writes them.
#pragma once

struct ProgramOptions {
  enum Outcome {
    kPlay,     // every argument is an option of the game; the program's SpellingMode is set
    kHelp,     // --help or -h: the caller shows kProgramUsage and ends
    kUnknown,  // `unknown` is no option of the game; nothing is set
  } outcome;
  const char* unknown;  // kUnknown: the first argument that is no option; null otherwise
};

// Reads the `count` arguments after the program's name, in order, and on kPlay sets `Spelling`:
// kStrict with --strict, kRomaji without.
ProgramOptions ApplyProgramOptions(int count, const char* const* arguments);

// What the game takes on its command line, for a terminal or a message box: short lines of ASCII.
extern const char kProgramUsage[];
