// The program's entry: every backend's main() or WinMain hands over to BrimetMain.
#pragma once

#include "platform/platform.h"

// Claims the working folder, gives back the titles a crashed program left behind, registers the
// main window class, creates and shows the main window, runs the message loop and returns its
// exit code (the code given to PostQuitMessage). Returns 0 at once, without a loop, when another
// copy of the game holds the folder (after saying so, without touching "dat"), when the class
// cannot be registered or the window cannot be created. `showCommand` is
// the desktop's show request for the first window (nCmdShow); backends without one pass 1.
int BrimetMain(plat::Instance instance, int showCommand);

// Puts every subsystem's process-wide state back as at program start (flags, run state, tick
// clock, capture, word table, roster and record images, generator, menu and shell), so that
// BrimetMain can run again in the same process. For tests and the scenario runner; the program
// itself never calls it.
void ResetProgramState();
