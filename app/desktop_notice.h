// The notice of a desktop that limits the game. Under Xwayland (a Wayland desktop that runs X11
// programs) only X11 programs' windows can be captured, and keys typed while a Wayland window has
// the focus never reach the game: the player is told so once at start, and can ask not to be told
// again, which is remembered in the folder "dat".
#pragma once

#include <string>

#include "platform/platform.h"

enum class DesktopNotice {
  kNone,
  kXwayland,  // X11 through Xwayland on a Wayland desktop
};

// What the entry point found about the desktop, set before BrimetMain; kNone at program start.
extern DesktopNotice StartNotice;
void ResetStartNotice();

extern const char kNoticeCaption[];       // お知らせ
extern const char kTextXwaylandNotice[];  // the notice, ending in the question whether to show it again

// The file that holds the player's "not again": "dat" and "no-xwayland-notice" joined by the
// platform's separator. Only its presence counts.
std::string NoticeOffPath();

// Called once the main window shows: shows StartNotice in a box with はい and いいえ owned by
// `window`, unless the file NoticeOffPath() exists. はい (do not show it again) writes that file.
void ShowStartNotice(plat::Window window);
