// brimet-scenario: runs the whole program on the simulated desktop from a scenario file and
// prints its transcript, or checks it against the transcript the file expects.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tools/common/tool_files.h"
#include "tools/scenario/scenario.h"

namespace {

namespace fs = std::filesystem;

constexpr const char kUsage[] =
    "usage: brimet-scenario [--check | --update] FILE\n"
    "  (no option)  run FILE and print its transcript\n"
    "  --check      run FILE and compare with the transcript after its \"=== transcript\" line;\n"
    "               exit 1 and print the differences when they differ\n"
    "  --update     run FILE and write its transcript after the \"=== transcript\" line\n"
    "FILE is a regular file of at most 16 MiB. The format is described in docs/scenarios.md.\n";

// Splits on '\n' without keeping it, and a final newline adds no empty last line: "a\n\nb\n" gives
// "a", "", "b", and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t feed = text.find('\n', start);
    const std::size_t end = feed == std::string::npos ? text.size() : feed;
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// A line diff of expected (-) and actual (+), with two lines of context around each change.
void PrintDiff(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  const std::size_t n = a.size(), m = b.size();
  enum Op { Same, Del, Add };
  std::vector<std::pair<Op, std::size_t>> script;
  // The table holds (n + 1) by (m + 1) counters, so beyond about 40 million cells the diff falls
  // back to the common prefix, then every remaining expected line deleted and every remaining
  // actual line added.
  if (n * m <= 40'000'000) {
    // Longest common subsequence, from the ends.
    std::vector<std::vector<unsigned>> lcs(n + 1, std::vector<unsigned>(m + 1, 0));
    // lcs[i][j] is the length of the longest common subsequence of a[i..] and b[j..]; filling from
    // the ends means row i + 1 and column j + 1 are ready when cell (i, j) is computed.
    for (std::size_t i = n; i-- > 0;) {
      for (std::size_t j = m; j-- > 0;) {
        lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
      }
    }
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
      if (i < n && j < m && a[i] == b[j]) {
        script.push_back({Same, i++});
        ++j;
      } else if (i < n && (j == m || lcs[i + 1][j] >= lcs[i][j + 1])) {
        script.push_back({Del, i++});
      } else {
        script.push_back({Add, j++});
      }
    }
  } else {
    std::size_t i = 0;
    while (i < n && i < m && a[i] == b[i]) script.push_back({Same, i++});
    for (std::size_t k = i; k < n; ++k) script.push_back({Del, k});
    for (std::size_t k = i; k < m; ++k) script.push_back({Add, k});
  }
  constexpr std::size_t kContext = 2;
  std::vector<bool> shown(script.size(), false);
  // Marks each change and up to two entries on either side, clipped to the script: a change at
  // entry 5 shows entries 3 to 7.
  for (std::size_t k = 0; k < script.size(); ++k) {
    if (script[k].first == Same) continue;
    const std::size_t from = k >= kContext ? k - kContext : 0;
    const std::size_t to = std::min(script.size(), k + kContext + 1);
    for (std::size_t s = from; s < to; ++s) shown[s] = true;
  }
  // Prints one "..." for each run of hidden entries that comes before a shown one; hidden entries
  // at the end print nothing.
  bool gap = false;
  for (std::size_t k = 0; k < script.size(); ++k) {
    if (!shown[k]) {
      gap = true;
      continue;
    }
    if (gap) std::printf("...\n");
    gap = false;
    const auto [op, index] = script[k];
    // Add entries index into b, while Same and Del entries index into a, so unchanged lines print
    // from the expected side.
    std::printf("%c %s\n", op == Same ? ' ' : op == Del ? '-' : '+', (op == Add ? b : a)[index].c_str());
  }
}

// Runs the scenario in a fresh temporary folder that is its working directory, then removes it.
bool RunInFreshFolder(const scenario::Scenario& parsed, std::string& transcript, int& exitCode) {
  std::error_code error;
  const fs::path home = fs::current_path(error);
  // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable, null-terminated copy
  // rather than the string's buffer.
  std::string pattern = (fs::temp_directory_path(error) / "brimet-scenario-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    std::fprintf(stderr, "brimet-scenario: cannot make a temporary folder: %s\n", std::strerror(errno));
    return false;
  }
  const fs::path folder(name.data());
  // The scenario runs with this folder as its working directory, so anything it writes by a
  // relative path lands there; `home` was saved first so the tool can return.
  fs::current_path(folder, error);
  if (error) {
    std::fprintf(stderr, "brimet-scenario: cannot enter %s\n", folder.c_str());
    fs::remove_all(folder, error);
    return false;
  }
  transcript = scenario::Run(parsed, exitCode);
  // Leaves the folder before removing it, so it is not the working directory while it is deleted.
  fs::current_path(home, error);
  fs::remove_all(folder, error);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode;
  std::string file;
  // A later --check or --update replaces an earlier one; a second file name, or any other word
  // starting with "--", prints the usage and exits with 2.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check" || arg == "--update") {
      mode = arg;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return FinishStandardOutput("brimet-scenario") ? 0 : 2;
    } else if (file.empty() && arg.rfind("--", 0) != 0) {
      file = arg;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (file.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string text;
  // An empty result means the read succeeded; otherwise it is the message to report.
  const std::string unread = ReadInputFile(file.c_str(), kMaxInputBytes, text);
  if (!unread.empty()) {
    std::fprintf(stderr, "brimet-scenario: cannot read %s: %s\n", file.c_str(), unread.c_str());
    return 2;
  }

  scenario::Scenario parsed;
  scenario::ParseError parseError;
  if (!scenario::Parse(text, parsed, parseError)) {
    std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), parseError.line, parseError.message.c_str());
    return 2;
  }
  if (mode == "--check" && !parsed.hasExpected) {
    std::fprintf(stderr, "%s: no \"=== transcript\" line to check against (run with --update)\n", file.c_str());
    return 2;
  }

  std::string transcript;
  int exitCode = 0;
  if (!RunInFreshFolder(parsed, transcript, exitCode)) return 2;

  if (mode.empty()) {
    std::fputs(transcript.c_str(), stdout);
    return FinishStandardOutput("brimet-scenario") ? 0 : 2;
  }
  if (mode == "--update") {
    // With a transcript marker, the parse's head is kept and the new transcript replaces what
    // followed it; without one, a newline is added if the text lacks a final one, then the marker:
    // "run" becomes "run\n=== transcript\n".
    const std::string head = parsed.hasExpected
                                 ? parsed.head
                                 : text + (text.empty() || text.back() == '\n' ? "" : "\n") + "=== transcript\n";
    const std::string updated = head + transcript;
    const plat::FileResult stored = plat::StoreFile(file.c_str(), updated.data(), updated.size());
    if (stored != plat::FileResult::Done) {
      std::fprintf(stderr, "brimet-scenario: cannot write %s: %s\n", file.c_str(), FileResultText(stored));
      return 2;
    }
    return 0;
  }
  // Compared as exact text; only a mismatch prints the diff and exits with 1, or with 2 when
  // standard output cannot be finished.
  if (transcript == parsed.expected) return 0;
  std::printf("%s: the transcript differs from the expected one (- expected, + actual):\n", file.c_str());
  PrintDiff(Lines(parsed.expected), Lines(transcript));
  return FinishStandardOutput("brimet-scenario") ? 1 : 2;
}
