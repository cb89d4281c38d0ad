// Reads a scenario file: setup lines, the desktop's windows, "run", the timeline, and the
// expected transcript after "=== transcript".
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>

#include "resources/dialog_templates.h"
#include "tools/scenario/scenario.h"

namespace scenario {
namespace {

constexpr std::string_view kTranscriptMarker = "=== transcript";
constexpr long long kMostMillis = 3'600'000;

struct Words {
  std::vector<std::string> text;
  std::vector<bool> quoted;
  std::size_t size() const { return text.size(); }
  const std::string& operator[](std::size_t i) const { return text[i]; }
  bool Is(std::size_t i, std::string_view word) const { return i < size() && !quoted[i] && text[i] == word; }
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Splits a line into words: blanks separate, "..." quotes (UTF-8, converted to code page 932;
// \" \\ \n \t and \xNN for a raw byte), ";" stands alone, "#" outside quotes starts a comment.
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
            flush();
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
            break;
          }
          default:
            error = std::string("unknown escape \\") + e;
            return false;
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
      const std::size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != ';' && line[i] != '"') ++i;
      words.text.emplace_back(line.substr(start, i - start));
      words.quoted.push_back(false);
    }
  }
  return true;
}

bool ToInt(const std::string& word, long long& value) {
  if (word.empty()) return false;
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  return ec == std::errc() && ptr == end;
}

class LineParser {
 public:
  explicit LineParser(const Words& words) : words_(words) {}

  std::size_t at = 1;  // the next word to read; word 0 is the command
  std::string error;

  bool More() const { return at < words_.size(); }
  bool Done() {
    if (!More()) return true;
    return Fail("unexpected \"" + words_[at] + "\"");
  }
  bool Fail(const std::string& message) {
    if (error.empty()) error = message;
    return false;
  }
  bool Int(long long low, long long high, long long& value, const char* what) {
    if (!More() || words_.quoted[at] || !ToInt(words_[at], value)) return Fail(std::string("expected ") + what);
    if (value < low || value > high) return Fail(std::string(what) + " out of range");
    ++at;
    return true;
  }
  bool Int(int low, int high, int& value, const char* what) {
    long long wide = 0;
    if (!Int(low, high, wide, what)) return false;
    value = static_cast<int>(wide);
    return true;
  }
  bool Unsigned(unsigned& value, const char* what) {
    long long wide = 0;
    if (!Int(0, 0xFFFFFFFFll, wide, what)) return false;
    value = static_cast<unsigned>(wide);
    return true;
  }
  // A span of desktop time: at most an hour, since a run's timer ticks every few milliseconds
  // and every tick is played through.
  bool Millis(unsigned& value) {
    long long wide = 0;
    if (!Int(0, kMostMillis, wide, "milliseconds (at most 3600000)")) return false;
    value = static_cast<unsigned>(wide);
    return true;
  }
  bool Quoted(std::string& value, const char* what) {
    if (!More() || !words_.quoted[at]) return Fail(std::string("expected ") + what + " in quotes");
    value = words_[at++];
    return true;
  }
  bool Name(std::string& value, const char* what) {
    if (!More() || words_.quoted[at]) return Fail(std::string("expected ") + what);
    value = words_[at++];
    return true;
  }
  bool Keyword(std::string_view word) {
    if (!words_.Is(at, word)) return false;
    ++at;
    return true;
  }
  // [screen] X Y, or a window's name where `windowAllowed`.
  bool PlaceAt(Place& place, bool windowAllowed) {
    if (Keyword("screen")) {
      place.kind = Place::Kind::Screen;
    } else if (windowAllowed && More() && !words_.quoted[at] && !ToIntProbe(words_[at])) {
      place.kind = Place::Kind::Window;
      place.window = words_[at++];
      return true;
    }
    return Int(-32768, 32767, place.x, "x") && Int(-32768, 32767, place.y, "y");
  }

 private:
  static bool ToIntProbe(const std::string& word) {
    long long ignored = 0;
    return ToInt(word, ignored);
  }
  const Words& words_;
};

