// wordpack dump and draw: the folder as the game loads it, and the words a run would draw.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "commands.h"
#include "game/typing_target.h"
#include "platform/platform.h"
#include "support/random.h"
#include "text_output.h"
#include "tools/common/tool_files.h"
#include "words/word_library.h"

namespace {

// Loads `folder` as the game loads its folder "word" at start-up; false when the folder
// cannot be listed (the game then has no words either).
bool LoadAsTheGameDoes(const char* folder) {
  ResetWordLibrary();
  LoadWordLibraryFrom(folder);
  return plat::ListFolder(folder, [](std::string_view, plat::EntryKind) { return false; });
}

// A whole decimal number from `text` within 0..`most`; false for anything else.
bool ParseNumber(const char* text, unsigned long long most, unsigned long long& value) {
  if (text == nullptr || *text < '0' || *text > '9') return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long parsed = std::strtoull(text, &end, 10);
  if (errno != 0 || *end != '\0' || parsed > most) return false;
  value = parsed;
  return true;
}

}  // namespace

int RunDumpCommand(int argc, char** argv) {
  if (argc != 1) return UsageError("dump DIR");
  const char* folder = argv[0];
  if (!LoadAsTheGameDoes(folder)) {
    std::fprintf(stderr, "wordpack dump: cannot list the folder %s; the game would load nothing from it\n", folder);
    return 2;
  }
  std::string json = "{\"fileCount\": " + std::to_string(Words.WordFileCount) + ", \"files\": [";
  for (int i = 0; i < Words.WordFileCount; ++i) {
    json += (i > 0 ? ", \"" : "\"") + Hex(Words.WordFileNames[i]) + "\"";
  }
  json += "], \"lineCount\": " + std::to_string(Words.WordLineCount) + ", \"lines\": [";
  for (int i = 0; i < Words.WordLineCount; ++i) {
    json += (i > 0 ? ", \"" : "\"") + Hex(Words.WordTable[i]) + "\"";
  }
  json += "]}\n";
  std::fwrite(json.data(), 1, json.size(), stdout);
  return FinishStandardOutput("wordpack dump") ? 0 : 2;
}

int RunDrawCommand(int argc, char** argv) {
  constexpr const char* kSynopsis = "draw DIR --seed S --count N   (S: 0 to 4294967295, N: 0 or more)";
  const char* folder = nullptr;
  unsigned long long seed = 0;
  unsigned long long count = 0;
  bool haveSeed = false;
  bool haveCount = false;
  for (int i = 0; i < argc; ++i) {
    const char* argument = argv[i];
    if (std::strcmp(argument, "--seed") == 0 || std::strcmp(argument, "--count") == 0) {
      const bool isSeed = argument[2] == 's';
      bool& have = isSeed ? haveSeed : haveCount;
      if (have || i + 1 >= argc) return UsageError(kSynopsis);
      if (!ParseNumber(argv[++i], isSeed ? 0xFFFFFFFFull : 0x7FFFFFFFull, isSeed ? seed : count)) {
        return UsageError(kSynopsis);
      }
      have = true;
    } else if (folder == nullptr && argument[0] != '-') {
      folder = argument;
    } else {
      return UsageError(kSynopsis);
    }
  }
  if (folder == nullptr || !haveSeed || !haveCount) return UsageError(kSynopsis);

  if (!LoadAsTheGameDoes(folder)) {
    std::fprintf(stderr, "wordpack draw: cannot list the folder %s; the game would load nothing from it\n", folder);
    return 2;
  }
  if (!HasPlayablePair()) {
    std::fprintf(stderr,
                 "wordpack draw: %s holds no word that can be played (a key line of A-Z, 0-9, blanks "
                 "and \"-\" that a draw can reach); the game refuses to start a run\n",
                 folder);
    return 1;
  }
  // As a run: one seeding, then one draw per word, into the game's own typing target.
  SeedRandom(static_cast<std::uint32_t>(seed));
  for (unsigned long long n = 0; n < count; ++n) {
    const int line = DrawWord(Target);
    std::printf("{\"index\": %d, \"display\": \"%s\", \"keys\": \"%s\", \"keyCount\": %d}\n", line,
                Hex(Target.display.Text()).c_str(), Hex(Target.keys.Text()).c_str(), Target.keyCount);
  }
  return FinishStandardOutput("wordpack draw") ? 0 : 2;
}
