// The steps of a scenario's timeline: for each, how its line is read and what the runner does
// on the desktop when its turn comes. The table at the end names them.
#include <cctype>
#include <map>

#include "resources/dialog_templates.h"
#include "tools/scenario/commands.h"
#include "tools/scenario/runner.h"

namespace scenario {
namespace {

bool ReadNothing(LineReader& line, Step&) { return line.Done(); }

// Virtual-key codes by name; a letter or digit stands for itself.
bool KeyCode(const std::string& name, int& vk) {
  static const std::map<std::string, int> kNames{{"ENTER", plat::kVkReturn},
                                                 {"RETURN", plat::kVkReturn},
                                                 {"ESCAPE", plat::kVkEscape},
                                                 {"ESC", plat::kVkEscape},
                                                 {"SPACE", plat::kVkSpace},
                                                 {"MINUS", plat::kVkMinus},
                                                 {"-", plat::kVkMinus},
                                                 {"LEFT", plat::kVkLeft},
                                                 {"UP", plat::kVkUp},
                                                 {"RIGHT", plat::kVkRight},
                                                 {"DOWN", plat::kVkDown},
                                                 {"SHIFT", plat::kVkShift},
                                                 {"TAB", 9}};
  std::string upper;
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper.size() == 1 && std::isalnum(static_cast<unsigned char>(upper[0]))) {
    vk = static_cast<unsigned char>(upper[0]);
    return true;
  }
  if (upper.rfind("VK", 0) == 0) {
    long long code = 0;
    if (!ToInt(upper.substr(2), code) || code < 1 || code > 255) return false;
    vk = static_cast<int>(code);
    return true;
  }
  const auto found = kNames.find(upper);
  if (found == kNames.end()) return false;
  vk = found->second;
  return true;
}

bool ReadKey(LineReader& line, Step& step) {
  std::string name;
  return line.Name(name, "a key") && (KeyCode(name, step.vk) || line.Fail("unknown key \"" + name + "\""));
}

// window NAME "title" LEFT TOP RIGHT BOTTOM: another application's window appears on top.
bool ReadWindow(LineReader& line, Step& step) {
  return line.Name(step.window, "a name") && line.Quoted(step.text, "the title") &&
         line.Int(-32768, 32767, step.rect.left, "left") && line.Int(-32768, 32767, step.rect.top, "top") &&
         line.Int(-32768, 32767, step.rect.right, "right") && line.Int(-32768, 32767, step.rect.bottom, "bottom") &&
         line.Done() && line.AddsWindow(step.window);
}

void AddWindow(Runner& runner, const Step& step) {
  const plat::Window window = sim::AddWindow(step.text, step.rect);
  runner.AddWindow(step.window, window, step.rect);
  runner.Emit("= " + step.window + " is window " + sim::NameOf(window));
}

// move [screen] X Y: the pointer moves there.
bool ReadMove(LineReader& line, Step& step) { return line.PlaceAt(step.at, false) && line.Done(); }

void MovePointer(Runner& runner, const Step& step) {
  plat::Point to;
  if (runner.Resolve(step.at, to)) sim::MovePointer(to);
}

void PressButton(Runner&, const Step&) { sim::PressButton(); }
void ReleaseButton(Runner&, const Step&) { sim::ReleaseButton(); }

// click [screen] X Y | NAME: move, press, (the press is handled), release.
bool ReadClick(LineReader& line, Step& step) { return line.PlaceAt(step.at, true) && line.Done(); }

void Click(Runner& runner, const Step& step) {
  plat::Point to;
  if (!runner.Resolve(step.at, to)) return;
  sim::MovePointer(to);
  sim::PressButton();
  sim::Settle();
  sim::ReleaseButton();
}

// drag [screen] X Y to [screen] X Y | NAME: move, press, move, release.
bool ReadDrag(LineReader& line, Step& step) {
  return line.PlaceAt(step.at, false) && (line.Keyword("to") || line.Fail("expected \"to\"")) &&
         line.PlaceAt(step.to, true) && line.Done();
}

void Drag(Runner& runner, const Step& step) {
  plat::Point from, to;
  if (!runner.Resolve(step.at, from)) return;
  sim::MovePointer(from);
  sim::PressButton();
  sim::Settle();
  if (!runner.Resolve(step.to, to)) return;
  sim::MovePointer(to);
  sim::Settle();
  sim::ReleaseButton();
}

// key K: pressed and released; down K, up K: pressed (again: an automatic repeat), released.
bool ReadKeyAlone(LineReader& line, Step& step) { return ReadKey(line, step) && line.Done(); }
void TapKey(Runner&, const Step& step) { sim::TapKey(step.vk); }
void PressKey(Runner&, const Step& step) { sim::PressKey(step.vk); }
void ReleaseKey(Runner&, const Step& step) { sim::ReleaseKey(step.vk); }

// hold K N [every MS]: pressed, N - 1 automatic repeats MS apart, released.
bool ReadHold(LineReader& line, Step& step) {
  if (!ReadKey(line, step) || !line.Int(1, 10000, step.count, "a press count")) return false;
  if (line.Keyword("every") && !line.Millis(step.ms)) return false;
  return line.Done();
}

void HoldKey(Runner&, const Step& step) {
  for (int i = 0; i < step.count; ++i) {
    if (i > 0) sim::Advance(step.ms);
    sim::PressKey(step.vk);
    sim::Settle();
  }
  sim::ReleaseKey(step.vk);
}

// keys "TEXT" [every MS]: the keys of TEXT pressed and released in turn, MS apart (0: between
// two ticks).
bool ReadKeys(LineReader& line, Step& step) {
  step.ms = 150;
  if (!line.Quoted(step.text, "the keys")) return false;
  for (const char c : step.text) {
    const bool typeable = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-';
    if (!typeable) return line.Fail("the keys are A-Z, 0-9, blank and \"-\"");
  }
  if (line.Keyword("every") && !line.Millis(step.ms)) return false;
  return line.Done();
}

void TapKeys(Runner&, const Step& step) {
  for (std::size_t i = 0; i < step.text.size(); ++i) {
    if (i > 0 && step.ms > 0) sim::Advance(step.ms);
    sim::TapKey(step.text[i] == '-' ? int{plat::kVkMinus} : int{step.text[i]});
    sim::Settle();
  }
}

// wait MS: desktop time passes.
bool ReadWait(LineReader& line, Step& step) { return line.Millis(step.ms) && line.Done(); }
void Wait(Runner&, const Step& step) { sim::Advance(step.ms); }

// wait-title NAME "text" [within MS]: time passes until the window's title holds the text.
bool ReadWaitTitle(LineReader& line, Step& step) {
  step.ms = 60'000;
  if (!line.Name(step.window, "a window") || !line.Quoted(step.text, "the text")) return false;
  line.NamesWindow(step.window);
  if (line.Keyword("within") && !line.Millis(step.ms)) return false;
  return line.Done();
}

void WaitTitle(Runner& runner, const Step& step) {
  const plat::Window window = runner.WindowNamed(step.window);
  const bool shown =
      sim::AdvanceUntil([&] { return sim::TitleOf(window).find(step.text) != std::string::npos; }, step.ms);
  if (!shown) {
    runner.Emit("! " + step.window + " did not show \"" + sim::ShowCp932(step.text) + "\" within " +
                std::to_string(step.ms) + " ms");
  }
}

// type NAME [N keys] [every MS]: a typist copies the keys the window's title shows, N keys or
// to the end.
bool ReadType(LineReader& line, Step& step) {
  step.count = -1;
  step.ms = 150;
  if (!line.Name(step.window, "a window")) return false;
  line.NamesWindow(step.window);
  while (line.More()) {
    if (line.Keyword("every")) {
      if (!line.Millis(step.ms)) return false;
      if (step.ms == 0) return line.Fail("a typist needs at least 1 ms between keys");
    } else {
      if (!line.Int(0, 100000, step.count, "a key count or \"every\"")) return false;
      if (!line.Keyword("keys")) return line.Fail("expected \"keys\" after the count");
    }
  }
  return true;
}

// The keys a Play title of the BottomWindow shows: "<indent>Hit:<count, width 5>   <keys>".
bool KeysShown(const std::string& title, std::string& keys) {
  std::size_t i = 0;
  while (i < title.size() && title[i] == ' ') ++i;
  if (title.compare(i, 4, "Hit:") != 0) return false;
  i += 4;
  while (i < title.size() && title[i] == ' ') ++i;
  const std::size_t digits = i;
  while (i < title.size() && title[i] >= '0' && title[i] <= '9') ++i;
  if (i == digits || title.compare(i, 3, "   ") != 0) return false;
  keys = title.substr(i + 3);
  return !keys.empty();
}

// The virtual-key code that types a byte of a key line; 0 for a byte no key types.
int KeyForByte(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return static_cast<unsigned char>(c);
  if (c == '-') return plat::kVkMinus;
  return 0;
}

// A typist who reads the keys still to type from a window's title and presses the first one,
// a key every `step.ms`, `step.count` keys or until the title shows none.
void Type(Runner& runner, const Step& step) {
  // A run takes 100 hits; a typist still going after this many keys is stuck, not typing.
  constexpr int kMostKeys = 10'000;
  const plat::Window window = runner.WindowNamed(step.window);
  int typed = 0;
  while (step.count < 0 || typed < step.count) {
    if (step.count < 0 && typed == kMostKeys) {
      runner.Emit("! " + step.window + " still shows keys after " + std::to_string(kMostKeys) + " keys");
      break;
    }
    if (sim::PendingQuit() >= 0) break;
    std::string keys;
    if (!KeysShown(sim::TitleOf(window), keys)) {
      if (typed == 0 || step.count >= 0) {
        runner.Emit("! " + step.window + " shows no keys to type: \"" + sim::ShowCp932(sim::TitleOf(window)) + "\"");
      }
      break;
    }
    const int vk = KeyForByte(keys[0]);
    if (vk == 0) {
      runner.Emit("! no key types \"" + sim::ShowCp932(keys.substr(0, 1)) + "\"");
      break;
    }
    sim::TapKey(vk);
    ++typed;
    sim::Advance(step.ms);
  }
  runner.Emit("= typed " + std::to_string(typed) + " key(s)");
}

// answer ok|yes|no [after MS]: the answer to the next message box.
bool ReadAnswer(LineReader& line, Step& step) {
  std::string answer;
  if (!line.Name(answer, "ok, yes or no")) return false;
  step.result = answer == "ok" ? plat::kIdOk : answer == "yes" ? plat::kIdYes : answer == "no" ? plat::kIdNo : 0;
  if (step.result == 0) return line.Fail("expected ok, yes or no");
  if (line.Keyword("after") && !line.Millis(step.ms)) return false;
  return line.Done();
}

void Answer(Runner&, const Step& step) { sim::AnswerBox(step.result, step.ms); }

// A control of template `templateId` by id, or by the text it shows (a button's label).
bool ControlRef(LineReader& line, int templateId, int& id) {
  if (!line.More()) return line.Fail("expected a control");
  const Words& words = line.words;
  long long number = 0;
  if (!words.quoted[line.at] && ToInt(words[line.at], number)) {
    id = static_cast<int>(number);
    ++line.at;
    return true;
  }
  const std::string text = words.quoted[line.at] ? words[line.at] : Utf8ToCp932(words[line.at]);
  const DialogTemplate* layout = FindDialogTemplate(templateId);
  if (layout != nullptr) {
    for (int i = 0; i < layout->controlCount; ++i) {
      const ControlTemplate& control = layout->controls[i];
      if (control.id != kNoControlId && control.text != nullptr && text == control.text) {
        id = control.id;
        ++line.at;
        return true;
      }
    }
  }
  return line.Fail("dialog " + std::to_string(templateId) + " has no control \"" + words[line.at] + "\"");
}

// dialog ID [:] ACTION; ACTION; ...: the user's actions in the next dialog of that template.
bool ReadDialog(LineReader& line, Step& step) {
  const Words& words = line.words;
  // The id may carry the colon: "dialog 136: press OK".
  long long id = 0;
  std::string idWord = line.More() && !words.quoted[line.at] ? words[line.at] : std::string();
  if (!idWord.empty() && idWord.back() == ':') idWord.pop_back();
  if (!ToInt(idWord, id) || id < 1 || id > 65535) return line.Fail("expected a template id");
  step.templateId = static_cast<int>(id);
  ++line.at;
  line.Keyword(":");
  while (line.More()) {
    if (line.Keyword(";")) continue;
    std::string verb;
    if (!line.Name(verb, "an action")) return false;
    if (verb == "set") {
      int control = 0;
      std::string text;
      if (!ControlRef(line, step.templateId, control) || !line.Quoted(text, "the text")) return false;
      step.actions.push_back(sim::SetText(control, text));
    } else if (verb == "pick") {
      int control = 0, index = 0;
      if (!ControlRef(line, step.templateId, control) || !line.Int(0, 1000, index, "an entry index")) return false;
      step.actions.push_back(sim::Pick(control, index));
    } else if (verb == "press") {
      int control = 0;
      if (!ControlRef(line, step.templateId, control)) return false;
      step.actions.push_back(sim::Press(control));
    } else if (verb == "tab") {
      step.actions.push_back(sim::Tab());
    } else if (verb == "shift-tab") {
      step.actions.push_back(sim::ShiftTab());
    } else if (verb == "space") {
      step.actions.push_back(sim::Space());
    } else if (verb == "enter") {
      step.actions.push_back(sim::Enter());
    } else if (verb == "escape") {
      step.actions.push_back(sim::Escape());
    } else if (verb == "wait") {
      unsigned ms = 0;
      if (!line.Millis(ms)) return false;
      step.actions.push_back(sim::Wait(ms));
    } else {
      return line.Fail("unknown dialog action \"" + verb + "\"");
    }
    if (line.More() && !line.Keyword(";")) return line.Fail("expected \";\" between dialog actions");
  }
  return true;
}

void ScriptDialog(Runner&, const Step& step) { sim::ScriptDialog(step.templateId, step.actions); }

// close: the main window's close box.
void CloseMain(Runner& runner, const Step&) {
  if (sim::MainWindow() == nullptr) {
    runner.Emit("! no main window to close");
    return;
  }
  // The close box: the desktop sends WM_CLOSE at once, as DefWindowProc does for it.
  plat::SendToWindow(sim::MainWindow(), plat::kWmClose, 0, 0);
}

// kill: the program ends at once, without its teardown.
void Kill(Runner& runner, const Step&) {
  runner.ProgramKilled();
  sim::KillProgram();
}

// end-session: the desktop session ends; the program is told, then its process ends.
void EndSession(Runner& runner, const Step&) {
  runner.ProgramKilled();
  sim::EndSession();
}

// close-window NAME: another application closes its window.
bool ReadWindowName(LineReader& line, Step& step) {
  if (!line.Name(step.window, "a window") || !line.Done()) return false;
  line.NamesWindow(step.window);
  return true;
}

void CloseWindow(Runner& runner, const Step& step) { sim::CloseWindow(runner.WindowNamed(step.window)); }

// focus NAME | main: the keyboard focus moves there.
bool ReadFocus(LineReader& line, Step& step) {
  if (!line.Name(step.window, "a window") || !line.Done()) return false;
  if (step.window != "main") line.NamesWindow(step.window);
  return true;
}

void Focus(Runner& runner, const Step& step) {
  sim::FocusWindow(step.window == "main" ? sim::MainWindow() : runner.WindowNamed(step.window));
}

// titles: every other window's current title; files: the files written since the last look.
void PrintTitles(Runner& runner, const Step&) { runner.PrintTitles(); }

void PrintFiles(Runner& runner, const Step&) {
  if (!runner.FilesWritten()) runner.Emit("= no file written");
}

// show CATEGORY ..., hide CATEGORY ...: the transcript's categories from here on.
bool ReadCategories(LineReader& line, Step& step) {
  static const std::map<std::string, unsigned> kNames{
      {"windows", sim::kWindows},      {"titles", sim::kTitles},   {"rewrites", sim::kTitleRewrites},
      {"boxes", sim::kBoxes},          {"dialogs", sim::kDialogs}, {"controls", sim::kControls},
      {"timers", sim::kTimers},        {"hook", sim::kHook},       {"paint", sim::kPaint},
      {"ticks", sim::kTicks},          {"pointer", sim::kPointer}, {"quiet", sim::kQuiet},
      {"everything", sim::kEverything}};
  const Words& words = line.words;
  step.categories = 0;
  while (line.More()) {
    const auto found = kNames.find(words[line.at]);
    if (words.quoted[line.at] || found == kNames.end()) {
      return line.Fail("unknown category \"" + words[line.at] + "\"");
    }
    step.categories |= found->second;
    ++line.at;
  }
  if (step.categories == 0) return line.Fail("expected a category");
  return true;
}

void Show(Runner& runner, const Step& step) { runner.ShowCategories(step.categories); }
void Hide(Runner& runner, const Step& step) { runner.HideCategories(step.categories); }

// times on|off: transcript lines prefixed with their desktop time or not.
bool ReadTimes(LineReader& line, Step& step) {
  if (line.Keyword("on")) {
    step.count = 1;
    return line.Done();
  }
  return line.Keyword("off") ? line.Done() : line.Fail("expected on or off");
}

void Times(Runner& runner, const Step& step) { runner.ShowTimes(step.count != 0); }

constexpr StepCommand kSteps[] = {
    {"window", true, ReadWindow, AddWindow},
    {"move", false, ReadMove, MovePointer},
    {"press", false, ReadNothing, PressButton},
    {"release", false, ReadNothing, ReleaseButton},
    {"click", false, ReadClick, Click},
    {"drag", false, ReadDrag, Drag},
    {"key", false, ReadKeyAlone, TapKey},
    {"down", false, ReadKeyAlone, PressKey},
    {"up", false, ReadKeyAlone, ReleaseKey},
    {"hold", false, ReadHold, HoldKey},
    {"keys", false, ReadKeys, TapKeys},
    {"wait", false, ReadWait, Wait},
    {"wait-title", false, ReadWaitTitle, WaitTitle},
    {"type", false, ReadType, Type},
    {"answer", true, ReadAnswer, Answer},
    {"dialog", true, ReadDialog, ScriptDialog},
    {"close", false, ReadNothing, CloseMain},
    {"kill", false, ReadNothing, Kill},
    {"end-session", false, ReadNothing, EndSession},
    {"run", false, ReadNothing, nullptr},
    {"close-window", false, ReadWindowName, CloseWindow},
    {"focus", false, ReadFocus, Focus},
    {"titles", false, ReadNothing, PrintTitles},
    {"files", false, ReadNothing, PrintFiles},
    {"show", false, ReadCategories, Show},
    {"hide", false, ReadCategories, Hide},
    {"times", false, ReadTimes, Times},
};

}  // namespace

std::span<const StepCommand> StepCommands() { return kSteps; }

}  // namespace scenario