// Virtual-key codes by name; a letter or digit stands for itself.
bool KeyCode(const std::string& name, int& vk) {
  static const std::map<std::string, int> kNames{
      {"ENTER", plat::kVkReturn}, {"RETURN", plat::kVkReturn}, {"ESCAPE", plat::kVkEscape},
      {"ESC", plat::kVkEscape},   {"SPACE", plat::kVkSpace},   {"MINUS", plat::kVkMinus},
      {"-", plat::kVkMinus},      {"LEFT", plat::kVkLeft},     {"UP", plat::kVkUp},
      {"RIGHT", plat::kVkRight},  {"DOWN", plat::kVkDown},     {"SHIFT", plat::kVkShift},
      {"TAB", 9}};
  std::string upper;
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper.size() == 1 && std::isalnum(static_cast<unsigned char>(upper[0]))) {
    vk = static_cast<unsigned char>(upper[0]);
    return true;
  }
  if (upper.rfind("VK", 0) == 0) {
    long long code = 0;
    if (!ToInt(upper.substr(2), code) || code < 1 || code > 255) return false;
    vk = static_cast<int>(code);
    return true;
  }
  const auto found = kNames.find(upper);
  if (found == kNames.end()) return false;
  vk = found->second;
  return true;
}

bool Categories(LineParser& p, const Words& words, unsigned& mask) {
  static const std::map<std::string, unsigned> kNames{
      {"windows", sim::kWindows}, {"titles", sim::kTitles},   {"rewrites", sim::kTitleRewrites},
      {"boxes", sim::kBoxes},     {"dialogs", sim::kDialogs}, {"controls", sim::kControls},
      {"timers", sim::kTimers},   {"hook", sim::kHook},       {"paint", sim::kPaint},
      {"ticks", sim::kTicks},     {"pointer", sim::kPointer}, {"quiet", sim::kQuiet},
      {"everything", sim::kEverything}};
  mask = 0;
  while (p.More()) {
    const auto found = kNames.find(words[p.at]);
    if (words.quoted[p.at] || found == kNames.end()) return p.Fail("unknown category \"" + words[p.at] + "\"");
    mask |= found->second;
    ++p.at;
  }
  if (mask == 0) return p.Fail("expected a category");
  return true;
}

// A control of template `templateId` by id, or by the text it shows (a button's label).
bool ControlRef(LineParser& p, const Words& words, int templateId, int& id) {
  if (!p.More()) return p.Fail("expected a control");
  long long number = 0;
  if (!words.quoted[p.at] && ToInt(words[p.at], number)) {
    id = static_cast<int>(number);
    ++p.at;
    return true;
  }
  const std::string text = words.quoted[p.at] ? words[p.at] : Utf8ToCp932(words[p.at]);
  const DialogTemplate* layout = FindDialogTemplate(templateId);
  if (layout != nullptr) {
    for (int i = 0; i < layout->controlCount; ++i) {
      const ControlTemplate& control = layout->controls[i];
      if (control.id != kNoControlId && control.text != nullptr && text == control.text) {
        id = control.id;
        ++p.at;
        return true;
      }
    }
  }
  return p.Fail("dialog " + std::to_string(templateId) + " has no control \"" + words[p.at] + "\"");
}

// "dialog ID [:] ACTION; ACTION; ..."
bool DialogActions(LineParser& p, const Words& words, Step& step) {
  // The id may carry the colon: "dialog 136: press OK".
  long long id = 0;
  std::string idWord = p.More() && !words.quoted[p.at] ? words[p.at] : std::string();
  if (!idWord.empty() && idWord.back() == ':') idWord.pop_back();
  if (!ToInt(idWord, id) || id < 1 || id > 65535) return p.Fail("expected a template id");
  step.templateId = static_cast<int>(id);
  ++p.at;
  p.Keyword(":");
  while (p.More()) {
    if (p.Keyword(";")) continue;
    std::string verb;
    if (!p.Name(verb, "an action")) return false;
    if (verb == "set") {
      int id = 0;
      std::string text;
      if (!ControlRef(p, words, step.templateId, id) || !p.Quoted(text, "the text")) return false;
      step.actions.push_back(sim::SetText(id, text));
    } else if (verb == "pick") {
      int id = 0, index = 0;
      if (!ControlRef(p, words, step.templateId, id) || !p.Int(0, 1000, index, "an entry index")) return false;
      step.actions.push_back(sim::Pick(id, index));
    } else if (verb == "press") {
      int id = 0;
      if (!ControlRef(p, words, step.templateId, id)) return false;
      step.actions.push_back(sim::Press(id));
    } else if (verb == "tab") {
      step.actions.push_back(sim::Tab());
    } else if (verb == "shift-tab") {
      step.actions.push_back(sim::ShiftTab());
    } else if (verb == "space") {
      step.actions.push_back(sim::Space());
    } else if (verb == "enter") {
      step.actions.push_back(sim::Enter());
    } else if (verb == "escape") {
      step.actions.push_back(sim::Escape());
    } else if (verb == "wait") {
      unsigned ms = 0;
      if (!p.Millis(ms)) return false;
      step.actions.push_back(sim::Wait(ms));
    } else {
      return p.Fail("unknown dialog action \"" + verb + "\"");
    }
    if (p.More() && !p.Keyword(";")) return p.Fail("expected \";\" between dialog actions");
  }
  return true;
}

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
    bytes.append(static_cast<std::size_t>(repeat), static_cast<char>(HexDigit(byteText[0]) * 16 + HexDigit(byteText[1])));
  }
  return true;
}

