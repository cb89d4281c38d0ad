// Message boxes and modal dialogs on the simulated desktop, built from the game's templates, with
// their controls; the scripted user answers them (sim_user.cpp).
#include <algorithm>
#include <cstring>

#include "platform/sim/sim_state.h"

namespace plat {

using namespace sim::detail;

namespace {

// A handle that names no live window, or names a live window that is not a dialog, gives null.
// Every caller below then treats a stale handle or a game-window handle as having no dialog, and
// does nothing.
DialogState* FindDialog(Window dialog) {
  WindowRecord* record = FindLiveWindow(dialog);
  return record != nullptr && record->kind == WindowKind::Dialog ? &record->dialog : nullptr;
}

// Null when the dialog is gone or has no control with controlId. FindControl does the search
// inside the dialog.
Control* FindDialogControl(Window dialog, int controlId) {
  DialogState* state = FindDialog(dialog);
  return state != nullptr ? FindControl(*state, controlId) : nullptr;
}

// Names a control in the transcript as "<templateId> <controlId>", for example "105 3". A dialog
// that is gone shows template 0.
std::string ControlName(Window dialog, int controlId) {
  const DialogState* state = FindDialog(dialog);
  return std::to_string(state != nullptr ? state->templateId : 0) + " " + std::to_string(controlId);
}

// A dialog's Picture controls, drawn once it is set up, as a desktop draws a dialog it shows:
// kWmDrawItem with a context that lives for the call, the area in pixels of kDialogUnitPixels.
void DrawPictures(Window dialog, const DialogTemplate& layout) {
  for (int i = 0; i < layout.controlCount; ++i) {
    const ControlTemplate& control = layout.controls[i];
    // The dialog is looked up again on each pass, because the procedure called below may end it. A
    // dialog that has ended draws no further pictures.
    const DialogState* state = FindDialog(dialog);
    if (control.kind != ControlKind::Picture || state == nullptr || state->ended) continue;
    Desktop& d = Sim();
    ContextRecord context;
    context.window = dialog;
    // Each picture gets a fresh paint context appended to the desktop's list. Its index becomes
    // the handle passed in the DrawItem, and its area is the control's size in dialog units times
    // kDialogUnitPixels.
    d.contexts.push_back(context);
    const std::size_t index = d.contexts.size() - 1;
    const DrawItem item{MakeContextHandle(index),
                        Rect{0, 0, control.width * sim::kDialogUnitPixels, control.height * sim::kDialogUnitPixels}};
    Note(sim::kPaint, "paint " + sim::NameOf(dialog) + " control " + std::to_string(control.id) + " " +
                          Dimensions(item.area.right, item.area.bottom));
    const DialogProc procedure = state->procedure;  // the records may move while it runs
    procedure(dialog, kWmDrawItem, static_cast<std::uintptr_t>(control.id), reinterpret_cast<std::intptr_t>(&item));
    // The context is reached by index, not through a reference taken before the call, because the
    // procedure may add contexts and the list may reallocate. Marking it dead makes later draw
    // calls on this handle draw nothing.
    Sim().contexts[index].alive = false;
  }
}

// Null unless the control exists and is a ComboBox, so the combo operations below ignore every
// other kind of control.
Control* FindCombo(Window dialog, int controlId) {
  Control* control = FindDialogControl(dialog, controlId);
  return control != nullptr && control->kind == ControlKind::ComboBox ? control : nullptr;
}

}  // namespace

// Answers come from the scripted answer queue, one per box, in order. The fallback is No for a
// yes/no box and OK otherwise. It is used when no answer is queued, when an answer does not fit
// the box, or when the modal loop ends before any answer.
int ShowMessageBox(Window owner, const char* text, const char* caption, unsigned style) {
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
  // The index of the transcript line just written, which ends in "->". Once the box closes it is
  // rewritten with the answer, so "box "T" "B" ->" becomes "box "T" "B" -> Yes".
  const std::size_t entry = d.transcript.size() - 1;

  const Window focus = d.focus;
  d.focus = nullptr;  // the box has the keyboard
  int result = 0;
  RunModal([&] { return result != 0; },
           [&] {
             if (d.answers.empty()) {
               Fail("message box " + Quote(head) + " " + Quote(body) + " shown with no scripted answer");
               result = fallback;
               return true;
             }
             const sim::detail::BoxAnswer answer = d.answers.front();
             // The answer is used up even when it does not fit. For example, a yes/no box given
             // kIdOk fails the test and returns kIdNo.
             d.answers.pop_front();
             // Desktop time passes before the answer is given, so timers that fall due within
             // afterMs are dispatched while the box is still up.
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
  // Focus goes back only to a window that is still alive; otherwise it stays null.
  if (FindLiveWindow(focus) != nullptr) d.focus = focus;
  return result;
}

// Returns -1 without opening anything when the template is unknown or the procedure is null.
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
    // Focus goes to the first Edit, ComboBox or Button in template order, while focus is still
    // negative. For example, the order Static, Edit, Button gives focus 1.
    if (record.dialog.focus < 0 && (control.kind == ControlKind::Edit || control.kind == ControlKind::ComboBox ||
                                    control.kind == ControlKind::Button)) {
      record.dialog.focus = i;
    }
    record.dialog.controls.push_back(std::move(control));
  }
  d.windows.push_back(std::move(record));
  const Window dialog = MakeWindowHandle(d.windows.size() - 1);
  Note(sim::kDialogs, "dialog " + std::to_string(templateId) + " " +
                          Quote(layout->caption != nullptr ? layout->caption : "") + " open");

  const Window focus = d.focus;
  d.focus = dialog;
  // kWmInitDialog reaches the procedure with param before pictures are drawn and before the loop
  // runs. This lets it fill controls first.
  procedure(dialog, kWmInitDialog, 0, param);
  DrawPictures(dialog, *layout);
  RunDialogLoop(dialog, templateId);

  WindowRecord* done = FindWindow(dialog);
  const std::intptr_t result = loop::DialogResult(done->dialog.ended, done->dialog.result);
  // The values left in the controls are kept per template, and each run replaces the previous
  // run's values. An Edit keeps its text; a combo keeps its selected item, or "" when nothing is
  // selected.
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
  // The record stays in the window list marked dead, so FindLiveWindow on this handle gives null
  // from here on.
  done->alive = false;
  done->visible = false;
  loop::ForgetWindow(dialog);
  Note(sim::kDialogs, "dialog " + std::to_string(templateId) + " end " + std::to_string(result));
  d.focus = FindLiveWindow(focus) != nullptr ? focus : nullptr;
  return result;
}

// Only the first call counts. RunDialog reads ended and result once its loop returns.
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

// Returns the number of bytes copied, not counting the terminator. For a combo the text is its
// selected item. For example, "Hello" with capacity 4 gives "Hel" and returns 3.
int GetControlText(Window dialog, int controlId, char* buffer, int capacity) {
  if (buffer == nullptr || capacity <= 0) return 0;
  buffer[0] = '\0';
  const Control* control = FindDialogControl(dialog, controlId);
  if (control == nullptr) return 0;
  const std::string& text =
      control->kind == ControlKind::ComboBox
          ? (control->selection >= 0 ? control->items[static_cast<std::size_t>(control->selection)] : std::string())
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

// An index of -1 or any negative index appends at the end. An index past the end is ignored.
void ComboInsert(Window dialog, int controlId, int index, const char* text) {
  Control* control = FindCombo(dialog, controlId);
  if (control == nullptr) return;
  const int count = static_cast<int>(control->items.size());
  if (index > count) return;  // the list refuses a place past its end
  const int at = index < 0 ? count : index;
  control->items.insert(control->items.begin() + at, text != nullptr ? text : "");
  // The same item stays selected: with selection 1, an insert at 1 moves the selection to 2.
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

// -1 when there is no such combo and when nothing is selected.
int ComboSelection(Window dialog, int controlId) {
  const Control* control = FindCombo(dialog, controlId);
  return control == nullptr ? -1 : control->selection;
}

}  // namespace plat
