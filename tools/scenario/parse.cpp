// Reads a scenario file: setup lines, the desktop's windows, "run", the timeline, and the
// expected transcript after "=== transcript". What each line means is the table's (setup.cpp,
// steps.cpp); here are the words, the order of the parts and the checks across lines.
#include <algorithm>
#include <charconv>

#include "tools/scenario/commands.h"

namespace scenario {
namespace {

// Compared with the whole line once any carriage return is gone, so a marker with leading or
// trailing blanks is read as an ordinary line instead.
constexpr std::string_view kTranscriptMarker = "=== transcript";
// One hour in milliseconds; Millis rejects anything larger.
constexpr long long kMostMillis = 3'600'000;

// Only spaces and tabs count as blanks here; other whitespace stays in the result.
std::string Trim(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return std::string(text.substr(begin, end - begin));
}

// The source of a step as echoed: the line without its comment and outer blanks.
std::string EchoOf(std::string_view line) {
  // The quote state keeps a '#' inside a quoted string from starting a comment, and a backslash
  // inside quotes skips the next character so \" does not end the string. For example, 'type "a#b"
  // # note' echoes as 'type "a#b"'.
  bool inQuote = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && inQuote) {
      ++i;
    } else if (line[i] == '"') {
      inQuote = !inQuote;
    } else if (line[i] == '#' && !inQuote) {
      return Trim(line.substr(0, i));
    }
  }
  return Trim(line);
}

}  // namespace

// Gives 0 to 15 for a hex digit in either case and -1 for any other character, so callers test for
// a negative result.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Appends to `words` without clearing it, and keeps `quoted` in step with `text`. A ';' is always
// a word of its own, even against other text. A '#' ends the line only where a new word would
// begin.
bool Split(std::string_view line, Words& words, std::string& error) {
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == ';') {
      words.text.emplace_back(";");
      words.quoted.push_back(false);
      ++i;
    } else if (c == '"') {
      std::string bytes;
      std::string pending;  // UTF-8 not yet converted
      // UTF-8 text is collected in `pending` and converted to code page 932 in one piece. Raw \x
      // bytes go straight into `bytes` so they are never converted.
      auto flush = [&] {
        bytes += Utf8ToCp932(pending);
        pending.clear();
      };
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char q = line[i++];
        if (q == '"') {
          closed = true;
          break;
        }
        if (q != '\\') {
          pending += q;
          continue;
        }
        // A backslash at the very end leaves `closed` false, which is reported as an unclosed
        // quote.
        if (i >= line.size()) break;
        const char e = line[i++];
        switch (e) {
          case 'n': pending += '\n'; break;
          case 't': pending += '\t'; break;
          case '"': pending += '"'; break;
          case '\\': pending += '\\'; break;
          case 'x': {
            const int high = i < line.size() ? HexDigit(line[i]) : -1;
            const int low = i + 1 < line.size() ? HexDigit(line[i + 1]) : -1;
            if (high < 0 || low < 0) {
              error = "\\x needs two hex digits";
              return false;
            }
            // The UTF-8 before the raw byte is converted first, so the output keeps the order the
            // text was written in.
            flush();
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
            break;
          }
          default: error = std::string("unknown escape \\") + e; return false;
        }
      }
      if (!closed) {
        error = "a quote is not closed";
        return false;
      }
      flush();
      words.text.push_back(bytes);
      words.quoted.push_back(true);
    } else {
      // A bare word ends at a blank, ';' or '"', so ab"c" gives the bare word ab followed by the
      // quoted word c.
      const std::size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != ';' && line[i] != '"') ++i;
      words.text.emplace_back(line.substr(start, i - start));
      words.quoted.push_back(false);
    }
  }
  return true;
}

