// Runs of the whole program on the simulated desktop: the real main window with the one word
// NIHON (日本) and a selected player, other windows captured by dragging the capture icons onto
// them, a run started with Enter, and the keys a steady typist presses.
#pragma once

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "capture/capture.h"
#include "game/driver.h"
#include "game/phases.h"
#include "game/tick_clock.h"
#include "game/typing_target.h"
#include "platform/platform.h"
#include "platform/sim/sim.h"

class RunTest : public AppTest {
 protected:
  // The word folder and the roster, then the main window as the entry point opens it.
  static plat::Window OpenWithWordsAndPlayer() {
    MakeWords();
    MakePlayer();
    return Open();
  }

  // Drags the TopWindow or BottomWindow icon from the middle of its square to `to` (screen).
  static void DragIcon(CaptureRole role, plat::Point to) {
    sim::Drag(OnMain(role == CaptureRole::Top ? 60 : 120, 100), to);
  }

  // Drops the TopWindow icon on `topAt` and the BottomWindow icon on `bottomAt` (screen), and
  // confirms both boxes.
  static void CaptureAt(plat::Point topAt, plat::Point bottomAt) {
    sim::AnswerBox(plat::kIdOk);
    DragIcon(CaptureRole::Top, topAt);
    sim::AnswerBox(plat::kIdOk);
    DragIcon(CaptureRole::Bottom, bottomAt);
  }

  // Enter on the main window; true when it started a run (window hidden, GameActive set).
  static bool StartWithEnter() {
    Tap(plat::kVkReturn);
    return Flags.GameActive != 0 && !sim::IsShown(sim::MainWindow());
  }

  // The key a steady typist presses for the next byte to type.
  static int NextKeyToType() {
    const char next = Target.keys.Text()[0];
    return next == '-' ? static_cast<int>(plat::kVkMinus) : static_cast<unsigned char>(next);
  }
};
