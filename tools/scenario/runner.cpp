// Runs a scenario: the whole program on the simulated desktop, the timeline played as the user
// whenever the program's message loop waits, and the transcript of what the program did.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/scenario/runner.h"

#include "app/app.h"
#include "game/romaji.h"
#include "platform/sim/sim.h"
#include "tools/scenario/commands.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

// Walks the current folder recursively and stops quietly on the first iterator error. Only regular
// files are read, so folders and named pipes never appear in the result, and a pipe is never
// opened. Keys are relative paths with '/' between parts.
std::map<std::string, std::string> ReadFiles() {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (fs::recursive_directory_iterator it(".", error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[it->path().lexically_relative(".").generic_string()] = bytes.str();
  }
  return files;
}

// hexdump -C style, 16 bytes a row; a run of rows equal to the one before shows as "*".
void HexDump(const std::string& bytes, std::vector<std::string>& out) {
  std::string previous;
  bool skipping = false;
  for (std::size_t offset = 0; offset < bytes.size(); offset += 16) {
    const std::string row = bytes.substr(offset, 16);
    if (offset > 0 && row == previous && row.size() == 16) {
      if (!skipping) out.emplace_back("  *");
      skipping = true;
      continue;
    }
    skipping = false;
    previous = row;
    // A row needs about 55 characters at offsets up to ffff, so the buffer also has room for
    // longer offsets.
    char text[100];
    int at = std::snprintf(text, sizeof text, "  %04zx ", offset);
    for (std::size_t i = 0; i < 16; ++i) {
      if (i < row.size()) {
        at += std::snprintf(text + at, sizeof text - static_cast<std::size_t>(at), " %02x",
                            static_cast<unsigned char>(row[i]));
      } else {
        at += std::snprintf(text + at, sizeof text - static_cast<std::size_t>(at), "   ");
      }
    }
    std::string line(text, static_cast<std::size_t>(at));
    line += "  |";
    // Bytes of 0x80 and above fail the test whether char is signed or not, so they show as '.'
    // like control bytes.
    for (char c : row) line += c >= 0x20 && c < 0x7F ? c : '.';
    line += "|";
    out.push_back(line);
  }
}

}  // namespace

// The order matters: reset the desktop with the seed, apply its settings, write the setup files,
// then take a snapshot of the folder. Taking the snapshot last makes FilesWritten report only what
// later steps or the program change.
std::string Runner::Run(int& exitCode) {
  sim::Reset(scenario_.seed);
  sim::SetFailureHandler([this](const std::string& failure) {
    // A failure is stored with the transcript's current length, so Flush prints it after exactly
    // the entries that were recorded before it happened.
    failures_.push_back({sim::Entries().size(), "! " + failure});
  });
  sim::SetTickPeriod(scenario_.tickMin, scenario_.tickMax);
  if (scenario_.frameSet) {
    sim::SetFrame(scenario_.frame[0], scenario_.frame[1], scenario_.frame[2], scenario_.frame[3]);
  }
  if (scenario_.calendarSet) sim::SetCalendarSeconds(scenario_.calendarSeconds);
  if (scenario_.dateSet) sim::SetLocalDate(scenario_.date);
  if (scenario_.clockSet) sim::SetMillisecondClock(scenario_.clock);
  if (!WriteSetupFiles()) {
    // -1 marks a run that never started; the transcript so far ends with the "! cannot make" line.
    exitCode = -1;
    return Text();
  }
  files_ = ReadFiles();
  for (const Step& step : scenario_.before) {
    Echo(step);
    Execute(step);
  }
  sim::SetFolderHeldElsewhere(scenario_.otherCopy);
  Emit("> run");
  // One program after another: each "run" of the timeline starts a new one once the one
  // before it has ended, on the same desktop and in the same folder.
  for (;;) {
    // Each program start resets the kill flag and the spelling mode, so a new program does not
    // inherit them from the one before.
    killed_ = false;
    Spelling = scenario_.strict ? SpellingMode::kStrict : SpellingMode::kRomaji;
    // The desktop calls NextStep whenever the loop waits. When it returns false, the loop is left
    // to the program.
    sim::SetIdleScript([this] { return NextStep(); });
    exitCode = BrimetMain(sim::ModuleInstance(), 1);
    sim::SetIdleScript(nullptr);
    sim::EndProcess();
    // Looks for the next step that starts a program. The steps before it run with no program; the
    // start step itself is only echoed and passed over.
    const auto again = std::find_if(scenario_.steps.begin() + static_cast<std::ptrdiff_t>(next_), scenario_.steps.end(),
                                    StartsProgram);
    if (again == scenario_.steps.end()) break;
    Emit(ExitLine(exitCode));
    // The desktop goes on without the program until it starts again.
    for (; scenario_.steps.begin() + static_cast<std::ptrdiff_t>(next_) != again; ++next_) {
      Echo(scenario_.steps[next_]);
      Execute(scenario_.steps[next_]);
    }
    Echo(scenario_.steps[next_++]);
    ResetProgramState();
  }
  Flush();
  // The loop has ended, so none of the steps left can start a program; they are reported as never
  // played.
  if (next_ < scenario_.steps.size()) {
    Emit("! the program ended before " + std::to_string(scenario_.steps.size() - next_) + " step(s), from line " +
         std::to_string(scenario_.steps[next_].line));
  }
  if (sim::UnusedAnswers() > 0) Emit("! " + std::to_string(sim::UnusedAnswers()) + " box answer(s) not used");
  if (sim::UnusedDialogScripts() > 0) {
    Emit("! " + std::to_string(sim::UnusedDialogScripts()) + " dialog script(s) not used");
  }
  if (!FilesWritten()) Emit("= no file written");
  PrintTitles();
  Flush();
  sim::SetFailureHandler(nullptr);
  Emit(ExitLine(exitCode));
  return Text();
}

