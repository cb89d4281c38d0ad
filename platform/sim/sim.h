// The simulated desktop: a desktop in memory on which the game runs in tests and in the
// scenario runner. It implements platform.h and records everything the game does to the
// desktop, in order, as a transcript of readable lines.
//
// What it simulates:
//  - top-level windows of other applications (title in code page 932, rectangle, z-order: the
//    last added lies on top; closable), and the game's own windows (the main window and the
//    dialogs) with a frame of adjustable size;
//  - a pointer in screen coordinates with one button, pointer capture, and keyboard focus;
//  - a keyboard with a down-state table: pressing a key that is down again is an automatic
//    repeat (kKeyRepeatBit); releases never arrive as key presses;
//  - the keyboard hook: between SetHook and ResetHook every key press goes to the SetHandle
//    window and to no application; otherwise to the focused window (the main window only while
//    it is shown);
//  - a millisecond clock that only the test advances, timers whose pace the test sets (with
//    jitter from the sim's own seeded generator), a calendar clock and a local date;
//  - the message loop of platform/loop in Win32's order, nested loops for boxes and dialogs included;
//  - message boxes answered from a queue of scripted answers, dialogs built from the game's
//    templates and driven by scripted user actions (texts, combo picks, buttons, keyboard);
//  - painting, recorded draw call by draw call, of the main window and of dialogs' pictures.
// Nothing waits for real time and nothing hangs: a box or dialog left without a script, or a
// message loop left without input, is reported as a failure and closed.
// It uses the message loop of platform/loop (its "wait for the desktop" is the scenario's next
// step) and the files of platform/posix, in the working folder of the test. Limitations: no
// pixels (draw calls are recorded, not drawn), no real fonts or text widths, no input method, no
// window manager (frames are fixed sizes set by the test), titles given back as their text only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/cp932.h"  // Utf8ToCp932, with which tests write Japanese texts readably

