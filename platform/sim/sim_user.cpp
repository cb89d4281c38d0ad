// The scripted user of boxes and dialogs: answers to boxes, a dialog's actions and keyboard, and
// the modal loop of a dialog that runs its script.
#include "platform/sim/sim_state.h"

namespace sim {
namespace detail {

Control* FindControl(DialogState& dialog, int id) {
  if (id == kNoControlId) return nullptr;
  for (Control& control : dialog.controls) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

namespace {

bool TakesInput(const Control& control) {
  return control.kind == ControlKind::Edit || control.kind == ControlKind::ComboBox ||
         control.kind == ControlKind::Button;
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
      Note(kDialogs, "user pick " + name + " " + std::to_string(action.controlId) + " " + std::to_string(action.index));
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
    case DialogAction::Kind::Key: DialogKey(dialog, action.key, action.shift); return;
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
    case plat::kVkEscape: SendCommand(dialog, plat::kIdCancel, kButtonClicked); return;
    default: return;
  }
}

}  // namespace detail

using namespace detail;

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
         (d.dialogScripts.empty()
              ? std::string()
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

}  // namespace sim
