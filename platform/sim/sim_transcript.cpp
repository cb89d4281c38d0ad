// The simulated desktop's records: the transcript of what the game did, the boxes shown and the
// failures of the script, and texts as it shows them.
#include <cstdio>
#include <utility>

#include "platform/posix/cp932.h"
#include "platform/sim/sim_state.h"

namespace sim {
namespace detail {

// Each entry is stamped with the desktop's simulated time `now`, not the wall clock.
void Note(Category category, std::string line) {
  Sim().transcript.push_back(TranscriptEntry{Sim().now, category, std::move(line)});
}

// Every failure is kept in `failures` whether or not a handler is set; a set handler replaces the
// stderr line instead of adding to it.
void Fail(const std::string& failure) {
  Desktop& d = Sim();
  d.failures.push_back(failure);
  if (d.failureHandler) {
    d.failureHandler(failure);
  } else {
    std::fprintf(stderr, "sim: %s\n", failure.c_str());
  }
}

std::string Quote(std::string_view cp932) { return "\"" + ShowCp932(cp932) + "\""; }

std::string Dimensions(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }
std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

}  // namespace detail

using namespace detail;

std::string ShowCp932(std::string_view cp932) { return Cp932ForDisplay(cp932, /*escapeQuotes=*/true); }

const std::vector<TranscriptEntry>& Entries() { return Sim().transcript; }

// `categories` is a bit mask: an entry is kept when its category shares any bit with it, so 0
// yields no lines. With times, an entry at 1500 reads "@1500 " followed by its line.
std::vector<std::string> Transcript(unsigned categories, bool withTimes) {
  std::vector<std::string> lines;
  for (const TranscriptEntry& entry : Sim().transcript) {
    if ((entry.category & categories) == 0) continue;
    lines.push_back(withTimes ? "@" + std::to_string(entry.at) + " " + entry.line : entry.line);
  }
  return lines;
}

// Each kept line ends in a newline, the last one included; when no entry matches, the result is an
// empty string.
std::string TranscriptText(unsigned categories, bool withTimes) {
  std::string text;
  for (const std::string& line : Transcript(categories, withTimes)) text += line + "\n";
  return text;
}

void ClearTranscript() { Sim().transcript.clear(); }

const std::vector<BoxRecord>& Boxes() { return Sim().boxes; }

const std::vector<std::string>& Failures() { return Sim().failures; }
// Setting an empty handler sends later failures back to stderr.
void SetFailureHandler(std::function<void(const std::string& failure)> handler) {
  Sim().failureHandler = std::move(handler);
}

}  // namespace sim
