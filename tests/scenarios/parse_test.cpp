// Reading scenario files: a mistyped line is refused with its number and a message that says
// what is wrong, before anything runs; a well-formed file keeps every setting and step.
#include <gtest/gtest.h>

#include <string>

#include "tools/scenario/commands.h"

namespace {

// One row: the scenario text, the 1-based line at which Parse must refuse it, and the exact
// message.
struct BadLine {
  const char* text;
  int line;
  const char* message;
};

class ScenarioParse : public testing::TestWithParam<BadLine> {};

// Line and message are compared exactly, so a change to any message's wording must be made in its
// row too.
TEST_P(ScenarioParse, RefusesTheLineWithItsNumber) {
  scenario::Scenario parsed;
  scenario::ParseError error;
  ASSERT_FALSE(scenario::Parse(GetParam().text, parsed, error));
  EXPECT_EQ(error.line, GetParam().line);
  EXPECT_EQ(error.message, GetParam().message);
}

// A bad line a row: the scenario, the line it is refused at, and the message.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Lines, ScenarioParse,
    testing::Values(
        // The parts of the file and their order.
        BadLine{"seed 1\n", 2, "no \"run\" line: the program never starts"},
        BadLine{"\"x\"\nrun\n", 1, "a line begins with a command, not a quote"},
        BadLine{"key ENTER\nrun\n", 1, "unknown setup line \"key\" (the timeline begins after \"run\")"},
        BadLine{"run\nseed 3\n", 2, "unknown step \"seed\""},
        BadLine{"run\nrun now\n", 2, "unexpected \"now\""},
        // Words and quotes.
        BadLine{"run\nkeys \"ABC\n", 2, "a quote is not closed"},
        BadLine{"run\nkeys \"\\q\"\n", 2, "unknown escape \\q"},
        BadLine{"run\nkeys \"\\x4\"\n", 2, "\\x needs two hex digits"},
        // Setup lines.
        BadLine{"seed 99999999999\nrun\n", 1, "a seed out of range"},
        BadLine{"spelling \"romaji\"\nrun\n", 1, "expected romaji or strict"},
        BadLine{"date 2025-13-01\nrun\n", 1, "expected a date as YYYY-MM-DD"},
        BadLine{"frame 1 2 3\nrun\n", 1, "expected a frame size"},
        BadLine{"folder ../x\nrun\n", 1, "a path must stay inside the working folder"},
        BadLine{"file a.txt abc\nrun\n", 1, "expected the content in quotes"},
        BadLine{"file a.bin hex 41*x\nrun\n", 1, "bad repeat in \"41*x\""},
        // A file's content on the lines below: refused at the "file" line, or where it ends.
        BadLine{"file a.txt <<END\nabc\nrun\n", 1, "no line \"END\" ends the file's content"},
        BadLine{"file a.bin hex <<END\n41 42\nzz\nEND\nrun\n", 1, "bad hex byte \"zz\""},
        BadLine{"file a.bin hex <<END\n41\nEND\nbogus\nrun\n", 4,
                "unknown setup line \"bogus\" (the timeline begins after \"run\")"},
        BadLine{"file a.bin hex 00*1000000 00*1000000 00*1000000 00*1000000 00*1000000 00*1000000 00*1000000 "
                "00*1000000 00*1000000 00*1000000 00*1000000 00*1000000 00*1000000 00*1000000 00*1000000 "
                "00*1000000 00*777216\nfile b.txt <<END\nabc\nEND\nrun\n",
                4, "the scenario's files hold more than 16777216 bytes in all"},
        // Steps and their words.
        BadLine{"run\nkey ENTR\n", 2, "unknown key \"ENTR\""},
        BadLine{"run\nhold A 3 every 4000000\n", 2, "milliseconds (at most 3600000) out of range"},
        BadLine{"run\nkeys \"abc\"\n", 2, "the keys are A-Z, 0-9, blank and \"-\""},
        BadLine{"run\ndrag 1 2 3 4\n", 2, "expected \"to\""},
        BadLine{"run\nmove screen 1\n", 2, "expected y"},
        BadLine{"answer maybe\nrun\n", 1, "expected ok, yes or no"},
        BadLine{"window a \"x\" 0 0 1 1\nrun\ntype a every 0\n", 3, "a typist needs at least 1 ms between keys"},
        BadLine{"window a \"x\" 0 0 1 1\nrun\ntype a 5\n", 3, "expected \"keys\" after the count"},
        BadLine{"run\ndialog 136: press Nope\n", 2, "dialog 136 has no control \"Nope\""},
        BadLine{"run\ndialog 136: press OK press OK\n", 2, "expected \";\" between dialog actions"},
        BadLine{"run\nshow colours\n", 2, "unknown category \"colours\""},
        BadLine{"run\ntimes maybe\n", 2, "expected on or off"},
        // Windows: added once, under a name of their own; a named one must be added somewhere.
        BadLine{"window main \"x\" 0 0 1 1\nrun\n", 1, "\"main\" is reserved"},
        BadLine{"window a \"x\" 0 0 1 1\nrun\nwindow a \"y\" 0 0 1 1\n", 3, "a window \"a\" exists already"},
        BadLine{"run\nwait-title main \"x\"\n", 2, "no window \"main\""},
        BadLine{"run\nclick zz\nfocus yy\n", 2, "no window \"zz\""},
        BadLine{"run\ndrag 1 2 to zz\n", 2, "no window \"zz\""},
        BadLine{"run\nfocus q\nwait x\n", 3, "expected milliseconds (at most 3600000)"}));
