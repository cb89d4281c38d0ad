// The game's command line: --strict chooses the line-as-written rule, --data-dir names a folder,
// anything else is refused without changing the rule, -h, --help and --version ask for texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"
#include "game/typing_target.h"
#include "game/romaji.h"

namespace {

// One row: the arguments (with no program name in front), the spelling rule set before the call,
// the expected outcome, the argument that is named as unknown (nullptr when none), the rule
// afterwards, and the expected folder.
struct OptionsCase {
  std::vector<const char*> arguments;
  SpellingMode before;
  ProgramOptions::Outcome outcome;
  const char* unknown;
  SpellingMode after;
  const char* dataFolder;
};

// An empty command line turns kStrict into kRomaji, so a line that is accepted sets the rule
// afresh. A refused line leaves it exactly as it was, even after a good --strict. "--data-dir
// --strict" takes "--strict" as the folder, so the rule is not set.
TEST(ProgramOptionsTest, SetsTheSpellingAndTheFolderOnlyFromACommandLineOfKnownOptions) {
  constexpr auto kRomaji = SpellingMode::kRomaji;
  constexpr auto kStrict = SpellingMode::kStrict;
  constexpr auto kPlay = ProgramOptions::kPlay;
  constexpr auto kUnknown = ProgramOptions::kUnknown;
  constexpr auto kMissing = ProgramOptions::kMissingFolder;
  const OptionsCase cases[] = {
      {{}, kStrict, kPlay, nullptr, kRomaji, nullptr},
      {{"--strict"}, kRomaji, kPlay, nullptr, kStrict, nullptr},
      {{"--strict", "--strict"}, kRomaji, kPlay, nullptr, kStrict, nullptr},
      // Refused whole, even after a good option; the rule stays as it was.
      {{"--strict", "--bogus"}, kRomaji, kUnknown, "--bogus", kRomaji, nullptr},
      {{"--STRICT"}, kRomaji, kUnknown, "--STRICT", kRomaji, nullptr},
      {{"-strict"}, kRomaji, kUnknown, "-strict", kRomaji, nullptr},
      {{"--strict=1"}, kRomaji, kUnknown, "--strict=1", kRomaji, nullptr},
      {{"word"}, kStrict, kUnknown, "word", kStrict, nullptr},
      {{""}, kRomaji, kUnknown, "", kRomaji, nullptr},
      {{"--strict", "--help"}, kRomaji, ProgramOptions::kHelp, nullptr, kRomaji, nullptr},
      {{"-h"}, kRomaji, ProgramOptions::kHelp, nullptr, kRomaji, nullptr},
      {{"--version", "--bogus"}, kRomaji, ProgramOptions::kVersion, nullptr, kRomaji, nullptr},
      // The first argument that is no option is the one named.
      {{"--bogus", "--help"}, kRomaji, kUnknown, "--bogus", kRomaji, nullptr},
      // The folder: as the next argument or after "=", taken as given (blanks, a leading "-");
      // the last one given counts.
      {{"--data-dir", "/tmp/my words"}, kStrict, kPlay, nullptr, kRomaji, "/tmp/my words"},
      {{"--data-dir=rel/dir", "--strict"}, kRomaji, kPlay, nullptr, kStrict, "rel/dir"},
      {{"--data-dir", "--strict"}, kRomaji, kPlay, nullptr, kRomaji, "--strict"},
      {{"--data-dir", "a", "--data-dir", "b"}, kRomaji, kPlay, nullptr, kRomaji, "b"},
      {{"--data-dir"}, kStrict, kMissing, nullptr, kStrict, nullptr},
      {{"--data-dir", ""}, kStrict, kMissing, nullptr, kStrict, nullptr},
      {{"--data-dir="}, kStrict, kMissing, nullptr, kStrict, nullptr},
      {{"--data-dir", "x", "--bogus"}, kStrict, kUnknown, "--bogus", kStrict, nullptr},
      {{"--data-dirx"}, kRomaji, kUnknown, "--data-dirx", kRomaji, nullptr},
  };
  for (const OptionsCase& c : cases) {
    std::string line;
    // Each argument is quoted in the trace, so an empty argument shows up as ''.
    for (const char* a : c.arguments) line += std::string(" '") + a + "'";
    SCOPED_TRACE("arguments:" + line);
    // Spelling is set before each call so that "left unchanged" can be told apart from "set".
    Spelling = c.before;
    const ProgramOptions got = ApplyProgramOptions(static_cast<int>(c.arguments.size()), c.arguments.data());
    EXPECT_EQ(got.outcome, c.outcome);
    // Separates nullptr from an empty string: the row for "" expects unknown to be "", not
    // nullptr.
    if (c.unknown == nullptr) {
      EXPECT_EQ(got.unknown, nullptr);
    } else {
      ASSERT_NE(got.unknown, nullptr);
      EXPECT_STREQ(got.unknown, c.unknown);
    }
    if (c.dataFolder == nullptr) {
      EXPECT_EQ(got.dataFolder, nullptr);
    } else {
      ASSERT_NE(got.dataFolder, nullptr);
      EXPECT_STREQ(got.dataFolder, c.dataFolder);
    }
    EXPECT_EQ(Spelling, c.after);
  }
  // Spelling is global; it is put back to kRomaji so later tests do not inherit it.
  Spelling = kRomaji;
}

TEST(ProgramOptionsTest, PracticeOnlyWhenAsked) {
  const char* practice[] = {"--practice", "--strict"};
  ASSERT_EQ(ApplyProgramOptions(2, practice).outcome, ProgramOptions::kPlay);
  EXPECT_TRUE(Practice.enabled);
  EXPECT_EQ(Spelling, SpellingMode::kStrict);
  // The call with no arguments must clear the enabled flag left by the call before it, so each
  // accepted line sets the practice flag afresh.
  ASSERT_EQ(ApplyProgramOptions(0, nullptr).outcome, ProgramOptions::kPlay);
  EXPECT_FALSE(Practice.enabled) << "never by default: it changes the word draw";
  const char* refused[] = {"--practice", "--bogus"};
  // Cleared by hand first, so the check below shows that a refused line never turns practice on.
  Practice.enabled = false;
  ASSERT_EQ(ApplyProgramOptions(2, refused).outcome, ProgramOptions::kUnknown);
  EXPECT_FALSE(Practice.enabled);
  Spelling = SpellingMode::kRomaji;
}

TEST(ProgramOptionsTest, SaysWhyACommandLineIsRefused) {
  const char* bogus[] = {"--bogus"};
  EXPECT_EQ(ProgramOptionsRefusal(ApplyProgramOptions(1, bogus)), "brimet: unknown option \"--bogus\"\n");
  const char* missing[] = {"--data-dir"};
  EXPECT_EQ(ProgramOptionsRefusal(ApplyProgramOptions(1, missing)),
            "brimet: --data-dir needs a folder: --data-dir DIR\n");
  // A line that is accepted gives an empty refusal text.
  EXPECT_EQ(ProgramOptionsRefusal(ApplyProgramOptions(0, nullptr)), "");
  Spelling = SpellingMode::kRomaji;
}

}  // namespace
