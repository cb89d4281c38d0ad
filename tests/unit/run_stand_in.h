// A stand-in for the game driver, doing what StartRun, OnTimer and OnKeyDown do with the pieces
// of a run (hook, tick clock, indents, phase machine, capture), so that runs can be played on
// the simulated desktop before the driver itself exists. It stops short of the "Finish" dialog.
#pragma once

#include <cstdint>
#include <cstring>

#include "capture/capture.h"
#include "game/keyboard_hook.h"
#include "game/phases.h"
#include "game/tick_clock.h"
#include "game/typing_target.h"
#include "platform/platform.h"
#include "support/random.h"
#include "words/word_library.h"

namespace stand_in {

constexpr unsigned kRunTimer = 1000;
constexpr unsigned kRunTimerPeriod = 3;

// StartRun: hook, hidden window, run state, a fresh tick-rate measurement, the run's timer.
inline void StartRun(plat::Window window) {
  InstallKeyboardHook(window);
  plat::ShowWindow(window, false);
  ResetRunState();
  RestartTickClock();
  Flags.GameActive = 1;
  plat::StartTimer(window, kRunTimer, kRunTimerPeriod);
}

// The end of a run in OnTimer, without the "Finish" dialog.
inline void EndRun(plat::Window window) {
  RestoreCapturedTitles();
  if (Flags.GameActive != 0) plat::StopTimer(window, kRunTimer);
  RemoveKeyboardHook();
  plat::ShowWindow(window, true);
  plat::InvalidateWindow(window);
  Flags.GameActive = 0;
  Flags.GameFinished = 0;
  Flags.TitleRedraw = 1;
}

inline void OnTimer(plat::Window window, unsigned id) {
  MeasureTickRate();
  BuildTitleIndents();
  if (id != kRunTimer) return;
  AdvancePhase();
  if (Flags.GameFinished != 0) EndRun(window);
}

inline void OnKeyDown(std::uintptr_t code, std::intptr_t lParam) {
  switch (code) {
    case plat::kVkLeft:
      if (Indent.bottomCount > 0) --Indent.bottomCount;
      return;
    case plat::kVkUp:
      if (Indent.topCount + 1 < 32) ++Indent.topCount;
      Flags.TitleRedraw = 1;
      return;
    case plat::kVkRight:
      if (Indent.bottomCount + 1 < 32) ++Indent.bottomCount;
      return;
    case plat::kVkDown:
      if (Indent.topCount > 0) --Indent.topCount;
      Flags.TitleRedraw = 1;
      return;
    default:
      if ((lParam & plat::kKeyRepeatBit) != 0) return;  // an automatic repeat
      if (Flags.GameActive != 0) Flags.PendingKey = static_cast<std::int32_t>(code);
  }
}

// The press on a capture icon (OnLButtonDown's first spot test).
inline void OnLButtonDown(plat::Window window, int x, int y) {
  const plat::Point at{x, y};
  std::int32_t* dragging = kTopIconArea.Contains(at)      ? &Capture.draggingTop
                           : kBottomIconArea.Contains(at) ? &Capture.draggingBottom
                                                          : nullptr;
  if (dragging == nullptr) return;
  plat::CapturePointer(window);
  plat::SetCursor(plat::Cursor::Capture);
  *dragging = 1;
  plat::InvalidateWindow(window);
}

inline std::intptr_t WindowProc(plat::Window window, unsigned message, std::uintptr_t wParam,
                                std::intptr_t lParam) {
  switch (message) {
    case plat::kWmTimer:
      OnTimer(window, static_cast<unsigned>(wParam));
      return 0;
    case plat::kWmKeyDown:
      OnKeyDown(wParam, lParam);
      return 0;
    case plat::kWmLButtonDown:
      OnLButtonDown(window, plat::PointParamX(lParam), plat::PointParamY(lParam));
      return 0;
    case plat::kWmLButtonUp:
      OnLButtonUp(window, plat::PointParamX(lParam), plat::PointParamY(lParam), static_cast<unsigned>(wParam));
      return 0;
    case plat::kWmPaint: {
      plat::DrawContext context = plat::BeginPaint(window);
      plat::EndPaint(window, context);
      return 0;
    }
    case plat::kWmDestroy:
      RestoreCapturedTitles();
      RemoveKeyboardHook();
      if (Flags.GameActive != 0) plat::StopTimer(window, kRunTimer);
      plat::PostQuitMessage(0);
      return 0;
    default:
      return plat::DefaultWindowProc(window, message, wParam, lParam);
  }
}

// The game's state as at program start, with a word table of the given display/key pairs.
inline void ResetGame(std::initializer_list<std::pair<const char*, const char*>> pairs, std::uint32_t seed = 7) {
  ResetGameFlags();
  ResetTickClock();
  ResetPhases();
  ResetCapture();
  Indent = TitleIndent{};
  Target.display.Assign("", 0);
  Target.keys.Assign("", 0);
  Target.typed = 0;
  Target.keyCount = 0;
  ResetWordLibrary();
  int line = 0;
  for (const auto& [display, keys] : pairs) {
    std::strncpy(Words.WordTable[line++], display, kMaxWordLineBytes);
    std::strncpy(Words.WordTable[line++], keys, kMaxWordLineBytes);
  }
  Words.WordLineCount = line;
  Words.WordFileCount = 1;
  SeedRandom(seed);
}

// The key a steady typist presses for the next byte to type.
inline int NextKeyToType() {
  const char next = Target.keys.Text()[0];
  return next == '-' ? static_cast<int>(plat::kVkMinus) : static_cast<unsigned char>(next);
}

}  // namespace stand_in
