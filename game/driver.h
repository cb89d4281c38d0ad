// The game driver: whether a run may start, starting it, the run's timer tick, and the keys of
// the main window (Enter, Escape, the arrows, and every other key for the run's mailbox).
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr unsigned kRunTimerId = 1000;
constexpr unsigned kRunTimerPeriodMs = 3;

// 0 when a run may start, otherwise the first reason against it: 1024 a run is active, 1025 the
// pointer is not on "T i m e A t t a c k", 1283 no word files (or none with a word that can be
// typed), 4306 no player selected, 1026 the TopWindow or BottomWindow not captured. Stores the
// HoverItem of Menu.LastPointer first.
std::int32_t CheckStart();

// Starts a run on the main window: the captured windows journaled, hook installed for it,
// window hidden, run state reset, tick rate measured afresh, GameActive set, the run's timer
// started. Only after CheckStart gave 0.
void StartRun(plat::Window window);

// The attempt of a click or the Enter key: StartRun when CheckStart allows it, otherwise the
// reason to ReportError (silent for 1024 and 1025).
void TryStartRun(plat::Window window);

// WM_TIMER: measures the tick rate and rebuilds the indents on every timer; for the run's timer
// steps the phase machine, and once the run is over gives the titles back, stops the timer,
// removes the hook, shows the window and opens "Finish".
void OnTimer(plat::Window window, unsigned timerId);

// WM_KEYDOWN. `keyFlags` are the high 16 bits of lParam, where plat::kKeyRepeatBit marks an
// automatic repeat.
void OnKeyDown(plat::Window window, int code, bool down, int repeatCount, unsigned keyFlags);
