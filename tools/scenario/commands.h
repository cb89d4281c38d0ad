// The commands of a scenario file, one row each: its name, how its words are read, and for a
// step of the timeline what the runner does with it. A new command is a row in one of the two
// tables (setup.cpp, steps.cpp) and its functions beside it.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/scenario/scenario.h"

namespace scenario {

class Runner;

// A line split into words: blanks separate, "..." quotes (converted to code page 932), ";"
// stands alone.
struct Words {
  std::vector<std::string> text;
  std::vector<bool> quoted;
  std::size_t size() const { return text.size(); }
  const std::string& operator[](std::size_t i) const { return text[i]; }
  bool Is(std::size_t i, std::string_view word) const { return i < size() && !quoted[i] && text[i] == word; }
};

// Splits a line into words (see Words); "#" outside quotes starts a comment. Escapes in quotes:
// \" \\ \n \t, and \xNN for a raw byte. False with `error` set when a quote is broken.
bool Split(std::string_view line, Words& words, std::string& error);

// A whole number, nothing else in the word.
bool ToInt(const std::string& word, long long& value);

// The value of a hex digit, -1 for anything else.
int HexDigit(char c);

// What the parse of a file knows beyond the scenario it fills: its lines, where it is, and the
// windows that lines add and name (checked once the whole file is read).
struct Document {
  struct WindowUse {
    int line;
    std::string name;
  };
  Document(const std::vector<std::string>& lines, Scenario& scenario) : lines(lines), scenario(scenario) {}

  const std::vector<std::string>& lines;
  std::size_t index = 0;  // the line being read
  Scenario& scenario;
  bool running = false;        // past the "run" line: the timeline
  std::size_t setupBytes = 0;  // the bytes of the scenario's files so far
  std::vector<std::string> windowsAdded;
  std::vector<WindowUse> windowsNamed;
};

// One line being read: its words after the command, in turn. A read that fails keeps the
// first message, which the parse reports with the line's number.
class LineReader {
 public:
  LineReader(const Words& words, Document& document) : words(words), document(document) {}

  const Words& words;
  Document& document;
  std::size_t at = 1;  // the next word to read; word 0 is the command
  std::string error;

  bool More() const { return at < words.size(); }
  // True at the end of the line; a word left over fails.
  bool Done();
  bool Fail(const std::string& message);
  bool Int(long long low, long long high, long long& value, const char* what);
  bool Int(int low, int high, int& value, const char* what);
  bool Unsigned(unsigned& value, const char* what);
  // A span of desktop time: at most an hour, since a run's timer ticks every few milliseconds
  // and every tick is played through.
  bool Millis(unsigned& value);
  bool Quoted(std::string& value, const char* what);
  bool Name(std::string& value, const char* what);
  // Takes the next word when it is `word` (not quoted); false, without a message, when not.
  bool Keyword(std::string_view word);
  // [screen] X Y, or a window's name where `windowAllowed`.
  bool PlaceAt(Place& place, bool windowAllowed);
  // A window this line adds: not a reserved name, not one added before.
  bool AddsWindow(const std::string& name);
  // A window this line names: one the scenario adds somewhere, checked at the end of the file.
  void NamesWindow(const std::string& name);
  // The lines after this one up to one that reads `end` (blanks around it aside): a file's
  // content. A failure is still this line's until PassLines.
  bool FollowingLines(const std::string& end, std::vector<std::string>& body);
  // The parse goes on `count` lines further; a failure from here on is reported there.
  void PassLines(std::size_t count);
};

// A line of the setup, before "run": it sets up the scenario (the folder, the desktop).
struct SetupCommand {
  std::string_view name;
  bool (*read)(LineReader& line, Scenario& scenario);
};

// A step of the timeline. Each runs on the desktop when the program's loop waits, or between
// two programs; `beforeRunToo` steps may also stand before "run", for what start-up shows.
struct StepCommand {
  std::string_view name;
  bool beforeRunToo;
  bool (*read)(LineReader& line, Step& step);
  void (*act)(Runner& runner, const Step& step);  // none for "run": it starts the next program
};

std::span<const SetupCommand> SetupCommands();
std::span<const StepCommand> StepCommands();

// The timeline's "run": the program starts again once the one before it has ended.
inline bool StartsProgram(const Step& step) { return step.command->act == nullptr; }

}  // namespace scenario