std::string Trim(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return std::string(text.substr(begin, end - begin));
}

// The source of a step as echoed: the line without its comment and outer blanks.
std::string EchoOf(std::string_view line) {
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

bool Parse(const std::string& text, Scenario& out, ParseError& error) {
  out = Scenario{};
  std::vector<std::string> lines;
  std::vector<std::size_t> ends;  // offset just after each line's line feed
  {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t feed = text.find('\n', start);
      const std::size_t end = feed == std::string::npos ? text.size() : feed;
      std::string line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      start = feed == std::string::npos ? text.size() : feed + 1;
      ends.push_back(start);
    }
  }
  bool running = false;
  std::size_t setupBytes = 0;  // the bytes of the files so far
  auto fail = [&](std::size_t index, const std::string& message) {
    error.line = static_cast<int>(index) + 1;
    error.message = message;
    return false;
  };

  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::string& line = lines[index];
    if (line == kTranscriptMarker) {
      out.hasExpected = true;
      out.head = text.substr(0, ends[index]);
      if (out.head.empty() || out.head.back() != '\n') out.head += '\n';
      out.expected = text.substr(ends[index]);
      break;
    }
    Words words;
    std::string splitError;
    if (!Split(line, words, splitError)) return fail(index, splitError);
    if (words.size() == 0) continue;
    if (words.quoted[0]) return fail(index, "a line begins with a command, not a quote");
    const std::string& command = words[0];
    LineParser p(words);
    Step step;
    step.line = static_cast<int>(index) + 1;
    step.source = EchoOf(line);

    // Setup: before "run" only.
    if (!running) {
      if (command == "seed") {
        if (!p.Unsigned(out.seed, "a seed") || !p.Done()) return fail(index, p.error);
        continue;
      }
      if (command == "calendar") {
        out.calendarSet = true;
        if (!p.Unsigned(out.calendarSeconds, "seconds") || !p.Done()) return fail(index, p.error);
        continue;
      }
      if (command == "spelling") {
        std::string mode;
        if (!p.Name(mode, "romaji or strict") || !p.Done()) return fail(index, p.error);
        if (mode != "romaji" && mode != "strict") return fail(index, "expected romaji or strict");
        out.strict = mode == "strict";
        continue;
      }
      if (command == "clock") {
        out.clockSet = true;
        if (!p.Unsigned(out.clock, "milliseconds") || !p.Done()) return fail(index, p.error);
        continue;
      }
      if (command == "date") {
        std::string date;
        int y = 0, m = 0, d = 0;
        if (!p.Name(date, "a date") || !p.Done()) return fail(index, p.error);
        if (std::sscanf(date.c_str(), "%d-%d-%d", &y, &m, &d) != 3 || y < 1601 || y > 30827 || m < 1 || m > 12 ||
            d < 1 || d > 31) {
          return fail(index, "expected a date as YYYY-MM-DD");
        }
        out.dateSet = true;
        out.date = plat::LocalDate{y, m, d};
        continue;
      }
      if (command == "ticks") {
        if (!p.Unsigned(out.tickMin, "milliseconds") || !p.Unsigned(out.tickMax, "milliseconds") || !p.Done()) {
          return fail(index, p.error);
        }
        continue;
      }
      if (command == "frame") {
        out.frameSet = true;
        for (int& side : out.frame) {
          if (!p.Int(0, 1000, side, "a frame size")) return fail(index, p.error);
        }
        if (!p.Done()) return fail(index, p.error);
        continue;
      }
      if (command == "folder" || command == "file" || command == "pipe") {
        FileSetup file;
        if (!p.Name(file.path, "a path")) return fail(index, p.error);
        if (!SafePath(file.path)) return fail(index, "a path must stay inside the working folder");
        if (command != "file") {
          file.kind = command == "folder" ? FileSetup::Kind::Folder : FileSetup::Kind::Pipe;
          if (!p.Done()) return fail(index, p.error);
          out.files.push_back(file);
          continue;
        }
        const bool hex = p.Keyword("hex");
        if (p.More() && !words.quoted[p.at] && words[p.at].rfind("<<", 0) == 0) {
          const std::string end = words[p.at].substr(2);
          ++p.at;
          if (end.empty()) return fail(index, "expected an end word after <<");
          if (!p.Done()) return fail(index, p.error);
          std::vector<std::string> body;
          std::size_t last = index + 1;
          for (; last < lines.size() && Trim(lines[last]) != end; ++last) body.push_back(lines[last]);
          if (last == lines.size()) return fail(index, "no line \"" + end + "\" ends the file's content");
          for (const std::string& bodyLine : body) {
            if (hex) {
              Words hexWords;
              std::string hexError;
              if (!Split(bodyLine, hexWords, hexError)) return fail(index, hexError);
              if (!HexBytes(hexWords, 0, file.bytes, kMaxSetupBytes - setupBytes, hexError)) {
                return fail(index, hexError);
              }
            } else {
              file.bytes += Utf8ToCp932(bodyLine) + "\n";
            }
          }
          index = last;
        } else if (hex) {
          std::string hexError;
          if (!HexBytes(words, p.at, file.bytes, kMaxSetupBytes - setupBytes, hexError)) {
            return fail(index, hexError);
          }
        } else {
          if (!p.Quoted(file.bytes, "the content") || !p.Done()) return fail(index, p.error);
        }
        setupBytes += file.bytes.size();
        if (setupBytes > kMaxSetupBytes) return fail(index, TooManyBytes());
        out.files.push_back(file);
        continue;
      }
      if (command == "other-copy") {
        if (!p.Done()) return fail(index, p.error);
        out.otherCopy = true;
        continue;
      }
      if (command == "run") {
        if (!p.Done()) return fail(index, p.error);
        running = true;
        continue;
      }
    }

    if (command == "window") {
      step.kind = StepKind::Window;
      if (!p.Name(step.window, "a name") || !p.Quoted(step.text, "the title") ||
          !p.Int(-32768, 32767, step.rect.left, "left") || !p.Int(-32768, 32767, step.rect.top, "top") ||
          !p.Int(-32768, 32767, step.rect.right, "right") || !p.Int(-32768, 32767, step.rect.bottom, "bottom") ||
          !p.Done()) {
        return fail(index, p.error);
      }
      if (step.window == "main" || step.window == "screen") return fail(index, "\"" + step.window + "\" is reserved");
      for (const std::vector<Step>* list : {&out.before, &out.steps}) {
        for (const Step& other : *list) {
          if (other.kind == StepKind::Window && other.window == step.window) {
            return fail(index, "a window \"" + step.window + "\" exists already");
          }
        }
      }
      (running ? out.steps : out.before).push_back(step);
      continue;
    }
    // Answers and dialog actions may come before "run", for what start-up shows.
    if (!running && command != "answer" && command != "dialog") {
      return fail(index, "unknown setup line \"" + command + "\" (the timeline begins after \"run\")");
    }

    bool ok = true;
    if (command == "move") {
      step.kind = StepKind::Move;
      ok = p.PlaceAt(step.at, false) && p.Done();
    } else if (command == "press") {
      step.kind = StepKind::Press;
      ok = p.Done();
    } else if (command == "release") {
      step.kind = StepKind::Release;
      ok = p.Done();
    } else if (command == "click") {
      step.kind = StepKind::Click;
      ok = p.PlaceAt(step.at, true) && p.Done();
    } else if (command == "drag") {
      step.kind = StepKind::Drag;
      ok = p.PlaceAt(step.at, false) && (p.Keyword("to") || p.Fail("expected \"to\"")) && p.PlaceAt(step.to, true) &&
           p.Done();
    } else if (command == "key" || command == "down" || command == "up" || command == "hold") {
      step.kind = command == "key" ? StepKind::Key : command == "down" ? StepKind::KeyDown
                : command == "up"  ? StepKind::KeyUp
                                   : StepKind::Hold;
      std::string name;
      ok = p.Name(name, "a key") && (KeyCode(name, step.vk) || p.Fail("unknown key \"" + name + "\""));
      if (ok && step.kind == StepKind::Hold) {
        ok = p.Int(1, 10000, step.count, "a press count");
        if (ok && p.Keyword("every")) ok = p.Millis(step.ms);
      }
      ok = ok && p.Done();
    } else if (command == "keys") {
      step.kind = StepKind::Keys;
      step.ms = 150;
      ok = p.Quoted(step.text, "the keys");
      for (const char c : step.text) {
        const bool typeable = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-';
        if (ok && !typeable) ok = p.Fail("the keys are A-Z, 0-9, blank and \"-\"");
      }
      if (ok && p.Keyword("every")) ok = p.Millis(step.ms);
      ok = ok && p.Done();
    } else if (command == "wait") {
      step.kind = StepKind::Wait;
      ok = p.Millis(step.ms) && p.Done();
    } else if (command == "wait-title") {
      step.kind = StepKind::WaitTitle;
      step.ms = 60'000;
      ok = p.Name(step.window, "a window") && p.Quoted(step.text, "the text");
      if (ok && p.Keyword("within")) ok = p.Millis(step.ms);
      ok = ok && p.Done();
    } else if (command == "type") {
      step.kind = StepKind::Type;
      step.count = -1;
      step.ms = 150;
      ok = p.Name(step.window, "a window");
      while (ok && p.More()) {
        if (p.Keyword("every")) {
          ok = p.Millis(step.ms);
          if (ok && step.ms == 0) ok = p.Fail("a typist needs at least 1 ms between keys");
        } else {
          ok = p.Int(0, 100000, step.count, "a key count or \"every\"");
          if (ok && !p.Keyword("keys")) ok = p.Fail("expected \"keys\" after the count");
        }
      }
    } else if (command == "answer") {
      step.kind = StepKind::Answer;
      std::string answer;
      ok = p.Name(answer, "ok, yes or no");
      if (ok) {
        step.result = answer == "ok" ? plat::kIdOk : answer == "yes" ? plat::kIdYes : answer == "no" ? plat::kIdNo : 0;
        if (step.result == 0) ok = p.Fail("expected ok, yes or no");
      }
      if (ok && p.Keyword("after")) ok = p.Millis(step.ms);
      ok = ok && p.Done();
    } else if (command == "dialog") {
      step.kind = StepKind::Dialog;
      ok = DialogActions(p, words, step);
    } else if (command == "close") {
      step.kind = StepKind::Close;
      ok = p.Done();
    } else if (command == "kill" || command == "end-session" || command == "run") {
      step.kind = command == "kill" ? StepKind::Kill : command == "run" ? StepKind::Run : StepKind::EndSession;
      ok = p.Done();
    } else if (command == "close-window") {
      step.kind = StepKind::CloseWindow;
      ok = p.Name(step.window, "a window") && p.Done();
    } else if (command == "focus") {
      step.kind = StepKind::Focus;
      ok = p.Name(step.window, "a window") && p.Done();
    } else if (command == "titles") {
      step.kind = StepKind::Titles;
      ok = p.Done();
    } else if (command == "files") {
      step.kind = StepKind::Files;
      ok = p.Done();
    } else if (command == "show" || command == "hide") {
      step.kind = command == "show" ? StepKind::Show : StepKind::Hide;
      ok = Categories(p, words, step.categories);
    } else if (command == "times") {
      step.kind = StepKind::Times;
      ok = p.Keyword("on") ? (step.count = 1, p.Done()) : p.Keyword("off") ? p.Done() : p.Fail("expected on or off");
    } else {
      return fail(index, "unknown step \"" + command + "\"");
    }
    if (!ok) return fail(index, p.error);
    (running ? out.steps : out.before).push_back(step);
  }
  if (!running) return fail(lines.size(), "no \"run\" line: the program never starts");

  // Every window a step names must be one the scenario adds (or the main window for focus).
  std::vector<std::string> names;
  for (const std::vector<Step>* list : {&out.before, &out.steps}) {
    for (const Step& step : *list) {
      if (step.kind == StepKind::Window) names.push_back(step.window);
    }
  }
  auto known = [&](const std::string& name) {
    for (const std::string& n : names) {
      if (n == name) return true;
    }
    return false;
  };
  for (const Step& step : out.steps) {
    const bool namesWindow = step.kind == StepKind::WaitTitle || step.kind == StepKind::Type ||
                             step.kind == StepKind::CloseWindow || step.kind == StepKind::Focus;
    if (namesWindow && !(step.kind == StepKind::Focus && step.window == "main") && !known(step.window)) {
      error.line = step.line;
      error.message = "no window \"" + step.window + "\"";
      return false;
    }
    for (const Place* place : {&step.at, &step.to}) {
      if (place->kind == Place::Kind::Window && !known(place->window)) {
        error.line = step.line;
        error.message = "no window \"" + place->window + "\"";
        return false;
      }
    }
  }
  return true;
}

}  // namespace scenario
