// The runner of a scenario: the program's runs one after another on the simulated desktop, the
// timeline played whenever the program's loop waits, and the transcript. The steps of the
// timeline (steps.cpp) act through its public part.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "tools/scenario/scenario.h"

namespace scenario {

class Runner {
 public:
  explicit Runner(const Scenario& scenario) : scenario_(scenario) {}

  // The whole scenario; the transcript, with the exit code of the last program.
  std::string Run(int& exitCode);

  // A line of the runner's own in the transcript, after what the desktop recorded so far.
  void Emit(const std::string& line);
  // Another application's window, known by the scenario's name for it from now on.
  void AddWindow(const std::string& name, plat::Window window, const plat::Rect& rect);
  plat::Window WindowNamed(const std::string& name) const;
  // The screen point of a place; false, after saying so, when there is none.
  bool Resolve(const Place& place, plat::Point& screen);
  // Every other window's current title, in the order the scenario added them.
  void PrintTitles();
  // Prints the files made, changed or removed since the last look; false when there are none.
  bool FilesWritten();
  // Which of the desktop's transcript lines are printed from here on, and with their time.
  void ShowCategories(unsigned categories) { mask_ |= categories; }
  void HideCategories(unsigned categories) { mask_ &= ~categories; }
  void ShowTimes(bool shown) { times_ = shown; }
  // The program now running ends without its teardown (its loop returns at once).
  void ProgramKilled() { killed_ = true; }

 private:
  using FileSet = std::map<std::string, std::string>;  // relative path -> bytes
  struct Failure {
    std::size_t entry;  // the transcript's length when it happened
    std::string line;
  };

  std::string Text() const;
  void Flush();
  void Echo(const Step& step) { Emit("> " + step.source); }
  void Execute(const Step& step);
  std::string ExitLine(int exitCode) const;
  bool WriteSetupFiles();
  bool NextStep();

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

}  // namespace scenario
