// Window capture: the TopWindow and the BottomWindow picked by dragging a capture icon onto
// them, their titles as they were, and giving those titles back.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int kCapturedTitleSize = 64;  // 63 bytes of title and a zero byte

// One process-wide instance, zero at program start.
struct CaptureState {
  plat::Window topWindow;  // replaced by every TopWindow release outside the main window
  plat::Window bottomWindow;
  char topTitle[kCapturedTitleSize];  // the title read at capture, cut to 63 bytes
  char bottomTitle[kCapturedTitleSize];
  std::int32_t topTitleSaved;  // a TopWindow title was read once; never cleared
  std::int32_t bottomTitleSaved;
  std::int32_t draggingTop;  // a drag of the TopWindow icon is in progress
  std::int32_t draggingBottom;
};
extern CaptureState Capture;

enum class CaptureRole { Top, Bottom };

// Press areas of the two capture icons in client coordinates, and where each icon is drawn.
constexpr plat::Rect kTopIconArea{38, 80, 86, 128};
constexpr plat::Rect kBottomIconArea{101, 80, 149, 128};
constexpr plat::Point kTopIconAt{46, 86};
constexpr plat::Point kBottomIconAt{109, 86};

// Messages of a capture, code page 932.
extern const char kCaptureNoWindowText[];  // no window under the release point
extern const char kCaptureNoTitleText[];   // the window has no title text that can be read
extern const char kCaptureConfirmTop[];    // format with the saved title for "%s"
extern const char kCaptureConfirmBottom[];

// WM_LBUTTONUP of the main window, at client point (x, y): ends a capture drag. A release
// outside the main window (its frame included) captures the window there for the dragged role.
void OnLButtonUp(plat::Window window, int x, int y, unsigned keyFlags);

// Captures the window under `client` (main-window client coordinates) for `role`: stores its
// handle, reads its title and confirms, or reports why it could not.
void CaptureWindowAt(plat::Window window, CaptureRole role, plat::Point client);

// Writes each saved title back to its window (TopWindow first); a role without a saved title is
// skipped. Then the title journal goes: nothing is left to give back. Called at the end of every
// run and when the main window is destroyed.
void RestoreCapturedTitles();

// Notes in the title journal ("dat/titles.jnl") each window and title that RestoreCapturedTitles
// would write back, replacing the journal in one step. Called when a run starts, before it
// writes its first title. Without a title to give back there is no journal.
void JournalCapturedTitles();

// At start, before anything is captured: gives back the titles of a journal that a program left
// behind. A journaled window gets its title back when it still exists and still shows a title the
// game writes during a run; one closed since, or showing a title of its own again, is left
// alone. Then the journal goes, and so does a journal that is not whole. Only a regular file is
// read or removed by that name.
void GiveBackJournaledTitles();

// The path of the title journal.
const char* TitleJournalPath();

// Program-start state, for tests and the scenario runner.
void ResetCapture();
