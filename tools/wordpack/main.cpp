// wordpack: tools for people who write word files. Usage: wordpack COMMAND ARGS...
#include <cstdio>
#include <cstring>

#include "build_command.h"
#include "commands.h"
#include "tools/common/tool_files.h"

namespace {

// One row of the command table: PrintUsage prints its name, arguments and purpose, and main runs
// `run` when the first argument equals `name` exactly (case matters).
struct Subcommand {
  const char* name;
  const char* arguments;
  const char* purpose;
  int (*run)(int argc, char** argv);  // gets the arguments after the name; returns the exit status
};

// clang-format off
const Subcommand kSubcommands[] = {
    {"dump", "DIR", "print DIR as the game loads it (JSON: file names and lines in hex)", RunDumpCommand},
    {"draw", "DIR --seed S --count N", "make N word draws as a run does after seeding with S (JSON lines)",
     RunDrawCommand},
    {"check", "DIR", "list what in DIR will not play as written (exit 1 when anything)", RunCheckCommand},
    {"build", "IN OUT", "write the word file OUT from IN's UTF-8 lines \"display<TAB>reading\" (exit 1 when a line was left out)",
     RunBuildCommand},
};
// clang-format on

void PrintUsage(std::FILE* out) {
  std::fprintf(out, "usage: wordpack COMMAND ARGS...\n\ncommands:\n");
  for (const Subcommand& command : kSubcommands) {
    std::fprintf(out, "  wordpack %s %s\n      %s\n", command.name, command.arguments, command.purpose);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Help is checked before the table, so "-h" and "--help" never reach a subcommand; the usage
  // goes to stdout with status 0, or 2 when stdout could not be finished.
  if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    PrintUsage(stdout);
    return FinishStandardOutput("wordpack") ? 0 : 2;
  }
  if (argc >= 2) {
    for (const Subcommand& command : kSubcommands) {
      // The subcommand gets argv past the program and command names; "wordpack dump words" calls
      // RunDumpCommand with argc 1 and argv[0] "words".
      if (std::strcmp(argv[1], command.name) == 0) return command.run(argc - 2, argv + 2);
    }
    std::fprintf(stderr, "wordpack: unknown command '%s'\n", argv[1]);
  }
  // Reached with no command or an unknown one: usage goes to stderr and the status is 2.
  PrintUsage(stderr);
  return 2;
}
