// `wordpack build`: a word file in the game's format from a UTF-8 list of words and readings.
#include "build_command.h"

#include <cstdio>
#include <optional>

#include "platform/platform.h"
#include "platform/posix/cp932.h"
#include "romaji.h"
#include "tools/common/tool_files.h"

namespace {

// The game keeps 50 bytes of a line; longer ones are cut, which breaks a key line.
constexpr std::size_t kMaxLineBytes = 50;

// Characters of a UTF-8 text, each as its own byte string; nothing when the text is malformed.
std::optional<std::vector<std::string>> SplitCharacters(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0x80             ? 1
                         : (lead & 0xE0) == 0xC0 ? 2
                         : (lead & 0xF0) == 0xE0 ? 3
                         : (lead & 0xF8) == 0xF0 ? 4
                                                 : 0;
    if (length == 0 || text.size() - at < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i)
      if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return std::nullopt;
    out.emplace_back(text.substr(at, length));
    at += length;
  }
  return out;
}

bool IsControl(const std::string& character) {
  if (character.size() != 1) return false;
  const unsigned char c = static_cast<unsigned char>(character[0]);
  return c < 0x20 || c == 0x7F;
}

// A character as a message shows it: quoted, or as its code when it would not show.
std::string Shown(const std::string& character) {
  if (IsControl(character)) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character[0]));
    return code;
  }
  return "\"" + character + "\"";
}

std::string ShownList(const std::vector<std::string>& characters) {
  std::string out;
  for (const std::string& c : characters) out += (out.empty() ? "" : " ") + Shown(c);
  return out;
}

// The reasons one source line cannot become a word; empty when it can, with the two lines in
// `display` and `keys`.
std::vector<std::string> ConvertLine(std::string_view line, std::string& display, std::string& keys) {
  std::vector<std::string> reasons;
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos) return {"no tab between the display and the reading"};
  const std::string_view shown = line.substr(0, tab);
  const std::string_view reading = line.substr(tab + 1);

  if (shown.empty()) {
    reasons.push_back("empty display");
  } else if (auto characters = SplitCharacters(shown); !characters) {
    reasons.push_back("display is not valid UTF-8");
  } else {
    std::vector<std::string> controls, unmapped;
    for (const std::string& c : *characters) {
      if (IsControl(c))
        controls.push_back(c);
      else if (!AppendUtf8CharAsCp932(c, display))
        unmapped.push_back(c);
    }
    if (!controls.empty()) reasons.push_back("control characters in the display: " + ShownList(controls));
    if (!unmapped.empty()) reasons.push_back("display characters without a code page 932 form: " + ShownList(unmapped));
    if (controls.empty() && unmapped.empty() && display.size() > kMaxLineBytes)
      reasons.push_back("display is " + std::to_string(display.size()) + " bytes in code page 932, over " +
                        std::to_string(kMaxLineBytes));
  }

  if (reading.empty()) {
    reasons.push_back("empty reading");
  } else {
    KeyLine spelled = ReadingToKeys(reading);
    if (spelled.badUtf8)
      reasons.push_back("reading is not valid UTF-8");
    else if (!spelled.unknown.empty())
      reasons.push_back("reading characters with no key spelling: " + ShownList(spelled.unknown));
    else if (spelled.keys.size() > kMaxLineBytes)
      reasons.push_back("key line " + spelled.keys + " is " + std::to_string(spelled.keys.size()) + " bytes, over " +
                        std::to_string(kMaxLineBytes));
    else
      keys = spelled.keys;
  }
  return reasons;
}

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : "; ") + part;
  return out;
}

}  // namespace

BuiltWordFile BuildWordFile(std::string_view source) {
  BuiltWordFile built;
  if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);
  int number = 0;
  while (!source.empty()) {
    ++number;
    const std::size_t end = source.find('\n');
    std::string_view line = source.substr(0, end);
    source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;

    if (!HaveCp932Converter()) {
      built.problems.push_back({number, "no code page 932 converter (iconv \"CP932\")"});
      continue;
    }
    std::string display, keys;
    const std::vector<std::string> reasons = ConvertLine(line, display, keys);
    if (!reasons.empty()) {
      built.problems.push_back({number, Join(reasons)});
      continue;
    }
    built.bytes += display + "\n" + keys + "\n";
    ++built.pairs;
  }
  return built;
}

int RunBuildCommand(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wordpack build IN OUT\n");
    return 2;
  }
  const std::string in = argv[0];
  const std::string out = argv[1];

  // OUT must be a file or nothing: a named pipe or a device is never replaced by a file.
  const plat::EntryKind outKind = plat::KindOfPath(out.c_str());
  if (outKind != plat::EntryKind::File && outKind != plat::EntryKind::Missing) {
    std::fprintf(stderr, "wordpack build: %s exists and is not a regular file; it is left as it is\n", out.c_str());
    return 2;
  }

  std::string contents;
  const std::string unread = ReadInputFile(in.c_str(), kMaxInputBytes, contents);
  if (!unread.empty()) {
    std::fprintf(stderr, "wordpack build: cannot read %s: %s\n", in.c_str(), unread.c_str());
    return 2;
  }

  const BuiltWordFile built = BuildWordFile(contents);
  for (const BuildProblem& problem : built.problems)
    std::fprintf(stderr, "%s:%d: %s\n", in.c_str(), problem.line, problem.reason.c_str());

  // Written beside OUT and moved over it, so that a failed write never leaves half a file.
  const plat::FileResult stored = plat::StoreFile(out.c_str(), built.bytes.data(), built.bytes.size());
  if (stored != plat::FileResult::Done) {
    std::fprintf(stderr, "wordpack build: cannot write %s: %s\n", out.c_str(), FileResultText(stored));
    return 2;
  }
  if (!built.problems.empty()) {
    std::fprintf(stderr, "wordpack build: %zu line%s left out of %s\n", built.problems.size(),
                 built.problems.size() == 1 ? "" : "s", out.c_str());
    return 1;
  }
  return 0;
}