// The whole word must be a number. from_chars takes a leading '-' but no '+' or blanks, and a
// value that overflows sets ec. For example, "12x" stops before the x and is rejected.
bool ToInt(const std::string& word, long long& value) {
  if (word.empty()) return false;
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// Succeeds only when every word of the line has been used.
bool LineReader::Done() {
  if (!More()) return true;
  return Fail("unexpected \"" + words[at] + "\"");
}

// Keeps the first message, because that is the one nearest the real mistake. It always returns
// false so callers can write `return Fail(...)`.
bool LineReader::Fail(const std::string& message) {
  if (error.empty()) error = message;
  return false;
}

bool LineReader::Int(long long low, long long high, long long& value, const char* what) {
  // A quoted word is refused even if it holds digits. The reader's position moves only on success.
  if (!More() || words.quoted[at] || !ToInt(words[at], value)) return Fail(std::string("expected ") + what);
  if (value < low || value > high) return Fail(std::string(what) + " out of range");
  ++at;
  return true;
}

bool LineReader::Int(int low, int high, int& value, const char* what) {
  long long wide = 0;
  if (!Int(low, high, wide, what)) return false;
  // The range has already been checked against int bounds, so the cast cannot lose anything.
  value = static_cast<int>(wide);
  return true;
}

bool LineReader::Unsigned(unsigned& value, const char* what) {
  long long wide = 0;
  // The bound is the largest 32-bit unsigned value, so the cast below keeps the number.
  if (!Int(0, 0xFFFFFFFFll, wide, what)) return false;
  value = static_cast<unsigned>(wide);
  return true;
}

bool LineReader::Millis(unsigned& value) {
  long long wide = 0;
  if (!Int(0, kMostMillis, wide, "milliseconds (at most 3600000)")) return false;
  value = static_cast<unsigned>(wide);
  return true;
}

bool LineReader::Quoted(std::string& value, const char* what) {
  if (!More() || !words.quoted[at]) return Fail(std::string("expected ") + what + " in quotes");
  value = words[at++];
  return true;
}

bool LineReader::Name(std::string& value, const char* what) {
  if (!More() || words.quoted[at]) return Fail(std::string("expected ") + what);
  value = words[at++];
  return true;
}

// Never fails: it uses up the word only on a match, so callers can try several keywords in turn.
bool LineReader::Keyword(std::string_view word) {
  if (!words.Is(at, word)) return false;
  ++at;
  return true;
}

// "screen X Y" gives a screen point. A bare non-numeric word, where allowed, names a window.
// Otherwise the two numbers fill x and y and the kind stays as the caller set it. ToInt is only a
// test here, so "-5" is read as a coordinate.
bool LineReader::PlaceAt(Place& place, bool windowAllowed) {
  long long number = 0;
  if (Keyword("screen")) {
    place.kind = Place::Kind::Screen;
  } else if (windowAllowed && More() && !words.quoted[at] && !ToInt(words[at], number)) {
    place.kind = Place::Kind::Window;
    place.window = words[at++];
    NamesWindow(place.window);
    return true;
  }
  return Int(-32768, 32767, place.x, "x") && Int(-32768, 32767, place.y, "y");
}

bool LineReader::AddsWindow(const std::string& name) {
  // These two names are refused because PlaceAt treats "screen" as a keyword.
  if (name == "main" || name == "screen") return Fail("\"" + name + "\" is reserved");
  std::vector<std::string>& added = document.windowsAdded;
  // Duplicates are refused. The list is also what Parse checks named windows against once every
  // line has been read.
  if (std::find(added.begin(), added.end(), name) != added.end()) {
    return Fail("a window \"" + name + "\" exists already");
  }
  added.push_back(name);
  return true;
}

void LineReader::NamesWindow(const std::string& name) {
  // Stores the 1-based line number for the error message. The name is checked only after the whole
  // file is read, so a window may be named before the line that adds it.
  document.windowsNamed.push_back({static_cast<int>(document.index) + 1, name});
}

bool LineReader::FollowingLines(const std::string& end, std::vector<std::string>& body) {
  const std::vector<std::string>& lines = document.lines;
  // Body lines are kept untrimmed and appended after anything already in `body`. Only the
  // comparison with `end` is trimmed.
  std::size_t last = document.index + 1;
  for (; last < lines.size() && Trim(lines[last]) != end; ++last) body.push_back(lines[last]);
  // On success the caller must still call PassLines(body.size() + 1) to skip the body and the end
  // line.
  return last < lines.size() || Fail("no line \"" + end + "\" ends the file's content");
}

// This moves Parse's loop index, because Parse's loop variable is a reference to document.index.
void LineReader::PassLines(std::size_t count) { document.index += count; }

bool Parse(const std::string& text, Scenario& out, ParseError& error) {
  out = Scenario{};
  std::vector<std::string> lines;
  // Lets the head and expected transcript be cut from the original text with their own line feeds
  // intact.
  std::vector<std::size_t> ends;  // offset just after each line's line feed
  {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t feed = text.find('\n', start);
      const std::size_t end = feed == std::string::npos ? text.size() : feed;
      std::string line = text.substr(start, end - start);
      // Line feeds with or without a carriage return are both accepted.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      // Text that ends in '\n' produces no empty last line; a last line without a feed is still
      // read.
      start = feed == std::string::npos ? text.size() : feed + 1;
      ends.push_back(start);
    }
  }
  Document document(lines, out);
  auto fail = [&](std::size_t index, const std::string& message) {
    error.line = static_cast<int>(index) + 1;
    error.message = message;
    return false;
  };
  // A linear search by name; the result points into the table, or is null when the name is not
  // there.
  auto named = [](auto commands, const std::string& name) {
    const auto found =
        std::find_if(commands.begin(), commands.end(), [&](const auto& row) { return row.name == name; });
    return found == commands.end() ? nullptr : &*found;
  };

  // `index` is bound to document.index, so lines skipped by a reader through PassLines are skipped
  // here too.
  for (std::size_t& index = document.index; index < lines.size(); ++index) {
    const std::string& line = lines[index];
    if (line == kTranscriptMarker) {
      out.hasExpected = true;
      out.head = text.substr(0, ends[index]);
      // When the marker is the last line and has no feed, one is added so the head always ends a
      // line.
      if (out.head.empty() || out.head.back() != '\n') out.head += '\n';
      out.expected = text.substr(ends[index]);
      break;
    }
    Words words;
    std::string splitError;
    if (!Split(line, words, splitError)) return fail(index, splitError);
    if (words.size() == 0) continue;
    if (words.quoted[0]) return fail(index, "a line begins with a command, not a quote");
    const std::string& name = words[0];
    LineReader reader(words, document);

    // Before "run", the setup table is tried first, so a name found in both tables reads as a
    // setup line.
    if (!document.running) {
      if (const SetupCommand* setup = named(SetupCommands(), name)) {
        if (!setup->read(reader, out)) return fail(index, reader.error);
        continue;
      }
    }
    const StepCommand* command = named(StepCommands(), name);
    // Before "run", only steps marked beforeRunToo are allowed; they are kept in out.before.
    if (!document.running && (command == nullptr || !command->beforeRunToo)) {
      return fail(index, "unknown setup line \"" + name + "\" (the timeline begins after \"run\")");
    }
    if (command == nullptr) return fail(index, "unknown step \"" + name + "\"");
    Step step;
    step.command = command;
    step.line = static_cast<int>(index) + 1;
    step.source = EchoOf(line);
    if (!command->read(reader, step)) return fail(index, reader.error);
    (document.running ? out.steps : out.before).push_back(step);
  }
  // Reported one line past the end of the file, since no particular line is at fault.
  if (!document.running) return fail(lines.size(), "no \"run\" line: the program never starts");

  // Every window a step names must be one the scenario adds (or the main window for focus).
  const std::vector<std::string>& added = document.windowsAdded;
  for (const Document::WindowUse& use : document.windowsNamed) {
    if (std::find(added.begin(), added.end(), use.name) == added.end()) {
      error.line = use.line;
      error.message = "no window \"" + use.name + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace scenario
