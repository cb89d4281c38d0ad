// A fresh simulated desktop per test, its script failures reported as test failures, and a bare
// main window at the top-left corner of the screen to own the dialogs and boxes under test. Runs
// and captures use the program's own main window (app_fixture.h).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/sim.h"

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

  // Creates and shows a main window of class "brimet" (306 by 420 at the top-left corner) that
  // only paints nothing and ends the loop when destroyed; it plays no part in any game.
  plat::Window OpenMainWindow() {
    EXPECT_TRUE(plat::RegisterWindowClass(sim::ModuleInstance(), "brimet", BareWindowProc));
    plat::Window main = plat::CreateMainWindow(sim::ModuleInstance(), "brimet", "brimet", 306, 420);
    EXPECT_NE(main, nullptr);
    plat::ShowWindow(main, true);
    sim::Settle();
    return main;
  }

  static std::intptr_t BareWindowProc(plat::Window window, unsigned message, std::uintptr_t wParam,
                                      std::intptr_t lParam) {
    switch (message) {
      case plat::kWmPaint: plat::EndPaint(window, plat::BeginPaint(window)); return 0;
      case plat::kWmDestroy: plat::PostQuitMessage(0); return 0;
      default: return plat::DefaultWindowProc(window, message, wParam, lParam);
    }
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
