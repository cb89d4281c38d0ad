// platform.h on the simulated desktop: every operation the game asks of a desktop, recorded.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/sim/sim_state.h"
#include "support/shift_jis.h"

namespace plat {

using namespace sim::detail;
using sim::Category;

namespace {

// Formats as "640x480" and "10,20", the shapes used in transcript lines.
std::string Dimensions(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }
std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

std::string ColourName(Colour colour) {
  char name[8];
  std::snprintf(name, sizeof name, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  return name;
}


DialogState* FindDialog(Window dialog) {
  WindowRecord* record = FindLiveWindow(dialog);
  return record != nullptr && record->kind == WindowKind::Dialog ? &record->dialog : nullptr;
}

// kNoControlId never matches, even when several controls carry it. Otherwise the first control
// with the id is returned.
Control* FindDialogControl(Window dialog, int controlId) {
  DialogState* state = FindDialog(dialog);
  if (state == nullptr || controlId == kNoControlId) return nullptr;
  for (Control& control : state->controls) {
    if (control.id == controlId) return &control;
  }
  return nullptr;
}

std::string ControlName(Window dialog, int controlId) {
  const DialogState* state = FindDialog(dialog);
  return std::to_string(state != nullptr ? state->templateId : 0) + " " + std::to_string(controlId);
}

Control* FindCombo(Window dialog, int controlId) {
  Control* control = FindDialogControl(dialog, controlId);
  return control != nullptr && control->kind == ControlKind::ComboBox ? control : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The main window and the message loop

bool RegisterWindowClass(Instance, const char* className, WindowProc procedure) {
  // A duplicate class name is refused and the first procedure stays registered.
  if (className == nullptr || procedure == nullptr) return false;
  return Sim().classes.emplace(className, procedure).second;
}

// An unknown class, including a null name looked up as "", gives null. The window's rect starts at
// 0,0 with the given outer size.
Window CreateMainWindow(Instance, const char* className, const char* title, int width, int height) {
  Desktop& d = Sim();
  const auto found = d.classes.find(className != nullptr ? className : "");
  if (found == d.classes.end()) return nullptr;
  WindowRecord record;
  record.kind = WindowKind::Game;
  record.title = title != nullptr ? title : "";
  record.rect = Rect{0, 0, width, height};
  record.procedure = found->second;
  d.windows.push_back(std::move(record));
  const Window window = MakeWindowHandle(d.windows.size() - 1);
  Note(sim::kWindows, "create main " + Quote(title != nullptr ? title : "") + " " + Dimensions(width, height));
  // The procedure sees kWmCreate once the record exists, so the handle is usable during the call.
  // A return of -1 destroys the window, and null is returned.
  if (found->second(window, kWmCreate, 0, 0) == -1) {
    DestroyWindow(window);
    return nullptr;
  }
  return window;
}

void ShowWindow(Window window, bool show) {
  WindowRecord* record = FindLiveWindow(window);
  if (record == nullptr) return;
  Note(sim::kWindows, std::string(show ? "show " : "hide ") + sim::NameOf(window));
  // Showing or hiding another application's window is logged but changes nothing.
  if (record->kind == WindowKind::Other) return;  // the game never shows others' windows
  const bool wasVisible = record->visible;
  record->visible = show;
  if (show) {
    // Showing activates the window; a window that appears must be painted.
    Sim().focus = window;
    // Only a change from hidden to shown invalidates. Showing a window that is already visible
    // takes focus without asking for a paint.
    if (!wasVisible) msgq::Invalidate(Sim().queue, window);
  } else {
    MoveFocusAway(window);
  }
}

// Dispatches kWmPaint at once, outside the queue, but only when the window is invalid and CanPaint
// allows it.
void UpdateWindow(Window window) {
  if (!msgq::IsInvalid(Sim().queue, window) || !CanPaint(window)) return;
  msgq::NextMessage paint;
  paint.kind = msgq::NextKind::Paint;
  paint.message = msgq::QueuedMessage{window, kWmPaint, 0, 0};
  Dispatch(paint);
}

void InvalidateWindow(Window window) {
  WindowRecord* record = FindLiveWindow(window);
  if (record == nullptr) return;
  Note(sim::kPaint, "invalidate " + sim::NameOf(window));
  // Dialogs paint themselves (their controls); only game windows receive kWmPaint.
  if (record->kind == WindowKind::Game) msgq::Invalidate(Sim().queue, window);
}

// Another application's window or a dead window is left alone. The window is hidden and loses
// focus before kWmDestroy, so the procedure sees it already hidden.
void DestroyWindow(Window window) {
  WindowRecord* record = FindLiveWindow(window);
  if (record == nullptr || record->kind == WindowKind::Other) return;
  Note(sim::kWindows, "destroy " + sim::NameOf(window));
  record->visible = false;
  MoveFocusAway(window);
  SendToWindow(window, kWmDestroy, 0, 0);
  // Looked up again because the procedure may have created windows, which can move the records.
  record = FindWindow(window);
  record->alive = false;
  Desktop& d = Sim();
  msgq::ForgetWindow(d.queue, window);
  // Clears the window's remembered timer periods and any pointer capture, so nothing refers to the
  // dead handle.
  std::erase_if(d.requestedPeriods, [&](const auto& entry) { return entry.first.first == window; });
  if (d.captured == window) d.captured = nullptr;
}

// Calls the procedure directly, bypassing the queue. A dead window, another application's window,
// or one with no procedure gives 0.
std::intptr_t SendToWindow(Window window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  WindowRecord* record = FindLiveWindow(window);
  if (record == nullptr) return 0;
  if (record->kind == WindowKind::Game && record->procedure != nullptr) {
    return record->procedure(window, message, wParam, lParam);
  }
  if (record->kind == WindowKind::Dialog && record->dialog.procedure != nullptr) {
    return record->dialog.procedure(window, message, wParam, lParam);
  }
  return 0;
}

// kWmClose destroys the window; every other message is ignored and gives 0.
std::intptr_t DefaultWindowProc(Window window, unsigned message, std::uintptr_t, std::intptr_t) {
  if (message == kWmClose) DestroyWindow(window);
  return 0;
}

void PostQuitMessage(int exitCode) { msgq::RequestQuit(Sim().queue, exitCode); }

// Runs until a quit message is taken and returns its code. A run returns -1 when there is no
// scenario or the scenario ends without a quit, and kKilledExitCode when the scenario kills it.
int RunMessageLoop() {
  Desktop& d = Sim();
  for (;;) {
    // Timers due at the current desktop time are queued before the next message is taken, so ticks
    // keep their place among posted messages.
    msgq::ExpireTimers(d.queue, d.now, TickInterval);
    const msgq::NextMessage next = msgq::TakeNext(d.queue, CanPaint, /*takeQuit=*/true);
    if (next.kind == msgq::NextKind::Quit) return next.quitCode;
    if (next.kind != msgq::NextKind::None) {
      Dispatch(next);
      continue;
    }
    // The idle script runs only when the queue has nothing to hand out. It is the scenario's next
    // step.
    if (!d.idleScript) {
      Fail("the message loop ran with no scenario to drive it");
      return -1;
    }
    const bool more = d.idleScript();
    if (d.killed) {
      d.killed = false;
      return sim::kKilledExitCode;
    }
    // Before giving up, a last Advance(0) handles what the final step caused. A quit posted then
    // still ends the loop with its code.
    if (!more) {
      sim::Advance(0);  // what the last step caused, at the same instant
      const int code = sim::PendingQuit();
      if (code >= 0) {
        msgq::TakeNext(d.queue, CanPaint, /*takeQuit=*/true);
        return code;
      }
      Fail("the scenario ended while the message loop was still running");
      return -1;
    }
  }
}

// The frame is taken off game windows only. For example, a width of 640 with frames of 3 and 3
// gives 634. Results never drop below 0.
Rect GetClientRect(Window window) {
  const WindowRecord* record = FindLiveWindow(window);
  if (record == nullptr) return Rect{};
  const Desktop& d = Sim();
  int width = record->rect.right - record->rect.left;
  int height = record->rect.bottom - record->rect.top;
  if (record->kind == WindowKind::Game) {
    width -= d.frameLeft + d.frameRight;
    height -= d.frameTop + d.frameBottom;
  }
  return Rect{0, 0, std::max(width, 0), std::max(height, 0)};
}

Rect GetWindowRect(Window window) {
  const WindowRecord* record = FindLiveWindow(window);
  return record == nullptr ? Rect{} : record->rect;
}

// Width and height become the rect's right and bottom measured from x and y. Other applications'
// windows are not moved.
void MoveWindow(Window window, int x, int y, int width, int height, bool repaint) {
  WindowRecord* record = FindLiveWindow(window);
  if (record == nullptr || record->kind == WindowKind::Other) return;
  record->rect = Rect{x, y, x + width, y + height};
  Note(sim::kWindows, "move " + sim::NameOf(window) + " " + At(x, y) + " " + Dimensions(width, height));
  if (repaint) InvalidateWindow(window);
}

// Game windows add the frame. For example, rect.left 100, frameLeft 4 and client.x 10 give 114. A
// dead window gives the point back unchanged.
Point ClientToScreen(Window window, Point client) {
  const WindowRecord* record = FindLiveWindow(window);
  if (record == nullptr) return client;
  const bool framed = record->kind == WindowKind::Game;
  return Point{record->rect.left + (framed ? Sim().frameLeft : 0) + client.x,
               record->rect.top + (framed ? Sim().frameTop : 0) + client.y};
}

// Capture is refused for a dead window. DestroyWindow clears capture held by the window it
// destroys.
void CapturePointer(Window window) {
  if (FindLiveWindow(window) == nullptr) return;
  Sim().captured = window;
  Note(sim::kPointer, "capture pointer " + sim::NameOf(window));
}

void ReleasePointer() {
  Sim().captured = nullptr;
  Note(sim::kPointer, "release pointer");
}

void SetCursor(Cursor cursor) { Note(sim::kPointer, cursor == Cursor::Capture ? "cursor capture" : "cursor arrow"); }

// ---------------------------------------------------------------------------------------------
// Timers and clocks

void StartTimer(Window window, unsigned id, unsigned periodMs) {
  if (FindLiveWindow(window) == nullptr) return;
  Desktop& d = Sim();
  Note(sim::kTimers, "timer start " + std::to_string(id) + " " + std::to_string(periodMs) +
                         (window == sim::MainWindow() ? "" : " " + sim::NameOf(window)));
  // A zero period is kept as 1 ms. The entry is stored before the first due time is worked out;
  // StopTimer and DestroyWindow erase it again.
  d.requestedPeriods[{window, id}] = std::max(periodMs, 1u);
  // The first tick comes one interval from now, at the desktop's pace like every later one.
  msgq::StartTimer(d.queue, window, id, d.now + TickInterval(msgq::QueueTimer{window, id, d.now, false}));
}

void StopTimer(Window window, unsigned id) {
  Desktop& d = Sim();
  Note(sim::kTimers, "timer stop " + std::to_string(id) +
                         (window == sim::MainWindow() ? "" : " " + sim::NameOf(window)));
  msgq::StopTimer(d.queue, window, id);
  d.requestedPeriods.erase({window, id});
}

std::uint32_t MillisecondClock() { return sim::MillisecondReading(); }
std::uint32_t CalendarSeconds() { return Sim().calendarSeconds; }
LocalDate GetLocalDate() { return Sim().localDate; }
// The desktop's day starts at noon and its clock runs with desktop time; the date never turns.
LocalTime GetLocalTime() {
  // For example, 3,661,000 ms of desktop time gives 43200 + 3661 seconds, so 13:01:01. After 12
  // hours the hour wraps to 0 while the date stays the same.
  const std::uint64_t seconds = 12 * 3600 + Sim().now / 1000;
  return LocalTime{Sim().localDate, static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60),
                   static_cast<int>(seconds % 60)};
}

// ---------------------------------------------------------------------------------------------
// Painting

DrawContext BeginPaint(Window window) {
  WindowRecord* record = FindLiveWindow(window);
  if (record == nullptr || record->kind != WindowKind::Game) return nullptr;
  // The paint is counted and the window is marked valid in the queue before the context is made.
  ++record->paintsBegun;
  Desktop& d = Sim();
  msgq::Validate(d.queue, window);
  ContextRecord context;
  context.window = window;
  d.contexts.push_back(context);
  Note(sim::kPaint, "paint " + sim::NameOf(window));
  return MakeContextHandle(d.contexts.size() - 1);
}

void EndPaint(Window, DrawContext context) {
  ContextRecord* record = FindContext(context);
  if (record == nullptr || record->memory || !record->alive) {
    Fail("EndPaint with a context that is not an open paint context");
    return;
  }
  record->alive = false;
}

// Only ModuleInstance and names registered with SetBitmapResource load. Each load makes a new
// record that must be deleted on its own.
Bitmap LoadBitmapResource(Instance instance, const char* name) {
  Desktop& d = Sim();
  if (instance != sim::ModuleInstance() || name == nullptr) return nullptr;
  const auto found = d.bitmapResources.find(name);
  if (found == d.bitmapResources.end()) return nullptr;
  d.bitmaps.push_back(BitmapRecord{true, name, found->second});
  Note(sim::kPaint, std::string("load bitmap ") + name);
  return MakeBitmapHandle(d.bitmaps.size() - 1);
}

Size GetBitmapSize(Bitmap bitmap) {
  const BitmapRecord* record = FindBitmap(bitmap);
  return record != nullptr && record->alive ? record->size : Size{};
}

void DeleteBitmap(Bitmap bitmap) {
  BitmapRecord* record = FindBitmap(bitmap);
  if (record == nullptr || !record->alive) {
    if (bitmap != nullptr) Fail("a bitmap deleted that does not exist (deleted twice?)");
    return;
  }
  // A bitmap still held by a live memory context is not deleted. The test fails and the bitmap
  // stays alive.
  for (const ContextRecord& context : Sim().contexts) {
    if (context.alive && context.memory && context.bitmap == bitmap) {
      Fail("bitmap " + record->name + " deleted while a memory context still holds it");
      return;  // the desktop refuses, as GDI does
    }
  }
  record->alive = false;
  Note(sim::kPaint, "delete bitmap " + record->name);
}

DrawContext CreateMemoryContext(DrawContext, Bitmap bitmap) {
  Desktop& d = Sim();
  ContextRecord context;
  context.memory = true;
  const BitmapRecord* held = FindBitmap(bitmap);
  context.bitmap = held != nullptr && held->alive ? bitmap : nullptr;
  d.contexts.push_back(context);
  return MakeContextHandle(d.contexts.size() - 1);
}

void DeleteMemoryContext(DrawContext context) {
  ContextRecord* record = FindContext(context);
  if (record == nullptr || !record->memory || !record->alive) {
    if (context != nullptr) Fail("a memory context deleted that does not exist (deleted twice?)");
    return;
  }
  record->alive = false;
}

// Both contexts must be live. A memory target is recorded with no window, and the source's bitmap
// name, or "", is recorded.
void CopyPixels(DrawContext target, int x, int y, int width, int height, DrawContext source, int sourceX,
                int sourceY) {
  const ContextRecord* to = FindContext(target);
  const ContextRecord* from = FindContext(source);
  if (to == nullptr || !to->alive || from == nullptr || !from->alive) return;
  const BitmapRecord* bitmap = FindBitmap(from->bitmap);
  const std::string name = bitmap != nullptr ? bitmap->name : std::string();
  sim::DrawCall call{};
  call.kind = sim::DrawCall::Kind::Copy;
  call.window = to->memory ? nullptr : to->window;
  call.x = x;
  call.y = y;
  call.width = width;
  call.height = height;
  call.bitmap = name;
  call.sourceX = sourceX;
  call.sourceY = sourceY;
  Sim().draws.push_back(call);
  Note(sim::kPaint, "copy " + (name.empty() ? std::string("(no bitmap)") : name) + " " + At(sourceX, sourceY) +
                        " " + Dimensions(width, height) + " -> " + At(x, y));
}

// The handle is the list size after the push, so the first font is 1 and no font handle is null.
Font MakeFont(int height, int, int, int, const char* face) {
  auto& fonts = Fonts();
  fonts.push_back(FontRecord{true, face != nullptr ? face : "", height});
  return reinterpret_cast<Font>(static_cast<std::uintptr_t>(fonts.size()));
}

void DeleteFont(Font font) {
  FontRecord* record = FindFont(font);
  if (record == nullptr || !record->alive) {
    if (font != nullptr) Fail("a font deleted that does not exist (deleted twice?)");
    return;
  }
  record->alive = false;
}

void SelectFont(DrawContext context, Font font) {
  if (ContextRecord* record = FindContext(context)) record->font = font;
}

void SetTransparentText(DrawContext context) {
  if (ContextRecord* record = FindContext(context)) record->transparent = true;
}

void SetTextColour(DrawContext context, Colour colour) {
  if (ContextRecord* record = FindContext(context)) record->colour = colour;
}

// Empty text is recorded for null text or a length of 0 or less. The font label is set only while
// the selected font is alive.
void DrawTextAt(DrawContext context, int x, int y, const char* text, int length) {
  const ContextRecord* record = FindContext(context);
  if (record == nullptr || !record->alive) return;
  const std::string bytes = text != nullptr && length > 0 ? std::string(text, static_cast<std::size_t>(length)) : "";
  const FontRecord* font = FindFont(record->font);
  sim::DrawCall call{};
  call.kind = sim::DrawCall::Kind::Text;
  call.window = record->memory ? nullptr : record->window;
  call.x = x;
  call.y = y;
  call.text = bytes;
  call.colour = record->colour;
  call.transparent = record->transparent;
  call.font = font != nullptr && font->alive ? font->face + " " + std::to_string(font->height) : "";
  Sim().draws.push_back(call);
  Note(sim::kPaint, "text " + At(x, y) + " " + ColourName(record->colour) + " " + Quote(bytes));
}

// ---------------------------------------------------------------------------------------------
// Other applications' windows

Window WindowFromPoint(Point screen) { return OtherWindowAt(screen); }

int ReadWindowTitle(Window window, char* buffer, int capacity) {
  if (buffer == nullptr || capacity <= 0) return 0;
  buffer[0] = '\0';
  const WindowRecord* record = FindLiveWindow(window);
  if (record == nullptr || !record->readable) return 0;
  // At most capacity - 1 bytes, with the length chosen by ShiftJisCutLength rather than the plain
  // byte cut of GetControlText. Titles that cannot be read give an empty string and 0.
  const std::size_t length = ShiftJisCutLength(record->title, static_cast<std::size_t>(capacity - 1));
  std::memcpy(buffer, record->title.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

// Uses FindWindow rather than FindLiveWindow, so a dead window still gives its number. A game
// window or a dialog gives 0.
std::uint64_t WindowIdentity(Window window) {
  const WindowRecord* record = FindWindow(window);
  return record != nullptr && record->kind == WindowKind::Other ? static_cast<std::uint64_t>(record->number) : 0;
}

// Only a live window of another application matches, the first in list order.
Window WindowFromIdentity(std::uint64_t identity) {
  Desktop& d = Sim();
  for (std::size_t i = 0; i < d.windows.size(); ++i) {
    const WindowRecord& record = d.windows[i];
    if (record.alive && record.kind == WindowKind::Other && static_cast<std::uint64_t>(record.number) == identity) {
      return MakeWindowHandle(i);
    }
  }
  return nullptr;
}

// The simulated desktop gives titles back as their text alone.
std::string TitleRestoreImage(Window, const char*) { return {}; }
// Nothing is written; callers get false.
bool WriteTitleImage(Window, std::string_view) { return false; }

bool WriteWindowTitle(Window window, const char* title) {
  const std::string text = title != nullptr ? title : "";
  WindowRecord* record = FindLiveWindow(window);
  const std::string line = "title " + sim::NameOf(window) + " " + Quote(text);
  if (record == nullptr) {
    Note(sim::kTitles, line + " failed");
    return false;
  }
  // Writing the text the window already has is still stored, but it is logged under kTitleRewrites
  // instead of kTitles.
  const bool same = record->title == text;
  record->title = text;
  Note(same ? sim::kTitleRewrites : sim::kTitles, line);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Modal user interface

int ShowMessageBox(Window owner, const char* text, const char* caption, unsigned style) {
  // Scripted answers are used one per box, in order. The fallback, No for yes/no and OK otherwise,
  // covers a missing answer, an answer that does not fit, and a loop that ends before answering.
  Desktop& d = Sim();
  const std::string body = text != nullptr ? text : "";
  const std::string head = caption != nullptr ? caption : "";
  const bool yesNo = (style & kBoxYesNo) != 0;
  const int fallback = yesNo ? kIdNo : kIdOk;
  d.boxes.push_back(sim::BoxRecord{owner, head, body, style, 0});
  const std::size_t box = d.boxes.size() - 1;
  std::string line = "box " + Quote(head) + " " + Quote(body);
  if (yesNo) line += " yes/no";
  if ((style & kBoxIconQuestion) != 0) line += " question";
  if ((style & kBoxClosesItself) != 0) line += " closes-itself";
  const std::string ownerNote = owner != sim::MainWindow() ? " (owner " + sim::NameOf(owner) + ")" : "";
  Note(sim::kBoxes, line + " ->" + ownerNote);
  // The line just written ends in "->". It is rewritten after the box closes with the answer's
  // name, for example "-> No".
  const std::size_t entry = d.transcript.size() - 1;

  const Window focus = d.focus;
  d.focus = nullptr;  // the box has the keyboard
  int result = 0;
  RunModal([&] { return result != 0; }, [&] {
    if (d.answers.empty()) {
      Fail("message box " + Quote(head) + " " + Quote(body) + " shown with no scripted answer");
      result = fallback;
      return true;
    }
    const sim::detail::BoxAnswer answer = d.answers.front();
    d.answers.pop_front();
    // Desktop time runs before the answer is given, so timers due within afterMs fire with the box
    // still up.
    if (answer.afterMs > 0) sim::Advance(answer.afterMs);
    const bool fits = yesNo ? (answer.result == kIdYes || answer.result == kIdNo) : answer.result == kIdOk;
    if (!fits) {
      Fail("answer " + std::to_string(answer.result) + " does not fit message box " + Quote(head) + " " +
           Quote(body));
    }
    result = fits ? answer.result : fallback;
    return true;
  });
  if (result == 0) result = fallback;  // a quit request closed the box
  d.boxes[box].result = result;
  const char* name = result == kIdOk ? "OK" : result == kIdYes ? "Yes" : result == kIdNo ? "No" : "Cancel";
  d.transcript[entry].line = line + " -> " + name + ownerNote;
  // Focus is restored only to a window that is still alive; otherwise it stays null.
  if (FindLiveWindow(focus) != nullptr) d.focus = focus;
  return result;
}

std::intptr_t RunDialog(Instance, int templateId, Window owner, DialogProc procedure, std::intptr_t param) {
  Desktop& d = Sim();
  const DialogTemplate* layout = FindDialogTemplate(templateId);
  if (layout == nullptr || procedure == nullptr) {
    Note(sim::kDialogs, "dialog " + std::to_string(templateId) + " cannot be opened");
    return -1;
  }
  WindowRecord record;
  record.kind = WindowKind::Dialog;
  record.visible = true;
  record.title = layout->caption != nullptr ? layout->caption : "";
  record.dialog.templateId = templateId;
  record.dialog.procedure = procedure;
  record.dialog.owner = owner;
  for (int i = 0; i < layout->controlCount; ++i) {
    const ControlTemplate& source = layout->controls[i];
    Control control;
    control.kind = source.kind;
    control.id = source.id;
    control.text = source.text != nullptr ? source.text : "";
    control.defaultButton = (source.style & kStyleDefaultButton) != 0;
    // Focus goes to the first Edit, ComboBox or Button in template order. For example, Static,
    // Edit, Button gives 1.
    if (record.dialog.focus < 0 && (control.kind == ControlKind::Edit || control.kind == ControlKind::ComboBox ||
                                    control.kind == ControlKind::Button)) {
      record.dialog.focus = i;
    }
    record.dialog.controls.push_back(std::move(control));
  }
  d.windows.push_back(std::move(record));
  const Window dialog = MakeWindowHandle(d.windows.size() - 1);
  Note(sim::kDialogs, "dialog " + std::to_string(templateId) + " " + Quote(layout->caption != nullptr ? layout->caption : "") +
                          " open");

  const Window focus = d.focus;
  d.focus = dialog;
  // The procedure sees kWmInitDialog with param before the loop starts, so it can fill controls
  // first.
  procedure(dialog, kWmInitDialog, 0, param);
  RunDialogLoop(dialog, templateId);

  WindowRecord* done = FindWindow(dialog);
  // For example, EndDialog(dialog, 5) gives 5. A loop ended by a quit request with no EndDialog
  // gives 0, and any other ending gives -1.
  const std::intptr_t result = done->dialog.ended ? done->dialog.result : (d.queue.quitRequested ? 0 : -1);
  // Replaces what the previous run of this template left. Each control stores its text, or for a
  // combo its selected item or "".
  std::map<int, std::string>& last = d.lastControls[templateId];
  last.clear();
  for (const Control& control : done->dialog.controls) {
    if (control.id == kNoControlId) continue;
    if (control.kind == ControlKind::ComboBox) {
      last[control.id] = control.selection >= 0 ? control.items[static_cast<std::size_t>(control.selection)] : "";
    } else {
      last[control.id] = control.text;
    }
  }
  // The record stays marked dead, so the handle finds no live window afterwards and focus falls
  // back to the earlier window if it still lives.
  done->alive = false;
  done->visible = false;
  msgq::ForgetWindow(d.queue, dialog);
  Note(sim::kDialogs, "dialog " + std::to_string(templateId) + " end " + std::to_string(result));
  d.focus = FindLiveWindow(focus) != nullptr ? focus : nullptr;
  return result;
}

// Only the first call counts; later results are ignored.
void EndDialog(Window dialog, std::intptr_t result) {
  DialogState* state = FindDialog(dialog);
  if (state == nullptr || state->ended) return;
  state->ended = true;
  state->result = result;
}

void SetControlText(Window dialog, int controlId, const char* text) {
  Control* control = FindDialogControl(dialog, controlId);
  if (control == nullptr) return;
  control->text = text != nullptr ? text : "";
  Note(sim::kControls, "control " + ControlName(dialog, controlId) + " " + Quote(control->text));
}

int GetControlText(Window dialog, int controlId, char* buffer, int capacity) {
  if (buffer == nullptr || capacity <= 0) return 0;
  buffer[0] = '\0';
  const Control* control = FindDialogControl(dialog, controlId);
  // An unknown control leaves an empty string and returns 0. A combo gives its selected item, and
  // a capacity of 4 cuts "Hello" to "Hel" and returns 3.
  if (control == nullptr) return 0;
  const std::string& text = control->kind == ControlKind::ComboBox
                                ? (control->selection >= 0 ? control->items[static_cast<std::size_t>(control->selection)]
                                                           : std::string())
                                : control->text;
  // A plain byte cut, as GetDlgItemTextA gives it: the game decides what a cut name means.
  const std::size_t length = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

void ComboClear(Window dialog, int controlId) {
  Control* control = FindCombo(dialog, controlId);
  if (control == nullptr) return;
  control->items.clear();
  control->selection = -1;
  Note(sim::kControls, "combo " + ControlName(dialog, controlId) + " clear");
}

// A negative index appends and an index past the end is ignored.
void ComboInsert(Window dialog, int controlId, int index, const char* text) {
  Control* control = FindCombo(dialog, controlId);
  if (control == nullptr) return;
  const int count = static_cast<int>(control->items.size());
  if (index > count) return;  // the list refuses a place past its end
  const int at = index < 0 ? count : index;
  control->items.insert(control->items.begin() + at, text != nullptr ? text : "");
  // Keeps the same item selected: with selection 1, an insert at 1 moves it to 2.
  if (control->selection >= at) ++control->selection;
  Note(sim::kControls, "combo " + ControlName(dialog, controlId) + " insert " + std::to_string(at) + " " +
                           Quote(text != nullptr ? text : ""));
}

void ComboSelect(Window dialog, int controlId, int index) {
  Control* control = FindCombo(dialog, controlId);
  if (control == nullptr) return;
  // -1 or an index past the list removes the selection.
  control->selection = index >= 0 && index < static_cast<int>(control->items.size()) ? index : -1;
  Note(sim::kControls, "combo " + ControlName(dialog, controlId) + " select " + std::to_string(control->selection));
}

// -1 both for a missing combo and for no selection.
int ComboSelection(Window dialog, int controlId) {
  const Control* control = FindCombo(dialog, controlId);
  return control == nullptr ? -1 : control->selection;
}

// ---------------------------------------------------------------------------------------------
// The working folder

FolderClaim ClaimWorkingFolder() {
  // While folderHeldElsewhere is set the claim fails and folderClaimed is left as it was.
  Desktop& d = Sim();
  if (d.folderHeldElsewhere) return FolderClaim::Elsewhere;
  d.folderClaimed = true;
  return FolderClaim::Ours;
}

// ---------------------------------------------------------------------------------------------
// The keyboard hook

void SetHandle(Window window) {
  Sim().hookWindow = window;
  Note(sim::kHook, "hook handle " + sim::NameOf(window));
}

// While hooked is set, PressKey posts every key to hookWindow, and neither the focused window nor
// any dialog sees it.
void SetHook() {
  Sim().hooked = true;
  Note(sim::kHook, "hook set");
}

// Clearing hooked sends keys back to the focused window. hookWindow is kept for a later SetHook.
void ResetHook() {
  Sim().hooked = false;
  Note(sim::kHook, "hook reset");
}

}  // namespace plat
