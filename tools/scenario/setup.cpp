// The setup lines of a scenario, before "run": the working folder's files and the desktop's
// settings. The table at the end names them.
#include <cstdio>

#include "tools/scenario/commands.h"

namespace scenario {
namespace {

// A relative path inside the working folder: no root, no "..", no empty part.
bool SafePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

std::string TooManyBytes() {
  return "the scenario's files hold more than " + std::to_string(kMaxSetupBytes) + " bytes in all";
}

// Hex bytes: "41 42 00*20" (a byte and a repeat count); a quoted word stands for its bytes.
// `bytes` grows to at most `room` bytes.
bool HexBytes(const Words& words, std::size_t from, std::string& bytes, std::size_t room, std::string& error) {
  for (std::size_t i = from; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (words.quoted[i]) {
      if (word.size() > room - bytes.size()) {
        error = TooManyBytes();
        return false;
      }
      bytes += word;
      continue;
    }
    const std::size_t star = word.find('*');
    const std::string byteText = word.substr(0, star);
    long long repeat = 1;
    if (star != std::string::npos && (!ToInt(word.substr(star + 1), repeat) || repeat < 0 || repeat > 1'000'000)) {
      error = "bad repeat in \"" + word + "\"";
      return false;
    }
    if (byteText.size() != 2 || HexDigit(byteText[0]) < 0 || HexDigit(byteText[1]) < 0) {
      error = "bad hex byte \"" + word + "\"";
      return false;
    }
    if (static_cast<std::size_t>(repeat) > room - bytes.size()) {
      error = TooManyBytes();
      return false;
    }
    bytes.append(static_cast<std::size_t>(repeat),
                 static_cast<char>(HexDigit(byteText[0]) * 16 + HexDigit(byteText[1])));
  }
  return true;
}

// folder PATH, pipe PATH: an empty folder; a named pipe that nobody writes to.
bool ReadPath(LineReader& line, FileSetup& entry) {
  if (!line.Name(entry.path, "a path")) return false;
  return SafePath(entry.path) || line.Fail("a path must stay inside the working folder");
}

bool ReadEmptyEntry(LineReader& line, Scenario& scenario, FileSetup::Kind kind) {
  FileSetup entry;
  entry.kind = kind;
  if (!ReadPath(line, entry) || !line.Done()) return false;
  scenario.files.push_back(entry);
  return true;
}

bool ReadFolder(LineReader& line, Scenario& scenario) {
  return ReadEmptyEntry(line, scenario, FileSetup::Kind::Folder);
}
bool ReadPipe(LineReader& line, Scenario& scenario) { return ReadEmptyEntry(line, scenario, FileSetup::Kind::Pipe); }

// file PATH [hex] "bytes" | hex bytes... | <<END ... END: a file and its bytes, given on the
// line or on the lines up to END (text lines each end with a line feed).
bool ReadFile(LineReader& line, Scenario& scenario) {
  FileSetup file;
  if (!ReadPath(line, file)) return false;
  std::size_t& setupBytes = line.document.setupBytes;
  const bool hex = line.Keyword("hex");
  const Words& words = line.words;
  std::string error;
  if (line.More() && !words.quoted[line.at] && words[line.at].rfind("<<", 0) == 0) {
    const std::string end = words[line.at].substr(2);
    ++line.at;
    if (end.empty()) return line.Fail("expected an end word after <<");
    std::vector<std::string> body;
    if (!line.Done() || !line.FollowingLines(end, body)) return false;
    for (const std::string& bodyLine : body) {
      if (!hex) {
        file.bytes += Utf8ToCp932(bodyLine) + "\n";
        continue;
      }
      Words hexWords;
      if (!Split(bodyLine, hexWords, error) || !HexBytes(hexWords, 0, file.bytes, kMaxSetupBytes - setupBytes, error)) {
        return line.Fail(error);
      }
    }
    line.PassLines(body.size() + 1);
  } else if (hex) {
    if (!HexBytes(words, line.at, file.bytes, kMaxSetupBytes - setupBytes, error)) return line.Fail(error);
  } else if (!line.Quoted(file.bytes, "the content") || !line.Done()) {
    return false;
  }
  setupBytes += file.bytes.size();
  if (setupBytes > kMaxSetupBytes) return line.Fail(TooManyBytes());
  scenario.files.push_back(file);
  return true;
}

bool ReadSeed(LineReader& line, Scenario& scenario) { return line.Unsigned(scenario.seed, "a seed") && line.Done(); }

bool ReadCalendar(LineReader& line, Scenario& scenario) {
  scenario.calendarSet = true;
  return line.Unsigned(scenario.calendarSeconds, "seconds") && line.Done();
}

bool ReadSpelling(LineReader& line, Scenario& scenario) {
  std::string mode;
  if (!line.Name(mode, "romaji or strict") || !line.Done()) return false;
  if (mode != "romaji" && mode != "strict") return line.Fail("expected romaji or strict");
  scenario.strict = mode == "strict";
  return true;
}

bool ReadClock(LineReader& line, Scenario& scenario) {
  scenario.clockSet = true;
  return line.Unsigned(scenario.clock, "milliseconds") && line.Done();
}

bool ReadDate(LineReader& line, Scenario& scenario) {
  std::string date;
  int y = 0, m = 0, d = 0;
  if (!line.Name(date, "a date") || !line.Done()) return false;
  if (std::sscanf(date.c_str(), "%d-%d-%d", &y, &m, &d) != 3 || y < 1601 || y > 30827 || m < 1 || m > 12 || d < 1 ||
      d > 31) {
    return line.Fail("expected a date as YYYY-MM-DD");
  }
  scenario.dateSet = true;
  scenario.date = plat::LocalDate{y, m, d};
  return true;
}

bool ReadTicks(LineReader& line, Scenario& scenario) {
  return line.Unsigned(scenario.tickMin, "milliseconds") && line.Unsigned(scenario.tickMax, "milliseconds") &&
         line.Done();
}

bool ReadFrame(LineReader& line, Scenario& scenario) {
  scenario.frameSet = true;
  for (int& side : scenario.frame) {
    if (!line.Int(0, 1000, side, "a frame size")) return false;
  }
  return line.Done();
}

bool ReadOtherCopy(LineReader& line, Scenario& scenario) {
  if (!line.Done()) return false;
  scenario.otherCopy = true;
  return true;
}

// run: the setup is over, the program starts and the timeline begins.
bool ReadRun(LineReader& line, Scenario&) {
  if (!line.Done()) return false;
  line.document.running = true;
  return true;
}

// clang-format off
constexpr SetupCommand kSetup[] = {
    {"seed", ReadSeed},         {"calendar", ReadCalendar}, {"spelling", ReadSpelling},
    {"clock", ReadClock},       {"date", ReadDate},         {"ticks", ReadTicks},
    {"frame", ReadFrame},       {"folder", ReadFolder},     {"file", ReadFile},
    {"pipe", ReadPipe},         {"other-copy", ReadOtherCopy}, {"run", ReadRun},
};
// clang-format on

}  // namespace

std::span<const SetupCommand> SetupCommands() { return kSetup; }

}  // namespace scenario
