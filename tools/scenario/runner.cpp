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

#include "app/app.h"
#include "game/romaji.h"
#include "platform/sim/sim.h"
#include "tools/scenario/scenario.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

using FileSet = std::map<std::string, std::string>;  // relative path -> bytes

FileSet ReadFiles() {
  FileSet files;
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
    for (char c : row) line += c >= 0x20 && c < 0x7F ? c : '.';
    line += "|";
    out.push_back(line);
  }
}

// The keys a Play title of the BottomWindow shows: "<indent>Hit:<count, width 5>   <keys>".
bool KeysShown(const std::string& title, std::string& keys) {
  std::size_t i = 0;
  while (i < title.size() && title[i] == ' ') ++i;
  if (title.compare(i, 4, "Hit:") != 0) return false;
  i += 4;
  while (i < title.size() && title[i] == ' ') ++i;
  const std::size_t digits = i;
  while (i < title.size() && title[i] >= '0' && title[i] <= '9') ++i;
  if (i == digits || title.compare(i, 3, "   ") != 0) return false;
  keys = title.substr(i + 3);
  return !keys.empty();
}

// The virtual-key code that types a byte of a key line; 0 for a byte no key types.
int KeyForByte(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return static_cast<unsigned char>(c);
  if (c == '-') return plat::kVkMinus;
  return 0;
}

class Runner {
 public:
  explicit Runner(const Scenario& scenario) : scenario_(scenario) {}

