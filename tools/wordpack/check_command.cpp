// wordpack check: everything in a word folder that will not play as its author meant, found by
// loading the folder with the game's own loader and listening to what it does with each line.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "platform/platform.h"
#include "platform/posix/cp932.h"
#include "text_output.h"
#include "tools/common/tool_files.h"
#include "words/word_library.h"

namespace {

// What the loader did with one file.
struct FileLoad {
  // The name as the loader reported it: JoinPath of the raw name is used to look the entry up
  // again, and NameForDisplay of it is used only in messages.
  std::string name;
  // When false, CheckFile reports this one fact for the file and looks at nothing else in it.
  bool opened = false;
  std::vector<WordLineNote> lines;
  bool ended = false;
  WordFileEnd end = WordFileEnd::EndOfFile;
  // The source line at which the loader stopped; it is reported only when `bytesLeft` says that
  // something followed the stop.
  int endLine = 0;
  bool bytesLeft = false;
};

struct Finding {
  int line;  // 0 for the file as a whole
  std::string message;
};

// Reached only through the loader's void* context. Files are appended in load order, so back() is
// always the file that is loading now.
struct CheckRun {
  std::vector<FileLoad> files;
};

// Each later callback writes to back(), so the loader has to announce a file before it reports
// that file's lines or end; a note that arrives before any file has begun is dropped.
void OnFileBegun(void* context, const char* name, bool opened) {
  auto* run = static_cast<CheckRun*>(context);
  run->files.push_back(FileLoad{name, opened, {}, false, WordFileEnd::EndOfFile, 0, false});
}

void OnLineStored(void* context, const WordLineNote& note) {
  auto* run = static_cast<CheckRun*>(context);
  if (!run->files.empty()) run->files.back().lines.push_back(note);
}

void OnFileEnded(void* context, WordFileEnd end, int sourceLine, bool bytesLeft) {
  auto* run = static_cast<CheckRun*>(context);
  if (run->files.empty()) return;
  FileLoad& file = run->files.back();
  file.ended = true;
  file.end = end;
  file.endLine = sourceLine;
  file.bytesLeft = bytesLeft;
}

std::string Quoted(std::string_view cp932) { return "\"" + Cp932ForDisplay(cp932) + "\""; }

// Why a key line cannot be typed, in the author's terms.
std::string WhyNotTypeable(const char* keys) {
  // The bytes are grouped by kind, and each kind is named once, in a fixed order that does not
  // follow the bytes. For example, "ab\n1" gives the line-feed reason and then the lower-case
  // reason. Other bytes are collected once each, in the order they first appear.
  if (keys[0] == '\0') return "it is empty";
  bool lower = false, feed = false, cr = false, wide = false;
  std::string other;
  for (const char* at = keys; *at != '\0'; ++at) {
    const auto b = static_cast<unsigned char>(*at);
    if ((b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == ' ' || b == '-') continue;
    if (b >= 'a' && b <= 'z') {
      lower = true;
    } else if (b == '\n') {
      feed = true;
    } else if (b == '\r') {
      cr = true;
    } else if (b >= 0x80) {
      wide = true;
    } else if (other.find(static_cast<char>(b)) == std::string::npos) {
      other += static_cast<char>(b);
    }
  }
  std::vector<std::string> reasons;
  if (feed) reasons.push_back("a line-feed byte from the empty line before it");
  if (lower) reasons.push_back("lower-case letters (keys are written in capitals)");
  if (wide) reasons.push_back("Japanese or other non-ASCII bytes (is this a display line?)");
  if (cr) reasons.push_back("a carriage return");
  if (!other.empty()) reasons.push_back("the characters " + Quoted(other));
  std::string joined;
  for (std::size_t i = 0; i < reasons.size(); ++i) joined += (i > 0 ? ", " : "") + reasons[i];
  return "it holds " + joined;
}

// This avoids a doubled separator when the folder argument already ends with one.
std::string JoinPath(const std::string& folder, std::string_view name) {
  if (!folder.empty() && folder.back() == plat::kPathSeparator) return folder + std::string(name);
  return folder + plat::kPathSeparator + std::string(name);
}

// The findings for one file, in line order.
std::vector<Finding> CheckFile(const FileLoad& file, bool laterFileAddsLines, const std::string& path) {
  std::vector<Finding> findings;
  if (!file.opened) {
    // A path that cannot be opened is looked up again, so that a folder gets its own message.
    findings.push_back({0, plat::KindOfPath(path.c_str()) == plat::EntryKind::Folder
                               ? "a folder: the game counts it as a word file but cannot load it"
                               : "cannot be opened: the game loads nothing from it"});
    return findings;
  }
  // The table index of the last counted line; 0 when nothing was counted.
  const int lastDisplay = Words.WordLineCount > 0 ? Words.WordLineCount - 1 : 0;
  for (const WordLineNote& note : file.lines) {
    // note.line indexes the shared table across every file, not this file's own lines.
    const char* text = Words.WordTable[note.line];
    // A leading line feed means that an empty source line was joined onto the line that follows
    // it.
    if (text[0] == '\n') {
      findings.push_back(
          {note.firstSourceLine, "empty line: the game keeps it as a line-feed byte at the start of the next line"});
      // The stored line is a single line feed spread over two source lines: two empty lines in a
      // row.
      if (text[1] == '\0' && note.lastSourceLine != note.firstSourceLine) {
        findings.push_back(
            {note.lastSourceLine,
             "empty line: with the empty line before it, it makes a line that holds only a line-feed byte"});
      }
    }
    if (note.cut) {
      findings.push_back({note.lastSourceLine, "longer than 50 bytes: the game keeps only " + Quoted(text)});
    }
    // Lines pair up as display and key by table index: 0/1, 2/3 and so on. Index 5, for example,
    // is the key line for display 4.
    const bool keyLine = note.line % 2 == 1;
    // This holds exactly when note.line is at most WordLineCount. A line stored past the counted
    // lines is not checked here, since no word can hand it out.
    const bool reachable = note.line - 1 <= lastDisplay;
    if (keyLine && reachable && !IsPlayableKeyLine(text)) {
      findings.push_back({note.lastSourceLine,
                          "key line " + Quoted(text) + " for " + Quoted(Words.WordTable[note.line - 1]) +
                              " cannot be typed: " + WhyNotTypeable(text) + "; the game never hands out this word"});
    }
    // A typeable key line stored at index WordLineCount is one slot past the counted lines, which
    // happens when the loader left it open at the end.
    if (note.open && note.line == Words.WordLineCount && keyLine && IsPlayableKeyLine(text)) {
      const char* why = file.end == WordFileEnd::EndOfFile ? "no line feed at the end of the last file"
                                                           : "the last file ends inside this line";
      findings.push_back({note.lastSourceLine, std::string(why) + ": the game does not count this line, so its word "
                                                                  "comes up half as often as the others"});
    }
  }
  const std::size_t lineCount = file.lines.size();
  // An odd count shifts the display/key pairing of every line that comes after it in the shared
  // table.
  if (lineCount % 2 == 1) {
    findings.push_back({0, "holds " + std::to_string(lineCount) + " lines, an odd number: " +
                               (laterFileAddsLines ? "display and key lines swap in every file loaded after it"
                                                   : "its last line has no key line")});
  }
  // A stop with nothing after it loses nothing, so it is not reported.
  if (file.ended && file.bytesLeft) {
    switch (file.end) {
      case WordFileEnd::ByteFF:
        findings.push_back({file.endLine, "a byte 0xFF ends the file here: the game ignores the rest of it"});
        break;
      case WordFileEnd::EndMark:
        findings.push_back({file.endLine, "a byte 0x1A ends the file here: the game ignores the rest of it"});
        break;
      case WordFileEnd::TableFull:
        // Stopping on the file's first line with nothing stored means that the table was already
        // full before this file began.
        if (file.lines.empty() && file.endLine == 1) {
          findings.push_back({0, "not loaded: the game's table is already full with 9999 lines"});
        } else {
          findings.push_back({file.endLine,
                              "the game's table is full with 9999 lines here: this line and the rest of "
                              "the file are dropped"});
        }
        break;
      case WordFileEnd::EndOfFile: break;
    }
  }
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return findings;
}

}  // namespace

int RunCheckCommand(int argc, char** argv) {
  // An argument that starts with '-' is refused rather than taken as a folder name.
  if (argc != 1 || argv[0][0] == '-') return UsageError("check DIR");
  const std::string folder = argv[0];

  // The listing as it is, to find what the game's scan passes over.
  std::vector<std::pair<std::string, plat::EntryKind>> entries;
  const bool listed = plat::ListFolder(folder.c_str(), [&](std::string_view name, plat::EntryKind kind) {
    if (name != "." && name != "..") entries.emplace_back(name, kind);
    return true;
  });
  if (!listed) {
    std::fprintf(stderr, "wordpack check: cannot read the folder %s\n", folder.c_str());
    return 2;
  }

  std::vector<std::string> report;
  const auto add = [&](const std::string& where, int line, const std::string& message) {
    report.push_back(where + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + message);
  };

  // Entries the scan passes over or never reaches, in the order the scan meets them.
  int fitting = 0;
  for (const auto& [name, kind] : entries) {
    const std::string path = JoinPath(folder, NameForDisplay(name));
    // Entries skipped here are not counted in `fitting`, so they do not use up a place among the
    // files that can load.
    if (kind == plat::EntryKind::Other) {
      add(path, 0, "not a regular file (a named pipe, a device or a socket): the game passes over it");
      continue;
    }
    if (name.size() >= static_cast<std::size_t>(kWordNameSize)) {
      add(path, 0, "name of " + std::to_string(name.size()) + " bytes, longer than 63: the game skips this file");
      continue;
    }
    // Entries past the limit still count, so every one after it is reported as well.
    if (++fitting > kMaxWordFiles) {
      add(path, 0,
          "more than 127 entries: the game loads only the first 127 (in byte order of their names) and "
          "ignores this one");
    }
  }

  // The load itself, as the game makes it.
  CheckRun run;
  const WordLoadObserver observer{&run, OnFileBegun, OnLineStored, OnFileEnded};
  // Resetting first makes the table indexes in the notes start at 0. The observer is set only for
  // this one load and cleared before `run` goes out of scope.
  ResetWordLibrary();
  SetWordLoadObserver(&observer);
  LoadWordLibraryFrom(folder.c_str());
  SetWordLoadObserver(nullptr);

  for (std::size_t i = 0; i < run.files.size(); ++i) {
    bool laterFileAddsLines = false;
    // A file with an odd line count matters only if some later file stored lines that its shift
    // would misalign.
    for (std::size_t j = i + 1; j < run.files.size(); ++j) laterFileAddsLines |= !run.files[j].lines.empty();
    const std::string shownPath = JoinPath(folder, NameForDisplay(run.files[i].name));
    // The real path is used for the folder test and the display path for the report.
    for (const Finding& finding : CheckFile(run.files[i], laterFileAddsLines, JoinPath(folder, run.files[i].name))) {
      add(shownPath, finding.line, finding.message);
    }
  }

  // These read the library state that the load left behind, so they have to come after it.
  if (Words.WordFileCount == 0) {
    add(folder, 0, "no word files: the game refuses to start a run");
  } else if (!HasPlayablePair()) {
    add(folder, 0, "no word that can be played: the game refuses to start a run");
  }

  for (const std::string& line : report) std::printf("%s\n", line.c_str());
  if (!report.empty()) {
    std::printf("%zu thing%s in %s will not play as written\n", report.size(), report.size() == 1 ? "" : "s",
                folder.c_str());
  }
  // A failed write to stdout returns 2 even when findings exist; otherwise the result is 1 if
  // anything was reported and 0 if nothing was.
  if (!FinishStandardOutput("wordpack check")) return 2;
  return report.empty() ? 0 : 1;
}
