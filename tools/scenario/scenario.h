// A scenario of brimet-scenario: the working folder, the desktop and a timeline of user actions,
// parsed from the text format of docs/scenarios.md, and the run that prints its transcript.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sim/sim.h"

namespace scenario {

// An entry of the working folder before the program starts: a file, an empty folder, or a
// named pipe (which nobody writes to: a reader that opens it waits for ever).
struct FileSetup {
  enum class Kind { File, Folder, Pipe } kind = Kind::File;
  std::string path;   // relative, '/' between parts
  std::string bytes;  // text files: code page 932 with line feeds
};

// The most bytes the files of one scenario hold together.
constexpr std::size_t kMaxSetupBytes = std::size_t{16} << 20;

// A point in the main window's client area, on the screen, or inside another window.
struct Place {
  enum class Kind { Client, Screen, Window } kind = Kind::Client;
  int x = 0, y = 0;
  std::string window;  // Kind::Window: the scenario's name of the window
};

struct StepCommand;  // commands.h: the table of steps

// A step of the timeline as read from its line; what each field means depends on the command.
struct Step {
  const StepCommand* command = nullptr;
  int line = 0;
  std::string source;  // the line as written, echoed into the transcript
  Place at, to;
  std::string window;
  std::string text;  // code page 932
  plat::Rect rect;
  int vk = 0;
  int count = 0;
  unsigned ms = 0;
  int result = 0;  // the answer to a box
  int templateId = 0;
  std::vector<sim::DialogAction> actions;
  unsigned categories = 0;
};

struct Scenario {
  std::uint32_t seed = 1;  // the desktop's own generator (timer jitter)
  bool calendarSet = false;
  std::uint32_t calendarSeconds = 0;
  bool dateSet = false;
  plat::LocalDate date;
  unsigned tickMin = 0, tickMax = 0;  // 0 0: every timer at its requested period
  bool frameSet = false;
  int frame[4] = {0, 0, 0, 0};
  bool clockSet = false;
  std::uint32_t clock = 0;
  bool strict = false;     // the game started with --strict: key lines typed only as written
  bool otherCopy = false;  // another copy of the game holds the working folder
  std::vector<FileSetup> files;
  std::vector<Step> before;  // windows added and boxes answered before the program starts
  std::vector<Step> steps;   // everything after "run"
  bool hasExpected = false;
  std::string expected;  // the transcript after the "=== transcript" line
  std::string head;      // the file up to and including the "=== transcript" line
};

struct ParseError {
  int line = 0;
  std::string message;
};

// Parses a scenario file (UTF-8). False with `error` set when it is not well formed; every
// step is checked here, so that a run never stops on a mistyped line.
bool Parse(const std::string& text, Scenario& out, ParseError& error);

// Runs the whole program on the simulated desktop in the current working directory, which
// must be empty, and returns the transcript (UTF-8, a line feed after each line) with the
// program's exit code.
std::string Run(const Scenario& scenario, int& exitCode);

}  // namespace scenario
