// The X11 desktop's state and the helpers its files share (internal to platform/x11).
//
// The backend implements platform.h on a Linux desktop with an X11 display: the game's own
// windows (the main window, boxes, dialogs from the templates) with GTK 3; other applications'
// windows and their titles with a connection of its own through Xlib; the keyboard hook with the
// RECORD extension and a keyboard grab on the root window; the message loop of platform/loop,
// waiting in GLib (x11_wait.cpp); files through platform/posix. Its files: x11_windows (the main
// window, the loop's desktop side, timers, clocks), x11_wait, x11_paint, x11_boxes (boxes, and
// what they share with dialogs), x11_dialogs, x11_others (others' windows and titles), x11_hook,
// x11_text (fonts, keys), x11_process (the folder claim, end signals).
// Limitations: it needs an X11 display (on Wayland only through Xwayland, and then only X11
// applications' windows are in reach) and the RECORD extension; the window manager has the last
// word on where boxes and dialogs appear; a title write that changes nothing is skipped; dialogs
// are laid out from template units with the nearest Japanese gothic font the system has, so their
// look follows GTK's theme.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/loop/message_loop.h"
#include "platform/posix/cp932.h"

#include <X11/Xlib.h>
#include <gtk/gtk.h>

namespace x11 {

enum class Kind { Main, Dialog, Other };

struct DialogControl {
  int id = -1;
  int kind = 0;  // ControlKind of the template
  GtkWidget* widget = nullptr;
};

// A title property as it was found on another application's window, kept to restore it exactly.
struct SavedProperty {
  bool present = false;
  Atom type = None;
  int format = 8;
  std::string bytes;  // as Xlib hands it over: a long per item of format 32
};

// A title property in a form that outlives the connection: its type by name and its items as
// the wire carries them (format 32 as 4 bytes each, least significant first).
struct PortableProperty {
  bool present = false;
  std::string typeName;
  int format = 8;  // 8, 16 or 32
  std::string items;
};

// The bytes of plat::TitleRestoreImage: both title properties, _NET_WM_NAME first. Unpack
// refuses anything that Pack did not make, whole.
std::string PackTitleImage(const PortableProperty& netName, const PortableProperty& wmName);
bool UnpackTitleImage(std::string_view image, PortableProperty& netName, PortableProperty& wmName);

struct WindowRecord {
  Kind kind = Kind::Other;
  bool alive = true;
  bool visible = false;
  // Main window
  GtkWidget* toplevel = nullptr;
  GtkWidget* area = nullptr;
  plat::WindowProc procedure = nullptr;
  cairo_surface_t* backing = nullptr;  // what the game last painted; the client area shows it
  int frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;  // as last reported
  // Dialog
  plat::DialogProc dialogProcedure = nullptr;
  std::vector<DialogControl> controls;
  bool ended = false;
  std::intptr_t result = 0;
  int comboGuard = 0;   // > 0 while the game changes a combo box: no notification then
  std::string preedit;  // the input method's text not yet committed in an edit field
  // Other application's window
  ::Window xid = 0;
  bool originalRead = false;  // the window's own title below was taken by ReadWindowTitle
  SavedProperty netName;      // _NET_WM_NAME as found
  SavedProperty wmName;       // WM_NAME as found
  std::string originalCp932;  // what ReadWindowTitle gave for it: writing it back restores both
  std::string shown;          // the title as we last wrote or restored it (code page 932)
  bool shownKnown = false;
};

struct Desktop {
  std::deque<WindowRecord> windows;
  std::map<::Window, std::size_t> others;  // XID -> index in windows
  plat::Window mainWindow = nullptr;
  plat::Window captured = nullptr;
  std::array<bool, 256> gtkKeyDown{};

  // Xlib connections of our own, beside GDK's: others' windows, titles and the keyboard grab.
  Display* xdisplay = nullptr;
  ::Window root = 0;
  Atom atomWmState = None, atomNetWmName = None, atomUtf8 = None, atomFrameExtents = None;
  bool writeEveryTitle = false;  // measurement switch: send writes that change nothing too
  unsigned long titleWrites = 0;
  unsigned long titleSkips = 0;
};

Desktop& X();

plat::Window HandleOf(std::size_t index);
WindowRecord* Find(plat::Window window);      // null for a foreign handle
WindowRecord* FindLive(plat::Window window);  // null also once destroyed or closed
plat::Window NewRecord(WindowRecord record);

// The desktop's side of the message loop (platform/loop): its clock, and input into the queue.
std::uint64_t NowMs();
void Post(plat::Window window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

// Device pixels per pixel of our own windows (GDK_SCALE, or what the desktop set): GTK places
// and sizes our windows, and reports pointer positions, in the latter; Xlib and other windows
// count the former.
int DesktopScale();

// Waiting for the desktop (x11_wait.cpp). PumpDesktop lets GTK, RECORD and our connection handle
// what has arrived, without waiting. WaitForDesktop waits until something arrives and handles
// it, or until `deadlineMs` (NowMs's clock; none: no limit). WatchOwnDescriptor has `handler`
// called when `fd` is readable: a handler that only posts messages or drops events and never
// calls GTK; `lazy` when it may wait for the next time GLib is asked (a run then watches it less
// often).
void PumpDesktop();
void WaitForDesktop(std::optional<std::uint64_t> deadlineMs);
void WatchOwnDescriptor(int fd, bool lazy, gboolean (*handler)(gint fd, GIOCondition condition, gpointer data));

// Boxes and dialogs as modal windows (x11_boxes.cpp): their frame (a caption, a close box where
// they have one; no minimise or maximise), in front of their owner and modal, and the owner given
// the keyboard focus again once they close, as on Windows.
void DialogFrame(GtkWindow* window, bool closeBox);
void KeepInFront(GtkWindow* window, plat::Window owner);
void GiveFocusBack(plat::Window owner);

// A draw context over a cairo context that GTK hands a drawing area's "draw" (a dialog's
// Picture), for the time of that signal; freed by FreeCairoContext, which leaves `cr` to GTK.
plat::DrawContext WrapCairoContext(cairo_t* cr);
void FreeCairoContext(plat::DrawContext context);

// Fonts: the Pango family standing for a face name, and the dialog font's base units.
std::string FamilyFor(std::string_view faceUtf8, bool proportional);
void DialogBaseUnits(const std::string& family, int points, int& baseX, int& baseY);
void InstallDialogStyle();

// Xlib side.
bool OpenOthers();
void CloseOthers();  // at the end of the program
void ReleaseKeyboardGrab();
void ReapplyKeyboardGrab();
bool StartKeySource();  // RECORD and our connection's event drain; false without RECORD

// SIGTERM, SIGHUP and SIGINT close the program as its close box does, from the main loop; a
// second one while the first is handled ends the process at once. A SIGHUP ignored from the
// start (nohup) stays ignored. False when they cannot be watched.
bool WatchEndSignals();

// The key code table: virtual key of an X keysym (0 for none).
int VirtualKeyOf(unsigned long keysym);
// The scan code of an X key code, which counts from 8 on the usual servers.
constexpr unsigned ScanCodeOf(unsigned keycode) { return keycode > 8 ? keycode - 8 : 0; }

}  // namespace x11