namespace sim {

// ---------------------------------------------------------------------------------------------
// The desktop

// Empties the desktop: no windows, no classes, no timers, no scripts, an empty transcript, the
// clock at 0 (reading `clockStart`), frames, calendar and date at their defaults, and the
// jitter generator seeded with `seed`. Fonts survive: the game may create them before any
// desktop exists.
void Reset(std::uint32_t seed = 1);

// The module instance the game loads its resources from.
plat::Instance ModuleInstance();

// A window of another application, put on top of all others; its transcript number is its
// position in the order of adding (1, 2, ...). An empty title is a window without title text.
plat::Window AddWindow(std::string_view titleCp932, plat::Rect rect);
// Closes another application's window: later reads and writes of its title fail.
void CloseWindow(plat::Window window);
bool IsOpen(plat::Window window);
// Whether its title can be read at all (a hung application's cannot).
void SetTitleReadable(plat::Window window, bool readable);
// The window's current title, code page 932.
std::string TitleOf(plat::Window window);
// How the transcript names a window: "main", "dialog 138", or the number of another one.
std::string NameOf(plat::Window window);

// The game's main window, null before it is created or after it is destroyed.
plat::Window MainWindow();
bool IsShown(plat::Window window);
// Frame sizes of the game's top-level windows: client area = outer rectangle less these.
void SetFrame(int left, int top, int right, int bottom);

// Keyboard focus: the main window, a dialog, another application's window, or null.
void FocusWindow(plat::Window window);
plat::Window FocusedWindow();

// ---------------------------------------------------------------------------------------------
// Clocks

// What MillisecondClock reads now; later readings count on from it (and wrap after 2^32).
void SetMillisecondClock(std::uint32_t reading);
std::uint32_t MillisecondReading();
// Milliseconds of desktop time since Reset.
std::uint64_t Elapsed();

// The pace at which the desktop delivers timer ticks: each interval is drawn from
// [minMs, maxMs] whatever period the game asked for, unless the game asked for a longer one.
// (0, 0), the default, delivers every timer at exactly its requested period.
void SetTickPeriod(unsigned minMs, unsigned maxMs);

void SetCalendarSeconds(std::uint32_t seconds);
void SetLocalDate(plat::LocalDate date);

// ---------------------------------------------------------------------------------------------
// Running the desktop

// Lets `ms` milliseconds of desktop time pass: every message that waits is dispatched in
// order, and timers tick on the way. Advance(0) dispatches what waits now.
void Advance(std::uint64_t ms);
inline void Settle() { Advance(0); }

// Lets time pass until `done` holds (checked whenever nothing waits), in steps of at most
// `stepMs`; false when `limitMs` passed first.
bool AdvanceUntil(const std::function<bool()>& done, std::uint64_t limitMs, std::uint64_t stepMs = 1);

// What RunMessageLoop does when nothing waits: the next user action of a scenario (input,
// Advance). It returns false when the scenario is over; a loop that is then still running is
// a failure and returns -1.
void SetIdleScript(std::function<bool()> nextStep);

// The exit code of a quit request not yet taken by a message loop, or -1 when there is none.
int PendingQuit();

// ---------------------------------------------------------------------------------------------
// The program's process

// What the end of the program's process does to the desktop, however it ends: the game's
// windows, dialogs and window classes vanish without a message to the game, its timers and
// waiting messages go, the keyboard hook and the pointer capture are released, and the working folder is no
// longer claimed. Other applications' windows keep their titles as they are. The runner calls
// it whenever BrimetMain has returned; a later BrimetMain starts a new process.
void EndProcess();

// The exit code of a message loop whose process was killed.
constexpr int kKilledExitCode = 137;

// Kills the running program (a kill -9, a crash): EndProcess at once, and the message loop that
// called the idle script returns kKilledExitCode as soon as the script step is done, without
// running anything more of the game.
void KillProgram();

// The end of the desktop session, as Windows ends it: the main window gets kWmQueryEndSession,
// then kWmEndSession with wParam 1, and then the process is killed as by KillProgram.
void EndSession();

// Another copy of the game holds the working folder: ClaimWorkingFolder answers Elsewhere.
void SetFolderHeldElsewhere(bool held);
// Whether the program has claimed the working folder (and its process has not ended since).
bool FolderClaimed();

// ---------------------------------------------------------------------------------------------
// Input

// Key presses by virtual-key code. PressKey on a key that is down is an automatic repeat.
void PressKey(int vk);
void ReleaseKey(int vk);
void TapKey(int vk);  // PressKey then ReleaseKey
bool IsKeyDown(int vk);
// Key presses that went to another application's window (while it had the focus).
int KeysReceived(plat::Window window);

// The pointer, in screen coordinates, and its left button.
void MovePointer(plat::Point screen);
void PressButton();
void ReleaseButton();
plat::Point PointerPosition();
// A whole drag: move to `from`, press, move to `to`, release; then Settle.
void Drag(plat::Point from, plat::Point to);

// ---------------------------------------------------------------------------------------------
// Scripts for modal boxes and dialogs

// The answer to the next message box (kIdOk, kIdYes, kIdNo), given after `afterMs`
// milliseconds of desktop time during which the box's loop runs.
void AnswerBox(int result, unsigned afterMs = 0);
// Scripted answers not yet used.
int UnusedAnswers();

// One action of the user in a dialog.
struct DialogAction {
  enum class Kind { SetText, Pick, Press, Key, Wait } kind = Kind::Wait;
  int controlId = 0;
  std::string text;  // SetText: code page 932
  int index = 0;     // Pick
  int key = 0;       // Key: virtual-key code
  bool shift = false;
  unsigned ms = 0;  // Wait
};
DialogAction SetText(int controlId, std::string_view textCp932);  // types into an edit field
DialogAction Pick(int controlId, int index);                      // picks a combo box entry
DialogAction Press(int controlId);                                // clicks a button
DialogAction Tab();
DialogAction ShiftTab();
DialogAction Space();   // presses the focused button
DialogAction Enter();   // presses the focused button, else the default button, else OK
DialogAction Escape();  // kIdCancel
DialogAction Wait(unsigned ms);

// The size of a dialog unit in pixels, across and down: a Picture control of a template is
// drawn (kWmDrawItem) once, when its dialog opens, at its template size times this.
constexpr int kDialogUnitPixels = 2;

// The actions for the next dialog opened; `templateId` must be that dialog's. Dialogs take
// their scripts in the order they open (a dialog opened from another takes the next one).
void ScriptDialog(int templateId, std::vector<DialogAction> actions);
int UnusedDialogScripts();

// The text a control of the last dialog of `templateId` held when it closed ("" if none).
std::string LastControlText(int templateId, int controlId);

// ---------------------------------------------------------------------------------------------
// Records

// Transcript categories. The quiet set leaves out what happens on every paint or tick.
enum Category : unsigned {
  kWindows = 1u << 0,        // create, show, hide, move, destroy
  kTitles = 1u << 1,         // a title write that changes the title (or fails)
  kTitleRewrites = 1u << 2,  // a title write that leaves the title as it was
  kBoxes = 1u << 3,
  kDialogs = 1u << 4,   // dialogs opened and ended, the user's actions in them
  kControls = 1u << 5,  // control texts and combo boxes set by the game
  kTimers = 1u << 6,
  kHook = 1u << 7,
  kPaint = 1u << 8,     // invalidations, paints, draw calls, bitmaps
  kTicks = 1u << 9,     // every timer tick delivered
  kPointer = 1u << 10,  // pointer capture and cursor
  kQuiet = kWindows | kTitles | kBoxes | kDialogs | kControls | kTimers | kHook,
  kEverything = 0xFFFFFFFFu,
};

struct TranscriptEntry {
  std::uint64_t at;  // desktop milliseconds since Reset
  Category category;
  std::string line;  // UTF-8
};
const std::vector<TranscriptEntry>& Entries();
// The lines of the chosen categories, optionally prefixed with their time ("@123 ").
std::vector<std::string> Transcript(unsigned categories = kQuiet, bool withTimes = false);
std::string TranscriptText(unsigned categories = kQuiet, bool withTimes = false);
void ClearTranscript();

struct BoxRecord {
  plat::Window owner;
  std::string caption;  // code page 932
  std::string text;
  unsigned style;
  int result;  // 0 while the box is open
};
const std::vector<BoxRecord>& Boxes();

struct DrawCall {
  enum class Kind { Copy, Text, Fill, Line } kind;
  plat::Window window;   // the painted window or dialog; null when drawing into a memory context
  int x, y;              // Line: where it starts
  int width, height;     // Copy, Fill
  int endX, endY;        // Line: where it ends (left out)
  std::string bitmap;    // Copy: the resource name of the source's bitmap ("" if none)
  int sourceX, sourceY;  // Copy
  std::string text;      // Text: code page 932
  plat::Colour colour;   // Text, Fill, Line
  bool transparent;      // Text
  std::string font;      // Text: "<face> <height>" in code page 932, "" for the system font
};
const std::vector<DrawCall>& DrawCalls();

// Drawing objects alive now, to find leaks and double deletions.
struct LiveObjects {
  int bitmaps, memoryContexts, fonts;
};
LiveObjects Live();

// Bitmap resources of the module: name and size. "IDB_BACK" (300 by 400) and "IDB_CAPCUR"
// (32 by 32) are there after Reset.
void SetBitmapResource(const std::string& name, plat::Size size);
void RemoveBitmapResource(const std::string& name);

// Failures of the script: a box or dialog without an answer, a loop left running. Each is
// also handed to the failure handler (a test sets one that fails the test).
const std::vector<std::string>& Failures();
void SetFailureHandler(std::function<void(const std::string& failure)> handler);

// ---------------------------------------------------------------------------------------------
// Texts

// Code page 932 as UTF-8 for reading, as transcripts show texts in double quotes: line feeds as
// \n, tabs as \t, quotes and backslashes escaped, and bytes that do not convert as \xNN
// (Cp932ForDisplay).
std::string ShowCp932(std::string_view cp932);

}  // namespace sim
