// The whole program on a fresh simulated desktop, in a scratch working folder: helpers to lay
// out the folders "word" and "dat", to open the main window as the entry point does, and to run
// BrimetMain with a script of user steps.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/main_window.h"
#include "platform/sim/sim.h"
#include "players_fixture.h"

class AppTest : public testing::Test {
 protected:
  void SetUp() override {
    sim::Reset();
    sim::SetFailureHandler([](const std::string& failure) { ADD_FAILURE() << "desktop: " << failure; });
    ResetProgramState();
  }
  void TearDown() override {
    EXPECT_EQ(sim::UnusedAnswers(), 0) << "scripted box answers left over";
    EXPECT_EQ(sim::UnusedDialogScripts(), 0) << "dialog scripts left over";
    sim::SetFailureHandler(nullptr);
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

  static plat::Point OnMain(int x, int y) { return plat::ClientToScreen(sim::MainWindow(), plat::Point{x, y}); }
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

  // Two windows of other applications, captured by dragging the icons onto them.
  void CaptureBoth() {
    top = sim::AddWindow("editor", {400, 0, 900, 300});
    bottom = sim::AddWindow("xterm", {400, 400, 900, 700});
    sim::AnswerBox(plat::kIdOk);
    sim::AnswerBox(plat::kIdOk);
    sim::Drag(OnMain(60, 100), {600, 100});
    sim::Drag(OnMain(120, 100), {600, 500});
  }

  ScratchFolder folder_;
  plat::Window top = nullptr;
  plat::Window bottom = nullptr;
};
