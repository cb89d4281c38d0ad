// The simulated desktop: its state, the test-facing API of sim.h, the message loops and the
// scripted user of boxes and dialogs.
#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/sim/sim_state.h"

namespace sim {
namespace detail {

Desktop& Sim() {
  static Desktop desktop;
  return desktop;
}

std::deque<FontRecord>& Fonts() {
  static std::deque<FontRecord> fonts;
  return fonts;
}

// ---------------------------------------------------------------------------------------------
// Handles: bits 0-23 hold position + 1, bits 24 and up the generation of the desktop.

namespace {

constexpr int kIndexBits = 24;
constexpr std::uintptr_t kIndexMask = (std::uintptr_t{1} << kIndexBits) - 1;

std::uintptr_t Pack(std::size_t index) {
  return (static_cast<std::uintptr_t>(Sim().generation) << kIndexBits) | (index + 1);
}

// The position a handle names in a table of `size` records, or -1.
long Unpack(const void* handle, std::size_t size) {
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  if (value == 0 || (value >> kIndexBits) != Sim().generation) return -1;
  const std::uintptr_t index = (value & kIndexMask) - 1;
  return index < size ? static_cast<long>(index) : -1;
}

}  // namespace

plat::Window MakeWindowHandle(std::size_t index) { return reinterpret_cast<plat::Window>(Pack(index)); }
plat::DrawContext MakeContextHandle(std::size_t index) { return reinterpret_cast<plat::DrawContext>(Pack(index)); }
plat::Bitmap MakeBitmapHandle(std::size_t index) { return reinterpret_cast<plat::Bitmap>(Pack(index)); }

WindowRecord* FindWindow(plat::Window window) {
  const long index = Unpack(window, Sim().windows.size());
  return index < 0 ? nullptr : &Sim().windows[static_cast<std::size_t>(index)];
}

WindowRecord* FindLiveWindow(plat::Window window) {
  WindowRecord* record = FindWindow(window);
  return record != nullptr && record->alive ? record : nullptr;
}

ContextRecord* FindContext(plat::DrawContext context) {
  const long index = Unpack(context, Sim().contexts.size());
  return index < 0 ? nullptr : &Sim().contexts[static_cast<std::size_t>(index)];
}

BitmapRecord* FindBitmap(plat::Bitmap bitmap) {
  const long index = Unpack(bitmap, Sim().bitmaps.size());
  return index < 0 ? nullptr : &Sim().bitmaps[static_cast<std::size_t>(index)];
}

// Font handles carry no generation: fonts live across every Reset.
FontRecord* FindFont(plat::Font font) {
  const auto value = reinterpret_cast<std::uintptr_t>(font);
  if (value == 0 || value > Fonts().size()) return nullptr;
  return &Fonts()[value - 1];
}

// ---------------------------------------------------------------------------------------------
// Records

void Note(Category category, std::string line) {
  Sim().transcript.push_back(TranscriptEntry{Sim().now, category, std::move(line)});
}

void Fail(const std::string& failure) {
  Desktop& d = Sim();
  d.failures.push_back(failure);
  if (d.failureHandler) {
    d.failureHandler(failure);
  } else {
    std::fprintf(stderr, "sim: %s\n", failure.c_str());
  }
}

std::string Quote(std::string_view cp932) { return "\"" + ShowCp932(cp932) + "\""; }

// ---------------------------------------------------------------------------------------------
// The message loop

bool CanPaint(plat::Window window) {
  const WindowRecord* record = FindLiveWindow(window);
  return record != nullptr && record->kind == WindowKind::Game && record->visible;
}

void Post(plat::Window window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (FindLiveWindow(window) == nullptr) return;
  msgq::Post(Sim().queue, msgq::QueuedMessage{window, message, wParam, lParam});
}

msgq::Millis TickInterval(const msgq::QueueTimer& timer) {
  Desktop& d = Sim();
  const auto found = d.requestedPeriods.find({timer.window, timer.id});
  const unsigned requested = found == d.requestedPeriods.end() ? 1 : found->second;
  if ((d.tickMin == 0 && d.tickMax == 0) || requested > d.tickMax) return requested;
  return d.tickMin + d.jitter() % (d.tickMax - d.tickMin + 1);
}

namespace {

// Messages handled at one instant; beyond this a procedure that keeps posting to itself is
// reported instead of hanging the test.
constexpr long kDispatchesPerInstant = 10'000'000;

void Deliver(const msgq::QueuedMessage& message) {
  WindowRecord* record = FindLiveWindow(message.window);
  if (record == nullptr) return;
  if (record->kind == WindowKind::Game && record->procedure != nullptr) {
    record->procedure(message.window, message.message, message.wParam, message.lParam);
  } else if (record->kind == WindowKind::Dialog && record->dialog.procedure != nullptr) {
    record->dialog.procedure(message.window, message.message, message.wParam, message.lParam);
  }
}

}  // namespace

void Dispatch(const msgq::NextMessage& next) {
  Desktop& d = Sim();
  switch (next.kind) {
    case msgq::NextKind::Posted:
      Deliver(next.message);
      break;
    case msgq::NextKind::Paint: {
      WindowRecord* record = FindLiveWindow(next.message.window);
      const int begun = record != nullptr ? record->paintsBegun : 0;
      Deliver(next.message);
      // A procedure that does not paint gets its window validated, as DefWindowProc would.
      record = FindLiveWindow(next.message.window);
      if (record == nullptr || record->paintsBegun == begun) msgq::Validate(d.queue, next.message.window);
      break;
    }
    case msgq::NextKind::Timer:
      Note(kTicks, "tick " + std::to_string(next.message.wParam));
      Deliver(next.message);
      break;
    case msgq::NextKind::Quit:
    case msgq::NextKind::None:
      break;
  }
}

bool DispatchOne() {
  Desktop& d = Sim();
  msgq::ExpireTimers(d.queue, d.now, TickInterval);
  const msgq::NextMessage next = msgq::TakeNext(d.queue, CanPaint, /*takeQuit=*/false);
  if (next.kind == msgq::NextKind::None) return false;
  Dispatch(next);
  return true;
}

void RunModal(const std::function<bool()>& closed, const std::function<bool()>& act) {
  Desktop& d = Sim();
  ++d.modalDepth;
  for (;;) {
    while (!closed() && DispatchOne()) {
    }
    if (closed() || d.queue.quitRequested || d.killed) break;
    if (!act()) break;
  }
  --d.modalDepth;
}

void MoveFocusAway(plat::Window leaving) {
  Desktop& d = Sim();
  if (d.focus != leaving) return;
  d.focus = nullptr;
  for (std::size_t i = d.windows.size(); i-- > 0;) {
    const WindowRecord& record = d.windows[i];
    if (record.alive && record.kind == WindowKind::Other) {
      d.focus = MakeWindowHandle(i);
      return;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Dialog keyboard and actions

namespace {

bool TakesInput(const Control& control) {
  return control.kind == ControlKind::Edit || control.kind == ControlKind::ComboBox ||
         control.kind == ControlKind::Button;
}

Control* FindControl(DialogState& dialog, int id) {
  if (id == kNoControlId) return nullptr;
  for (Control& control : dialog.controls) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

std::string DialogName(const DialogState& dialog) { return std::to_string(dialog.templateId); }

// WM_COMMAND from a control, as the dialog manager sends it.
void SendCommand(plat::Window dialog, int id, int notification) {
  WindowRecord* record = FindLiveWindow(dialog);
  if (record == nullptr || record->dialog.procedure == nullptr) return;
  const std::uintptr_t wParam = plat::MakeCommandParam(id, notification);
  record->dialog.procedure(dialog, plat::kWmCommand, wParam, 0);
}

constexpr int kButtonClicked = 0;
constexpr int kComboSelectionChanged = 1;
constexpr int kEditChanged = 0x0300;

const char* KeyName(int vk, bool shift) {
  switch (vk) {
    case 9: return shift ? "Shift+Tab" : "Tab";
    case plat::kVkSpace: return "Space";
    case plat::kVkReturn: return "Enter";
    case plat::kVkEscape: return "Escape";
    default: return nullptr;
  }
}

void ApplyAction(plat::Window dialog, const DialogAction& action) {
  WindowRecord* record = FindLiveWindow(dialog);
  if (record == nullptr) return;
  const std::string name = DialogName(record->dialog);
  switch (action.kind) {
    case DialogAction::Kind::SetText: {
      Control* control = FindControl(record->dialog, action.controlId);
      if (control == nullptr || control->kind != ControlKind::Edit) {
        Fail("dialog " + name + " has no edit field " + std::to_string(action.controlId));
        return;
      }
      Note(kDialogs, "user set " + name + " " + std::to_string(action.controlId) + " " + Quote(action.text));
      control->text = action.text;
      SendCommand(dialog, action.controlId, kEditChanged);
      return;
    }
    case DialogAction::Kind::Pick: {
      Control* control = FindControl(record->dialog, action.controlId);
      if (control == nullptr || control->kind != ControlKind::ComboBox || action.index < 0 ||
          static_cast<std::size_t>(action.index) >= control->items.size()) {
        Fail("dialog " + name + " has no combo box " + std::to_string(action.controlId) + " with entry " +
             std::to_string(action.index));
        return;
      }
      Note(kDialogs, "user pick " + name + " " + std::to_string(action.controlId) + " " +
                         std::to_string(action.index));
      control->selection = action.index;
      SendCommand(dialog, action.controlId, kComboSelectionChanged);
      return;
    }
    case DialogAction::Kind::Press: {
      Control* control = FindControl(record->dialog, action.controlId);
      if (control == nullptr || control->kind != ControlKind::Button) {
        Fail("dialog " + name + " has no button " + std::to_string(action.controlId));
        return;
      }
      Note(kDialogs, "user press " + name + " " + std::to_string(action.controlId));
      record->dialog.focus = static_cast<int>(control - record->dialog.controls.data());
      SendCommand(dialog, action.controlId, kButtonClicked);
      return;
    }
    case DialogAction::Kind::Key:
      DialogKey(dialog, action.key, action.shift);
      return;
    case DialogAction::Kind::Wait:
      Note(kDialogs, "user wait " + std::to_string(action.ms));
      Advance(action.ms);
      return;
  }
}

}  // namespace

void DialogKey(plat::Window dialog, int vk, bool shift) {
  WindowRecord* record = FindLiveWindow(dialog);
  if (record == nullptr) return;
  DialogState& state = record->dialog;
  const char* keyName = KeyName(vk, shift);
  if (keyName == nullptr) return;  // the dialog acts on no other key
  Note(kDialogs, "user key " + DialogName(state) + " " + keyName);
  Control* focused = state.focus >= 0 ? &state.controls[static_cast<std::size_t>(state.focus)] : nullptr;
  switch (vk) {
    case 9: {
      const int count = static_cast<int>(state.controls.size());
      for (int step = 1; step <= count; ++step) {
        const int start = state.focus < 0 ? (shift ? 0 : -1) : state.focus;
        const int index = ((start + (shift ? -step : step)) % count + count) % count;
        if (TakesInput(state.controls[static_cast<std::size_t>(index)])) {
          state.focus = index;
          break;
        }
      }
      return;
    }
    case plat::kVkSpace:
      if (focused != nullptr && focused->kind == ControlKind::Button) {
        SendCommand(dialog, focused->id, kButtonClicked);
      } else if (focused != nullptr && focused->kind == ControlKind::Edit) {
        focused->text += ' ';
        SendCommand(dialog, focused->id, kEditChanged);
      }
      return;
    case plat::kVkReturn: {
      // As the dialog manager does: a focused push button is the default while it has the focus.
      int id = plat::kIdOk;
      if (focused != nullptr && focused->kind == ControlKind::Button) {
        id = focused->id;
      } else {
        for (const Control& control : state.controls) {
          if (control.kind == ControlKind::Button && control.defaultButton) {
            id = control.id;
            break;
          }
        }
      }
      SendCommand(dialog, id, kButtonClicked);
      return;
    }
    case plat::kVkEscape:
      SendCommand(dialog, plat::kIdCancel, kButtonClicked);
      return;
    default:
      return;
  }
}

plat::Window OtherWindowAt(plat::Point screen) {
  Desktop& d = Sim();
  for (std::size_t i = d.windows.size(); i-- > 0;) {
    const WindowRecord& record = d.windows[i];
    if (record.alive && record.visible && record.kind == WindowKind::Other && record.rect.Contains(screen)) {
      return MakeWindowHandle(i);
    }
  }
  return nullptr;
}

}  // namespace detail

using namespace detail;

// ---------------------------------------------------------------------------------------------
// The desktop

void Reset(std::uint32_t seed) {
  Desktop& d = Sim();
  const std::uint32_t generation = d.generation + 1;
  auto handler = std::move(d.failureHandler);
  d = Desktop{};
  d.generation = generation;
  d.failureHandler = std::move(handler);
  d.jitter.seed(seed);
  d.calendarSeconds = 1'764'892'800;  // 5 December 2025, 00:00 UTC
  d.localDate = plat::LocalDate{2025, 12, 5};
  d.bitmapResources = {{"IDB_BACK", plat::Size{300, 400}}, {"IDB_CAPCUR", plat::Size{32, 32}}};
}

plat::Instance ModuleInstance() { return reinterpret_cast<plat::Instance>(std::uintptr_t{0x400000}); }

plat::Window AddWindow(std::string_view titleCp932, plat::Rect rect) {
  Desktop& d = Sim();
  WindowRecord record;
  record.kind = WindowKind::Other;
  record.number = ++d.otherWindows;
  record.visible = true;
  record.title = std::string(titleCp932);
  record.rect = rect;
  d.windows.push_back(std::move(record));
  return MakeWindowHandle(d.windows.size() - 1);
}

void CloseWindow(plat::Window window) {
  WindowRecord* record = FindLiveWindow(window);
  if (record == nullptr || record->kind != WindowKind::Other) return;
  record->alive = false;
  record->visible = false;
  MoveFocusAway(window);
}

bool IsOpen(plat::Window window) { return FindLiveWindow(window) != nullptr; }

void SetTitleReadable(plat::Window window, bool readable) {
  if (WindowRecord* record = FindWindow(window)) record->readable = readable;
}

std::string TitleOf(plat::Window window) {
  const WindowRecord* record = FindWindow(window);
  return record == nullptr ? std::string() : record->title;
}

std::string NameOf(plat::Window window) {
  const WindowRecord* record = FindWindow(window);
  if (record == nullptr) return window == nullptr ? "none" : "unknown";
  switch (record->kind) {
    case WindowKind::Game: return "main";
    case WindowKind::Dialog: return "dialog " + std::to_string(record->dialog.templateId);
    case WindowKind::Other: return std::to_string(record->number);
  }
  return "unknown";
}

plat::Window MainWindow() {
  Desktop& d = Sim();
  for (std::size_t i = 0; i < d.windows.size(); ++i) {
    if (d.windows[i].alive && d.windows[i].kind == WindowKind::Game) return MakeWindowHandle(i);
  }
  return nullptr;
}

bool IsShown(plat::Window window) {
  const WindowRecord* record = FindLiveWindow(window);
  return record != nullptr && record->visible;
}

void SetFrame(int left, int top, int right, int bottom) {
  Desktop& d = Sim();
  d.frameLeft = left;
  d.frameTop = top;
  d.frameRight = right;
  d.frameBottom = bottom;
}

void FocusWindow(plat::Window window) { Sim().focus = FindLiveWindow(window) ? window : nullptr; }
plat::Window FocusedWindow() { return Sim().focus; }

// ---------------------------------------------------------------------------------------------
// Clocks

void SetMillisecondClock(std::uint32_t reading) {
  Desktop& d = Sim();
  d.clockAtZero = reading - static_cast<std::uint32_t>(d.now);
}

std::uint32_t MillisecondReading() { return Sim().clockAtZero + static_cast<std::uint32_t>(Sim().now); }
std::uint64_t Elapsed() { return Sim().now; }

void SetTickPeriod(unsigned minMs, unsigned maxMs) {
  Sim().tickMin = std::min(minMs, maxMs);
  Sim().tickMax = std::max(minMs, maxMs);
}

void SetCalendarSeconds(std::uint32_t seconds) { Sim().calendarSeconds = seconds; }
void SetLocalDate(plat::LocalDate date) { Sim().localDate = date; }

// ---------------------------------------------------------------------------------------------
// Running the desktop

void Advance(std::uint64_t ms) {
  Desktop& d = Sim();
  const msgq::Millis target = d.now + ms;
  for (;;) {
    long dispatched = 0;
    while (DispatchOne()) {
      if (++dispatched == kDispatchesPerInstant) {
        Fail("messages keep arriving without end at " + std::to_string(d.now) + " ms");
        return;
      }
    }
    if (d.now >= target) return;
    const std::optional<msgq::Millis> due = msgq::NextTimerDue(d.queue);
    d.now = due && *due < target ? std::max(*due, d.now + 1) : target;
  }
}

bool AdvanceUntil(const std::function<bool()>& done, std::uint64_t limitMs, std::uint64_t stepMs) {
  Desktop& d = Sim();
  const msgq::Millis start = d.now;
  Advance(0);
  while (!done()) {
    const msgq::Millis passed = d.now - start;
    if (passed >= limitMs) return false;
    Advance(std::min<msgq::Millis>(std::max<std::uint64_t>(stepMs, 1), limitMs - passed));
  }
  return true;
}

void SetIdleScript(std::function<bool()> nextStep) { Sim().idleScript = std::move(nextStep); }

int PendingQuit() { return Sim().queue.quitRequested ? Sim().queue.quitCode : -1; }

// ---------------------------------------------------------------------------------------------
// The program's process

void EndProcess() {
  Desktop& d = Sim();
  for (WindowRecord& record : d.windows) {
    if (record.kind == WindowKind::Other) continue;
    record.alive = false;
    record.visible = false;
  }
  if (FindLiveWindow(d.focus) == nullptr) {
    d.focus = nullptr;
    MoveFocusAway(nullptr);
  }
  d.classes.clear();
  d.queue = msgq::MessageQueue{};
  d.requestedPeriods.clear();
  d.captured = nullptr;
  d.hooked = false;
  d.hookWindow = nullptr;
  d.folderClaimed = false;
}

void KillProgram() {
  EndProcess();
  Sim().killed = true;
}

void EndSession() {
  const plat::Window main = MainWindow();
  if (main != nullptr) {
    plat::SendToWindow(main, plat::kWmQueryEndSession, 0, 0);
    plat::SendToWindow(main, plat::kWmEndSession, 1, 0);
  }
  KillProgram();
}

void SetFolderHeldElsewhere(bool held) { Sim().folderHeldElsewhere = held; }
bool FolderClaimed() { return Sim().folderClaimed; }

// ---------------------------------------------------------------------------------------------
// Input

namespace {

// The game window that pointer input at `screen` goes to: the window holding the pointer
// capture, else the shown main window whose client area holds the point. Null while a modal
// box or dialog disables the main window.
plat::Window PointerTarget(plat::Point screen) {
  Desktop& d = Sim();
  if (d.modalDepth > 0) return nullptr;
  if (FindLiveWindow(d.captured) != nullptr) return d.captured;
  const plat::Window main = MainWindow();
  if (!IsShown(main)) return nullptr;
  const plat::Point origin = plat::ClientToScreen(main, plat::Point{0, 0});
  const plat::Rect client = plat::GetClientRect(main);
  const plat::Rect area{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
  return area.Contains(screen) ? main : nullptr;
}

void PostPointer(plat::Window target, unsigned message, std::uintptr_t keyFlags) {
  const plat::Point origin = plat::ClientToScreen(target, plat::Point{0, 0});
  const plat::Point at = Sim().pointer;
  Post(target, message, keyFlags, plat::MakePointParam(at.x - origin.x, at.y - origin.y));
}

constexpr std::uintptr_t kLeftButtonFlag = 0x0001;  // MK_LBUTTON

}  // namespace

void PressKey(int vk) {
  Desktop& d = Sim();
  const auto slot = static_cast<std::size_t>(vk & 0xFF);
  const bool repeat = d.keyDown[slot];
  d.keyDown[slot] = true;
  const std::intptr_t lParam = plat::MakeKeyParam(0, repeat);
  if (d.hooked) {
    // The hook takes every key press of the desktop; no application sees it.
    Post(d.hookWindow, plat::kWmKeyDown, static_cast<std::uintptr_t>(vk), lParam);
    return;
  }
  WindowRecord* focused = FindLiveWindow(d.focus);
  if (focused == nullptr) return;
  switch (focused->kind) {
    case WindowKind::Game:
      if (focused->visible && d.modalDepth == 0) Post(d.focus, plat::kWmKeyDown, static_cast<std::uintptr_t>(vk), lParam);
      return;
    case WindowKind::Dialog:
      DialogKey(d.focus, vk, d.keyDown[plat::kVkShift]);
      return;
    case WindowKind::Other:
      ++focused->keysReceived;
      return;
  }
}

void ReleaseKey(int vk) { Sim().keyDown[static_cast<std::size_t>(vk & 0xFF)] = false; }

void TapKey(int vk) {
  PressKey(vk);
  ReleaseKey(vk);
}

bool IsKeyDown(int vk) { return Sim().keyDown[static_cast<std::size_t>(vk & 0xFF)]; }

int KeysReceived(plat::Window window) {
  const WindowRecord* record = FindWindow(window);
  return record == nullptr ? 0 : record->keysReceived;
}

void MovePointer(plat::Point screen) {
  Desktop& d = Sim();
  d.pointer = screen;
  if (plat::Window target = PointerTarget(screen)) {
    PostPointer(target, plat::kWmMouseMove, d.buttonDown ? kLeftButtonFlag : 0);
  }
}

void PressButton() {
  Desktop& d = Sim();
  d.buttonDown = true;
  if (plat::Window target = PointerTarget(d.pointer)) {
    d.focus = target;
    PostPointer(target, plat::kWmLButtonDown, kLeftButtonFlag);
  } else if (d.modalDepth == 0) {
    if (plat::Window other = OtherWindowAt(d.pointer)) d.focus = other;
  }
}

void ReleaseButton() {
  Desktop& d = Sim();
  d.buttonDown = false;
  if (plat::Window target = PointerTarget(d.pointer)) PostPointer(target, plat::kWmLButtonUp, 0);
}

plat::Point PointerPosition() { return Sim().pointer; }

void Drag(plat::Point from, plat::Point to) {
  MovePointer(from);
  PressButton();
  Settle();
  MovePointer(to);
  Settle();
  ReleaseButton();
  Settle();
}

// ---------------------------------------------------------------------------------------------
// Scripts

void AnswerBox(int result, unsigned afterMs) { Sim().answers.push_back(BoxAnswer{result, afterMs}); }
int UnusedAnswers() { return static_cast<int>(Sim().answers.size()); }

DialogAction SetText(int controlId, std::string_view textCp932) {
  DialogAction action;
  action.kind = DialogAction::Kind::SetText;
  action.controlId = controlId;
  action.text = std::string(textCp932);
  return action;
}
DialogAction Pick(int controlId, int index) {
  DialogAction action;
  action.kind = DialogAction::Kind::Pick;
  action.controlId = controlId;
  action.index = index;
  return action;
}
DialogAction Press(int controlId) {
  DialogAction action;
  action.kind = DialogAction::Kind::Press;
  action.controlId = controlId;
  return action;
}
namespace {
DialogAction KeyAction(int vk, bool shift) {
  DialogAction action;
  action.kind = DialogAction::Kind::Key;
  action.key = vk;
  action.shift = shift;
  return action;
}
}  // namespace
DialogAction Tab() { return KeyAction(9, false); }
DialogAction ShiftTab() { return KeyAction(9, true); }
DialogAction Space() { return KeyAction(plat::kVkSpace, false); }
DialogAction Enter() { return KeyAction(plat::kVkReturn, false); }
DialogAction Escape() { return KeyAction(plat::kVkEscape, false); }
DialogAction Wait(unsigned ms) {
  DialogAction action;
  action.kind = DialogAction::Kind::Wait;
  action.ms = ms;
  return action;
}

void ScriptDialog(int templateId, std::vector<DialogAction> actions) {
  Sim().dialogScripts.push_back(DialogScript{templateId, std::move(actions), 0});
}
int UnusedDialogScripts() { return static_cast<int>(Sim().dialogScripts.size()); }

std::string LastControlText(int templateId, int controlId) {
  const auto& last = Sim().lastControls;
  const auto dialog = last.find(templateId);
  if (dialog == last.end()) return {};
  const auto control = dialog->second.find(controlId);
  return control == dialog->second.end() ? std::string() : control->second;
}

// Runs the modal loop of a dialog that has just been sent kWmInitDialog: the script's actions,
// one whenever nothing waits, until the dialog ends.
namespace detail {
void RunDialogLoop(plat::Window dialog, int templateId) {
  Desktop& d = Sim();
  DialogScript script;
  bool scripted = false;
  if (!d.dialogScripts.empty() && d.dialogScripts.front().templateId == templateId) {
    script = std::move(d.dialogScripts.front());
    d.dialogScripts.pop_front();
    scripted = true;
  } else {
    Fail("dialog " + std::to_string(templateId) + " opened with no script for it" +
         (d.dialogScripts.empty() ? std::string()
                                  : " (the next script is for " + std::to_string(d.dialogScripts.front().templateId) + ")"));
  }
  bool gaveUp = false;
  auto ended = [&] {
    const WindowRecord* record = FindLiveWindow(dialog);
    return record == nullptr || record->dialog.ended;
  };
  RunModal(ended, [&] {
    if (scripted && script.next < script.actions.size()) {
      ApplyAction(dialog, script.actions[script.next++]);
      return true;
    }
    if (gaveUp) return false;
    gaveUp = true;
    if (scripted) Fail("dialog " + std::to_string(templateId) + " still open at the end of its script");
    DialogKey(dialog, plat::kVkEscape, false);  // the user gives up the way a user would
    return true;
  });
}
}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Records

const std::vector<TranscriptEntry>& Entries() { return Sim().transcript; }

std::vector<std::string> Transcript(unsigned categories, bool withTimes) {
  std::vector<std::string> lines;
  for (const TranscriptEntry& entry : Sim().transcript) {
    if ((entry.category & categories) == 0) continue;
    lines.push_back(withTimes ? "@" + std::to_string(entry.at) + " " + entry.line : entry.line);
  }
  return lines;
}

std::string TranscriptText(unsigned categories, bool withTimes) {
  std::string text;
  for (const std::string& line : Transcript(categories, withTimes)) text += line + "\n";
  return text;
}

void ClearTranscript() { Sim().transcript.clear(); }

const std::vector<BoxRecord>& Boxes() { return Sim().boxes; }
const std::vector<DrawCall>& DrawCalls() { return Sim().draws; }

LiveObjects Live() {
  LiveObjects live{0, 0, 0};
  for (const BitmapRecord& bitmap : Sim().bitmaps) live.bitmaps += bitmap.alive ? 1 : 0;
  for (const ContextRecord& context : Sim().contexts) live.memoryContexts += context.alive && context.memory ? 1 : 0;
  for (const FontRecord& font : Fonts()) live.fonts += font.alive ? 1 : 0;
  return live;
}

void SetBitmapResource(const std::string& name, plat::Size size) { Sim().bitmapResources[name] = size; }
void RemoveBitmapResource(const std::string& name) { Sim().bitmapResources.erase(name); }

const std::vector<std::string>& Failures() { return Sim().failures; }
void SetFailureHandler(std::function<void(const std::string& failure)> handler) {
  Sim().failureHandler = std::move(handler);
}

}  // namespace sim
