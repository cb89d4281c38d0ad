// The player and result dialogs on the simulated desktop: a fresh desktop with a main window, a
// scratch working folder holding "dat", and the roster and record book at their start state.
#pragma once

#include <string>
#include <vector>

#include "app/app_instance.h"
#include "platform/sim/sim.h"
#include "players_fixture.h"
#include "sim_fixture.h"

class PlayersSimTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    MakeDat();
    ResetPlayersState();
    AppInstance = sim::ModuleInstance();
    main = OpenMainWindow();
    sim::ClearTranscript();
  }
  void TearDown() override {
    AppInstance = nullptr;
    SimTest::TearDown();
  }

  // Writes a roster file with these names (slots 0 to 9) and loads it, as start-up does.
  static void StartWithRoster(const std::vector<std::string>& names, std::int32_t selected) {
    Bytes file = EmptyRosterFile();
    for (std::size_t slot = 0; slot < names.size(); ++slot) PutText(file, RosterNameOffset(static_cast<int>(slot)), names[slot]);
    PutInt32(file, kRosterSelectedOffset, selected);
    WriteBytes("dat/apname.dat", file);
    LoadOrCreateRoster();
  }

  // What the dialogs did and what the user did in them, with the boxes shown.
  static std::vector<std::string> Seen() { return sim::Transcript(sim::kDialogs | sim::kControls | sim::kBoxes); }

  ScratchFolder folder_;
  plat::Window main = nullptr;
};
