// brimet-scenario given inputs that are not scenario files, or an output that cannot be
// written: it refuses them with a message and a status, and never hangs or fills the memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "odd_entries.h"
#include "scratch_folder.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder for the inputs of one test.
class ScenarioCliTest : public ScratchFolderTest {
 protected:
  ScenarioCliTest() : ScratchFolderTest("brimet_scenario_cli_") {}
};

TEST_F(ScenarioCliTest, RefusesInputsThatAreNotRegularFilesOrTooLarge) {
  MakePipe(Path("pipe.scn"));
  Write("large.scn", "run\nclose\n");
  fs::resize_file(Path("large.scn"), (std::size_t{16} << 20) + 1);  // sparse: no disk needed
  const struct {
    std::string file;
    const char* message;
  } cases[] = {
      {"/dev/zero", "not a regular file"},
      {Path("pipe.scn"), "not a regular file"},
      {Path("large.scn"), "larger than 16777216 bytes"},
      {Path("missing.scn"), "no such file"},
  };
  const PipeWatch watch({Path("pipe.scn")});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const ProgramResult r = RunProgram(SCENARIO_PATH, {c.file});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("brimet-scenario: cannot read " + c.file + ": " + c.message), std::string::npos) << r.err;
  }
  EXPECT_FALSE(watch.Opened());
}

// "00*1000000" repeated: a small file that would make files of many gigabytes.
TEST_F(ScenarioCliTest, RefusesFilesOverTheSetupLimit) {
  std::string text = "file big hex";
  for (int i = 0; i < 17; ++i) text += " 00*1000000";
  Write("big.scn", text + "\nrun\nclose\n");
  const ProgramResult r = RunProgram(SCENARIO_PATH, {Path("big.scn")});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("big.scn:1: the scenario's files hold more than 16777216 bytes in all"), std::string::npos)
      << r.err;
}

TEST_F(ScenarioCliTest, OutputThatCannotBeWrittenIsStatus2) {
  Write("empty.scn", "run\nclose\n");
  for (const std::string& argument : {Path("empty.scn"), std::string("--help")}) {
    SCOPED_TRACE(argument);
    const ProgramResult r = RunProgram(SCENARIO_PATH, {argument}, "/dev/full");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("brimet-scenario: cannot write the output"), std::string::npos) << r.err;
  }
}

}  // namespace
