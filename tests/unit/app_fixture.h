// The whole program on a fresh simulated desktop, in a scratch working folder: helpers to lay
// out the folders "word" and "dat", to open the main window as the entry point does, to run
// BrimetMain with a script of user steps, and for runs: other windows captured by dragging the
// capture icons onto them, a run started with Enter, and the keys a steady typist presses.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/main_window.h"
#include "capture/capture.h"
#include "game/driver.h"
#include "game/phases.h"
#include "game/tick_clock.h"
#include "game/typing_target.h"
#include "platform/platform.h"
#include "platform/sim/sim.h"
#include "players_fixture.h"
#include "sim_fixture.h"

class AppTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    ResetProgramState();
  }

  // A word folder with one word whose keys are NIHON (日本).
  static void MakeWords() {
    std::filesystem::create_directory("word");
    WriteBytes("word/nihon.txt", Bytes{0x93, 0xFA, 0x96, 0x7B, '\n', 'N', 'I', 'H', 'O', 'N', '\n'});
  }
  // A roster with one player "taro" in slot 0, selected or not.
  static void MakePlayer(bool selected = true) {
    MakeDat();
    Bytes file = EmptyRosterFile();
    PutText(file, RosterNameOffset(0), "taro");
    PutInt32(file, kRosterSelectedOffset, selected ? 0 : -1);
    WriteBytes("dat/apname.dat", file);
  }

  // Registers the class and creates the main window as BrimetMain does, then lets the desktop
  // deliver what waits. The loop itself is not run: the test drives the desktop.
  static plat::Window Open() {
    EXPECT_TRUE(RegisterMainClass(sim::ModuleInstance()));
    EXPECT_TRUE(CreateMainWindow(sim::ModuleInstance(), 1));
    sim::Settle();
    return sim::MainWindow();
  }

  // The word folder and the roster, then the main window as the entry point opens it.
  static plat::Window OpenWithWordsAndPlayer() {
    MakeWords();
    MakePlayer();
    return Open();
  }

  // BrimetMain with the user's steps: each runs when the program waits for input; the program
  // must have ended once they are used up. Returns the exit code.
  static int RunProgram(std::vector<std::function<void()>> steps) {
    std::size_t next = 0;
    sim::SetIdleScript([&]() {
      if (next == steps.size()) return false;
      steps[next++]();
      return true;
    });
    const int code = BrimetMain(sim::ModuleInstance(), 1);
    sim::SetIdleScript(nullptr);
    return code;
  }

  static void MoveTo(int x, int y) {
    sim::MovePointer(OnMain(x, y));
    sim::Settle();
  }
  static void ClickAt(int x, int y) {
    sim::MovePointer(OnMain(x, y));
    sim::PressButton();
    sim::ReleaseButton();
    sim::Settle();
  }
  static void Tap(int vk) {
    sim::TapKey(vk);
    sim::Settle();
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

  // Two windows of other applications, `top` and `bottom`, captured by dragging the icons
  // onto them.
  void CaptureBoth() {
    top = sim::AddWindow("editor", {400, 0, 900, 300});
    bottom = sim::AddWindow("xterm", {400, 400, 900, 700});
    CaptureAt({600, 100}, {600, 500});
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

  ScratchFolder folder_;
  plat::Window top = nullptr;
  plat::Window bottom = nullptr;
};
