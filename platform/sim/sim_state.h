// The simulated desktop's state and the helpers that its files share (internal to the sim).
// Its files, by concern: sim_desktop (the state, handles, the desktop's windows and focus),
// sim_loop (the message loop, clocks, timers, running the desktop), sim_windows (the game's
// windows), sim_input (keys, pointer, the keyboard hook), sim_dialogs (boxes, dialogs and their
// controls), sim_user (the scripted user of boxes and dialogs), sim_paint, sim_others (other
// applications' windows and titles), sim_process (the process's end, the working folder),
// sim_transcript (the records).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/loop/message_loop.h"
#include "platform/sim/sim.h"
#include "resources/dialog_templates.h"

namespace sim::detail {

enum class WindowKind { Game, Other, Dialog };

struct Control {
  ControlKind kind = ControlKind::Static;
  int id = kNoControlId;
  std::string text;
  std::vector<std::string> items;  // combo box entries
  int selection = -1;              // combo box
  bool defaultButton = false;
};

struct DialogState {
  int templateId = 0;
  plat::DialogProc procedure = nullptr;
  plat::Window owner = nullptr;
  std::vector<Control> controls;
  int focus = -1;  // index into controls, -1 for none
  bool ended = false;
  std::intptr_t result = 0;
};

struct WindowRecord {
  WindowKind kind = WindowKind::Other;
  int number = 0;  // other applications' windows: 1, 2, ... in order of adding
  bool alive = true;
  bool visible = false;
  bool readable = true;
  std::string title;
  plat::Rect rect;
  plat::WindowProc procedure = nullptr;  // game windows
  DialogState dialog;                    // dialogs
  int keysReceived = 0;                  // other applications' windows
};

struct ContextRecord {
  bool alive = true;
  bool memory = false;
  plat::Window window = nullptr;  // paint contexts
  plat::Bitmap bitmap = nullptr;  // memory contexts
  plat::Font font = nullptr;
  plat::Colour colour = 0;
  bool transparent = false;
};

struct BitmapRecord {
  bool alive = true;
  std::string name;
  plat::Size size;
};

struct FontRecord {
  bool alive = true;
  std::string face;  // code page 932
  int height = 0;
};

struct BoxAnswer {
  int result = 0;
  unsigned afterMs = 0;
};

struct DialogScript {
  int templateId = 0;
  std::vector<DialogAction> actions;
  std::size_t next = 0;
};

struct Desktop {
  std::uint32_t generation = 1;  // handles of an earlier Reset never match
  std::deque<WindowRecord> windows;
  int otherWindows = 0;

  msgq::Millis now = 0;
  std::uint32_t clockAtZero = 0;  // the millisecond clock's reading at now == 0
  unsigned tickMin = 0;
  unsigned tickMax = 0;
  std::mt19937 jitter;
  std::uint32_t calendarSeconds = 0;
  plat::LocalDate localDate;
  int frameLeft = 3, frameTop = 22, frameRight = 3, frameBottom = 3;

  plat::Window focus = nullptr;
  plat::Window captured = nullptr;
  plat::Window hookWindow = nullptr;
  bool hooked = false;
  std::array<bool, 256> keyDown{};
  plat::Point pointer;
  bool buttonDown = false;
  std::function<bool()> idleScript;
  bool killed = false;               // the process was killed: the loop returns at once
  bool folderClaimed = false;        // the program holds the working folder
  bool folderHeldElsewhere = false;  // another copy of the game holds it

  std::deque<BoxAnswer> answers;
  std::deque<DialogScript> dialogScripts;
  std::map<int, std::map<int, std::string>> lastControls;

  std::deque<ContextRecord> contexts;
  std::deque<BitmapRecord> bitmaps;
  std::map<std::string, plat::Size> bitmapResources;

  std::vector<TranscriptEntry> transcript;
  std::vector<BoxRecord> boxes;
  std::vector<DrawCall> draws;
  std::vector<std::string> failures;
  std::function<void(const std::string&)> failureHandler;
};

// The one desktop. Created on first use, so that it exists whenever the game first calls in.
Desktop& Sim();
// Fonts outlive every Reset: the game creates its font before the desktop is set up.
std::deque<FontRecord>& Fonts();

// Handles: the record's position and the generation, packed into the pointer value.
plat::Window MakeWindowHandle(std::size_t index);
WindowRecord* FindWindow(plat::Window window);      // null for a foreign or stale handle
WindowRecord* FindLiveWindow(plat::Window window);  // null also once closed or destroyed
// The other application's window under a screen point, topmost first; null when none.
plat::Window OtherWindowAt(plat::Point screen);
ContextRecord* FindContext(plat::DrawContext context);
BitmapRecord* FindBitmap(plat::Bitmap bitmap);
FontRecord* FindFont(plat::Font font);
plat::DrawContext MakeContextHandle(std::size_t index);
plat::Bitmap MakeBitmapHandle(std::size_t index);

void Note(Category category, std::string line);
void Fail(const std::string& failure);
std::string Quote(std::string_view cp932);      // ShowCp932 in double quotes
std::string Dimensions(int width, int height);  // "300x400"
std::string At(int x, int y);                   // "12,34"

// A modal loop of a box or dialog (loop::RunModal): until `closed`, with the scripted user's next
// action `act` whenever nothing waits; `act` returning false, or a killed process, ends it.
void RunModal(const std::function<bool()>& closed, const std::function<bool()>& act);
void Post(plat::Window window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
void MoveFocusAway(plat::Window leaving);  // the topmost open other window, or none

// The control of a dialog with the id; null for none (and for kNoControlId).
Control* FindControl(DialogState& dialog, int id);

// A dialog's keyboard: Tab, Shift+Tab, Space, Enter, Escape.
void DialogKey(plat::Window dialog, int vk, bool shift);

// The modal loop of a dialog after its kWmInitDialog: its script's actions until it ends.
void RunDialogLoop(plat::Window dialog, int templateId);

}  // namespace sim::detail
