// The game's command line: --strict chooses the line-as-written rule, anything else is refused
// without changing the rule, -h and --help ask for the usage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"
#include "game/romaji.h"

namespace {

struct OptionsCase {
  std::vector<const char*> arguments;
  SpellingMode before;
  ProgramOptions::Outcome outcome;
  const char* unknown;
  SpellingMode after;
};

TEST(ProgramOptionsTest, SetsTheSpellingOnlyFromACommandLineOfKnownOptions) {
  constexpr auto kRomaji = SpellingMode::kRomaji;
  constexpr auto kStrict = SpellingMode::kStrict;
  const OptionsCase cases[] = {
      {{}, kStrict, ProgramOptions::kPlay, nullptr, kRomaji},
      {{"--strict"}, kRomaji, ProgramOptions::kPlay, nullptr, kStrict},
      {{"--strict", "--strict"}, kRomaji, ProgramOptions::kPlay, nullptr, kStrict},
      // Refused whole, even after a good option; the rule stays as it was.
      {{"--strict", "--bogus"}, kRomaji, ProgramOptions::kUnknown, "--bogus", kRomaji},
      {{"--STRICT"}, kRomaji, ProgramOptions::kUnknown, "--STRICT", kRomaji},
      {{"-strict"}, kRomaji, ProgramOptions::kUnknown, "-strict", kRomaji},
      {{"--strict=1"}, kRomaji, ProgramOptions::kUnknown, "--strict=1", kRomaji},
      {{"word"}, kStrict, ProgramOptions::kUnknown, "word", kStrict},
      {{""}, kRomaji, ProgramOptions::kUnknown, "", kRomaji},
      {{"--strict", "--help"}, kRomaji, ProgramOptions::kHelp, nullptr, kRomaji},
      {{"-h"}, kRomaji, ProgramOptions::kHelp, nullptr, kRomaji},
      // The first argument that is no option is the one named.
      {{"--bogus", "--help"}, kRomaji, ProgramOptions::kUnknown, "--bogus", kRomaji},
  };
  for (const OptionsCase& c : cases) {
    std::string line;
    for (const char* a : c.arguments) line += std::string(" '") + a + "'";
    SCOPED_TRACE("arguments:" + line);
    Spelling = c.before;
    const ProgramOptions got = ApplyProgramOptions(static_cast<int>(c.arguments.size()), c.arguments.data());
    EXPECT_EQ(got.outcome, c.outcome);
    if (c.unknown == nullptr) {
      EXPECT_EQ(got.unknown, nullptr);
    } else {
      ASSERT_NE(got.unknown, nullptr);
      EXPECT_STREQ(got.unknown, c.unknown);
    }
    EXPECT_EQ(Spelling, c.after);
  }
  Spelling = kRomaji;
}

}  // namespace