// clang-format on

TEST(ScenarioParseWellFormed, KeepsTheSetupAndEveryStepInOrder) {
  // The first "run" ends the setup, the second is a step of the timeline, and the lines after "===
  // transcript" become the expected output.
  const char* text =
      "seed 3\n"
      "date 2024-01-02\n"
      "frame 1 2 3 4\n"
      "spelling strict\n"
      "file word/a.txt <<END\n"
      "日本\n"
      "END\n"
      "file x hex 41 00*2 \"z\"\n"
      "window memo \"t\" 0 0 100 100  # a comment\n"
      "answer ok\n"
      "run\n"
      "focus main\n"
      "click memo\n"
      "hold A 3 every 5\n"
      "type memo 3 keys every 2\n"
      "dialog 136: press OK; tab\n"
      "run\n"
      "close\n"
      "=== transcript\n"
      "exit 0\n";
  scenario::Scenario parsed;
  scenario::ParseError error;
  // On failure the refused line and its message are printed.
  ASSERT_TRUE(scenario::Parse(text, parsed, error)) << error.line << ": " << error.message;
  EXPECT_EQ(parsed.seed, 3u);
  EXPECT_TRUE(parsed.dateSet);
  EXPECT_EQ(parsed.date.year, 2024);
  EXPECT_TRUE(parsed.strict);
  EXPECT_EQ(parsed.frame[3], 4);
  ASSERT_EQ(parsed.files.size(), 2u);
  // The content is taken from the lines between "<<END" and "END", each keeping its newline.
  EXPECT_EQ(parsed.files[0].bytes, "\x93\xfa\x96\x7b\n");  // 日本 in code page 932
  // "41 00*2 \"z\"" gives 0x41, two zero bytes, then the quoted text; the explicit length keeps
  // the zeros, which would otherwise end the string.
  EXPECT_EQ(parsed.files[1].bytes, std::string("A\0\0z", 4));

  // Only "window" and "answer" are kept as commands before the run; seed, date, frame, spelling
  // and file go into fields of their own.
  ASSERT_EQ(parsed.before.size(), 2u);
  EXPECT_EQ(parsed.before[0].command->name, "window");
  // The source keeps the line's text without the trailing "# a comment" and the blanks before it.
  EXPECT_EQ(parsed.before[0].source, "window memo \"t\" 0 0 100 100");
  EXPECT_EQ(parsed.before[1].command->name, "answer");

  std::vector<std::string> names;
  for (const scenario::Step& step : parsed.steps) names.emplace_back(step.command->name);
  EXPECT_EQ(names, (std::vector<std::string>{"focus", "click", "hold", "type", "dialog", "run", "close"}));
  const scenario::Step& hold = parsed.steps[2];
  // "hold A 3 every 5" is the fourteenth line of the text, counting the content and "END" lines of
  // the file.
  EXPECT_EQ(hold.line, 14);
  EXPECT_EQ(hold.vk, 'A');
  EXPECT_EQ(hold.count, 3);
  EXPECT_EQ(hold.ms, 5u);
  EXPECT_EQ(parsed.steps[3].count, 3);
  // "press OK; tab" splits at ";" into two actions.
  EXPECT_EQ(parsed.steps[4].actions.size(), 2u);
  // Only the second "run" step starts the program; "close" does not.
  EXPECT_TRUE(scenario::StartsProgram(parsed.steps[5]));
  EXPECT_FALSE(scenario::StartsProgram(parsed.steps[6]));
  EXPECT_EQ(parsed.expected, "exit 0\n");
}

}  // namespace