std::string Runner::Text() const {
  std::string text;
  for (const std::string& line : out_) text += line + "\n";
  return text;
}

void Runner::Emit(const std::string& line) {
  // Flushes first, so the runner's line appears after everything the desktop recorded before it.
  Flush();
  out_.push_back(line);
}

// Moves the desktop's new transcript lines (and failures among them) to the output, with the
// categories chosen when they happened.
void Runner::Flush() {
  const std::vector<sim::TranscriptEntry>& entries = sim::Entries();
  auto failuresUpTo = [&](std::size_t entry) {
    while (failureAt_ < failures_.size() && failures_[failureAt_].entry <= entry) {
      out_.push_back(failures_[failureAt_++].line);
    }
  };
  for (; flushed_ < entries.size(); ++flushed_) {
    failuresUpTo(flushed_);
    const sim::TranscriptEntry& entry = entries[flushed_];
    if ((entry.category & mask_) == 0) continue;
    out_.push_back(times_ ? "@" + std::to_string(entry.at) + " " + entry.line : entry.line);
  }
  failuresUpTo(entries.size());
}

void Runner::Execute(const Step& step) { step.command->act(*this, step); }

// How the program ended: its exit code, or killed by a step of the timeline.
std::string Runner::ExitLine(int exitCode) const { return killed_ ? "killed" : "exit " + std::to_string(exitCode); }

// Entries are made in the scenario's order, and the run stops at the first one that cannot be
// made. mkfifo reports through errno, so that value becomes the error code.
bool Runner::WriteSetupFiles() {
  for (const FileSetup& file : scenario_.files) {
    std::error_code error;
    const fs::path path(file.path);
    if (file.kind == FileSetup::Kind::Folder) {
      fs::create_directories(path, error);
    } else if (file.kind == FileSetup::Kind::Pipe) {
      if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
      if (!error && ::mkfifo(file.path.c_str(), 0644) != 0) error = std::error_code(errno, std::generic_category());
    } else {
      if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
      std::ofstream out(path, std::ios::binary);
      out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
      if (!out) error = std::make_error_code(std::errc::io_error);
    }
    if (error) {
      Emit("! cannot make " + file.path + ": " + error.message());
      return false;
    }
  }
  return true;
}

// The idle script: one step each time the program's loop waits; false once they are done.
bool Runner::NextStep() {
  // Flushes first, so the program's output appears before the echo of the step it waited for.
  Flush();
  if (next_ >= scenario_.steps.size() || StartsProgram(scenario_.steps[next_])) return false;
  const Step& step = scenario_.steps[next_++];
  Echo(step);
  Execute(step);
  return true;
}

void Runner::AddWindow(const std::string& name, plat::Window window, const plat::Rect& rect) {
  windows_[name] = window;
  windowRects_[name] = rect;
  order_.push_back(name);
}

plat::Window Runner::WindowNamed(const std::string& name) const {
  const auto found = windows_.find(name);
  return found == windows_.end() ? nullptr : found->second;
}

// A window place points 8 pixels below the top edge of the rectangle given to AddWindow, at its
// horizontal centre. For example, left 100 and right 300 give x 200.
bool Runner::Resolve(const Place& place, plat::Point& screen) {
  switch (place.kind) {
    case Place::Kind::Screen: screen = {place.x, place.y}; return true;
    case Place::Kind::Window: {
      const auto found = windowRects_.find(place.window);
      const plat::Rect rect = found == windowRects_.end() ? plat::Rect{} : found->second;
      screen = {(rect.left + rect.right) / 2, rect.top + 8};
      return true;
    }
    case Place::Kind::Client:
      if (sim::MainWindow() == nullptr) {
        Emit("! no main window to point at");
        return false;
      }
      screen = plat::ClientToScreen(sim::MainWindow(), plat::Point{place.x, place.y});
      // Screen and Window places are in screen coordinates already; only a client place needs the
      // main window, to convert from its client area.
      return true;
  }
  // Reached only for a kind value outside the enum.
  return false;
}

void Runner::PrintTitles() {
  for (const std::string& name : order_) {
    const plat::Window window = WindowNamed(name);
    Emit("= " + name + " (" + sim::NameOf(window) + ") \"" + sim::ShowCp932(sim::TitleOf(window)) + "\"" +
         (sim::IsOpen(window) ? "" : " closed"));
  }
}

bool Runner::FilesWritten() {
  // Whole contents are compared. New or changed files get a hex dump and removed ones a line of
  // their own, in path order. The snapshot is then replaced, so the next call reports only later
  // changes.
  const FileSet now = ReadFiles();
  bool any = false;
  for (const auto& [path, bytes] : now) {
    const auto before = files_.find(path);
    if (before != files_.end() && before->second == bytes) continue;
    any = true;
    Emit("file " + path + " " + std::to_string(bytes.size()) + " bytes" +
         (before == files_.end() ? " (new)" : " (changed)"));
    HexDump(bytes, out_);
  }
  for (const auto& [path, bytes] : files_) {
    if (now.count(path) == 0) {
      any = true;
      Emit("file " + path + " removed");
    }
  }
  files_ = now;
  return any;
}

std::string Run(const Scenario& scenario, int& exitCode) {
  Runner runner(scenario);
  return runner.Run(exitCode);
}

}  // namespace scenario