  std::string Run(int& exitCode) {
    sim::Reset(scenario_.seed);
    sim::SetFailureHandler([this](const std::string& failure) {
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
      killed_ = false;
      Spelling = scenario_.strict ? SpellingMode::kStrict : SpellingMode::kRomaji;
      sim::SetIdleScript([this] { return NextStep(); });
      exitCode = BrimetMain(sim::ModuleInstance(), 1);
      sim::SetIdleScript(nullptr);
      sim::EndProcess();
      const auto again = std::find_if(scenario_.steps.begin() + static_cast<std::ptrdiff_t>(next_), scenario_.steps.end(),
                                      [](const Step& step) { return step.kind == StepKind::Run; });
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
    if (next_ < scenario_.steps.size()) {
      Emit("! the program ended before " + std::to_string(scenario_.steps.size() - next_) +
           " step(s), from line " + std::to_string(scenario_.steps[next_].line));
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

 private:
  struct Failure {
    std::size_t entry;  // the transcript's length when it happened
    std::string line;
  };

  std::string Text() const {
    std::string text;
    for (const std::string& line : out_) text += line + "\n";
    return text;
  }

  void Emit(const std::string& line) {
    Flush();
    out_.push_back(line);
  }

  // Moves the desktop's new transcript lines (and failures among them) to the output, with the
  // categories chosen when they happened.
  void Flush() {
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

  void Echo(const Step& step) { Emit("> " + step.source); }

  // How the program ended: its exit code, or killed by a step of the timeline.
  std::string ExitLine(int exitCode) const { return killed_ ? "killed" : "exit " + std::to_string(exitCode); }

  bool WriteSetupFiles() {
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
  bool NextStep() {
    Flush();
    if (next_ >= scenario_.steps.size() || scenario_.steps[next_].kind == StepKind::Run) return false;
    const Step& step = scenario_.steps[next_++];
    Echo(step);
    Execute(step);
    return true;
  }

  bool Resolve(const Place& place, plat::Point& screen) {
    switch (place.kind) {
      case Place::Kind::Screen:
        screen = {place.x, place.y};
        return true;
      case Place::Kind::Window: {
        const plat::Rect rect = windowRects_[place.window];
        screen = {(rect.left + rect.right) / 2, rect.top + 8};
        return true;
      }
      case Place::Kind::Client:
        if (sim::MainWindow() == nullptr) {
          Emit("! no main window to point at");
          return false;
        }
        screen = plat::ClientToScreen(sim::MainWindow(), plat::Point{place.x, place.y});
        return true;
    }
    return false;
  }

  void Execute(const Step& step) {
    plat::Point from, to;
    switch (step.kind) {
      case StepKind::Window: {
        const plat::Window window = sim::AddWindow(step.text, step.rect);
        windows_[step.window] = window;
        windowRects_[step.window] = step.rect;
        order_.push_back(step.window);
        Emit("= " + step.window + " is window " + sim::NameOf(window));
        return;
      }
      case StepKind::Move:
        if (Resolve(step.at, to)) sim::MovePointer(to);
        return;
      case StepKind::Press:
        sim::PressButton();
        return;
      case StepKind::Release:
        sim::ReleaseButton();
        return;
      case StepKind::Click:
        if (!Resolve(step.at, to)) return;
        sim::MovePointer(to);
        sim::PressButton();
        sim::Settle();
        sim::ReleaseButton();
        return;
      case StepKind::Drag:
        if (!Resolve(step.at, from)) return;
        sim::MovePointer(from);
        sim::PressButton();
        sim::Settle();
        if (!Resolve(step.to, to)) return;
        sim::MovePointer(to);
        sim::Settle();
        sim::ReleaseButton();
        return;
      case StepKind::Key:
        sim::TapKey(step.vk);
        return;
      case StepKind::Hold:
        for (int i = 0; i < step.count; ++i) {
          if (i > 0) sim::Advance(step.ms);
          sim::PressKey(step.vk);
          sim::Settle();
        }
        sim::ReleaseKey(step.vk);
        return;
      case StepKind::KeyDown:
        sim::PressKey(step.vk);
        return;
      case StepKind::KeyUp:
        sim::ReleaseKey(step.vk);
        return;
      case StepKind::Keys:
        for (std::size_t i = 0; i < step.text.size(); ++i) {
          if (i > 0 && step.ms > 0) sim::Advance(step.ms);
          sim::TapKey(step.text[i] == '-' ? int{plat::kVkMinus} : int{step.text[i]});
          sim::Settle();
        }
        return;
      case StepKind::Wait:
        sim::Advance(step.ms);
        return;
      case StepKind::WaitTitle: {
        const plat::Window window = windows_[step.window];
        const bool shown = sim::AdvanceUntil(
            [&] { return sim::TitleOf(window).find(step.text) != std::string::npos; }, step.ms);
        if (!shown) {
          Emit("! " + step.window + " did not show \"" + sim::ShowCp932(step.text) + "\" within " +
               std::to_string(step.ms) + " ms");
        }
        return;
      }
      case StepKind::Type:
        Type(step);
        return;
      case StepKind::Answer:
        sim::AnswerBox(step.result, step.ms);
        return;
      case StepKind::Dialog:
        sim::ScriptDialog(step.templateId, step.actions);
        return;
      case StepKind::Close:
        if (sim::MainWindow() == nullptr) {
          Emit("! no main window to close");
          return;
        }
        // The close box: the desktop sends WM_CLOSE at once, as DefWindowProc does for it.
        plat::SendToWindow(sim::MainWindow(), plat::kWmClose, 0, 0);
        return;
      case StepKind::CloseWindow:
        sim::CloseWindow(windows_[step.window]);
        return;
      case StepKind::Kill:
        killed_ = true;
        sim::KillProgram();
        return;
      case StepKind::EndSession:
        killed_ = true;
        sim::EndSession();
        return;
      case StepKind::Run:
        return;  // taken by Run between two programs, never by a running one
      case StepKind::Focus:
        sim::FocusWindow(step.window == "main" ? sim::MainWindow() : windows_[step.window]);
        return;
      case StepKind::Titles:
        PrintTitles();
        return;
      case StepKind::Files:
        if (!FilesWritten()) Emit("= no file written");
        return;
      case StepKind::Show:
        mask_ |= step.categories;
        return;
      case StepKind::Hide:
        mask_ &= ~step.categories;
        return;
      case StepKind::Times:
        times_ = step.count != 0;
        return;
    }
  }

  // Every other window's title now, in the order the scenario added them.
  void PrintTitles() {
    for (const std::string& name : order_) {
      const plat::Window window = windows_[name];
      Emit("= " + name + " (" + sim::NameOf(window) + ") \"" + sim::ShowCp932(sim::TitleOf(window)) + "\"" +
           (sim::IsOpen(window) ? "" : " closed"));
    }
  }

  // A typist who reads the keys still to type from a window's title and presses the first one,
  // a key every `step.ms`, `step.count` keys or until the title shows none.
  void Type(const Step& step) {
    // A run takes 100 hits; a typist still going after this many keys is stuck, not typing.
    constexpr int kMostKeys = 10'000;
    const plat::Window window = windows_[step.window];
    int typed = 0;
    while (step.count < 0 || typed < step.count) {
      if (step.count < 0 && typed == kMostKeys) {
        Emit("! " + step.window + " still shows keys after " + std::to_string(kMostKeys) + " keys");
        break;
      }
      if (sim::PendingQuit() >= 0) break;
      std::string keys;
      if (!KeysShown(sim::TitleOf(window), keys)) {
        if (typed == 0 || step.count >= 0) {
          Emit("! " + step.window + " shows no keys to type: \"" + sim::ShowCp932(sim::TitleOf(window)) + "\"");
        }
        break;
      }
      const int vk = KeyForByte(keys[0]);
      if (vk == 0) {
        Emit("! no key types \"" + sim::ShowCp932(keys.substr(0, 1)) + "\"");
        break;
      }
      sim::TapKey(vk);
      ++typed;
      sim::Advance(step.ms);
    }
    Emit("= typed " + std::to_string(typed) + " key(s)");
  }

  // Prints the files made, changed or removed since the last look; false when there are none.
  bool FilesWritten() {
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

  const Scenario& scenario_;
  std::vector<std::string> out_;
  std::size_t flushed_ = 0;
  std::vector<Failure> failures_;
  std::size_t failureAt_ = 0;
  unsigned mask_ = sim::kQuiet;
  bool times_ = false;
  bool killed_ = false;  // the program now running has been killed (its loop returns at once)
  std::size_t next_ = 0;
  std::map<std::string, plat::Window> windows_;
  std::map<std::string, plat::Rect> windowRects_;
  std::vector<std::string> order_;
  FileSet files_;
};

}  // namespace

std::string Run(const Scenario& scenario, int& exitCode) {
  Runner runner(scenario);
  return runner.Run(exitCode);
}

}  // namespace scenario
