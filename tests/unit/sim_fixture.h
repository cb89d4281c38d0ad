// A fresh simulated desktop per test, its script failures reported as test failures, and the
// main window of the driver stand-in at the top-left corner of the screen.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sim/sim.h"
#include "run_stand_in.h"

class SimTest : public testing::Test {
 protected:
  void SetUp() override {
    sim::Reset();
    sim::SetFailureHandler([](const std::string& failure) { ADD_FAILURE() << "desktop: " << failure; });
  }
  void TearDown() override {
    EXPECT_EQ(sim::UnusedAnswers(), 0) << "scripted box answers left over";
    EXPECT_EQ(sim::UnusedDialogScripts(), 0) << "dialog scripts left over";
    sim::SetFailureHandler(nullptr);
  }

  // Creates and shows the stand-in's main window (306 by 420 at the top-left corner).
  plat::Window OpenMainWindow() {
    EXPECT_TRUE(plat::RegisterWindowClass(sim::ModuleInstance(), "brimet", stand_in::WindowProc));
    plat::Window main = plat::CreateMainWindow(sim::ModuleInstance(), "brimet", "brimet", 306, 420);
    EXPECT_NE(main, nullptr);
    plat::ShowWindow(main, true);
    sim::Settle();
    return main;
  }

  // A point of the main window's client area in screen coordinates.
  static plat::Point OnMain(int x, int y) { return plat::ClientToScreen(sim::MainWindow(), plat::Point{x, y}); }
};

// True when `expected` occurs in `lines` in this order (other lines may come between).
inline testing::AssertionResult InOrder(const std::vector<std::string>& lines,
                                        const std::vector<std::string>& expected) {
  auto at = lines.begin();
  for (const std::string& line : expected) {
    at = std::find(at, lines.end(), line);
    if (at == lines.end()) return testing::AssertionFailure() << "missing in order: " << line;
    ++at;
  }
  return testing::AssertionSuccess();
}
