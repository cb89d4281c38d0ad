// `wordpack build`: a word file in the game's format from a UTF-8 list of words and readings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A source line that was left out, and why.
struct BuildProblem {
  int line;  // 1-based line number in the source
  std::string reason;
};

struct BuiltWordFile {
  std::string bytes;  // the word file: per word a display line and a key line, CP932, LF ends
  int pairs = 0;
  std::vector<BuildProblem> problems;
};

// Converts a source: one word per line, "display<TAB>reading", UTF-8, LF or CR LF line ends.
// Empty lines and lines beginning with "#" are skipped; a UTF-8 byte order mark at the start
// is ignored. A line is left out (and listed in `problems`) when it has no tab, an empty
// display or reading, a display that is not valid UTF-8, holds a control character, has a
// character without a code page 932 form or is over 50 bytes in code page 932, or a reading
// that cannot be spelled in keys or whose key line is over 50 bytes.
BuiltWordFile BuildWordFile(std::string_view source);

// Runs `wordpack build IN OUT`. `argv` holds the arguments after the subcommand (argc of them):
// IN, the source (a regular file of at most 16 MiB), and OUT, the word file to write. OUT is
// replaced only after it has been written whole, and only when it is a regular file or
// nothing. Each line left out is reported on stderr as "IN:LINE: reason".
// Returns 0 when every line was converted, 1 when any was left out (OUT is still written with
// the others), 2 for wrong arguments, a source that cannot be read or is too large, or an OUT
// that exists and is not a regular file or cannot be written.
int RunBuildCommand(int argc, char** argv);
