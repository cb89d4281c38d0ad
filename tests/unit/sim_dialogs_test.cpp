// Dialogs on the simulated desktop: built from the game's templates, run in a nested loop, and
// driven by scripted user actions, the keyboard included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/sim.h"
#include "resources/dialog_templates.h"
#include "sim_fixture.h"

namespace {

// Dialog procedures are plain function pointers that cannot capture, so ListeningDialog records
// through this global. DialogTest points it at its own seen list in SetUp and nulls it in
// TearDown, so the procedure may only run inside a DialogTest.
std::vector<std::string>* heard = nullptr;

// Writes down what the dialog is told; OK and Cancel end it with their id.
std::intptr_t ListeningDialog(plat::Window dialog, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  // The init message carries the last argument given to RunDialog in lParam, so Run records "init
  // 42" and the nested dialog, opened with 7, records "init 7".
  if (message == plat::kWmInitDialog) {
    heard->push_back("init " + std::to_string(lParam));
    return 1;
  }
  // Every other message is left unhandled by returning 0.
  if (message != plat::kWmCommand) return 0;
  // wParam packs the control id in its low 16 bits and the notification code above them. A
  // scripted SetText on the name edit arrives as id 1003 with code 768, and a button press arrives
  // with code 0, so presses print without a notify part.
  const int id = static_cast<int>(wParam & 0xFFFF);
  const int code = static_cast<int>(wParam >> 16);
  heard->push_back("command " + std::to_string(id) + (code != 0 ? " notify " + std::to_string(code) : ""));
  // Only OK and Cancel end the dialog, and the id given to EndDialog becomes RunDialog's result;
  // edit notifications leave it running.
  if (id == plat::kIdOk || id == plat::kIdCancel) plat::EndDialog(dialog, id);
  return 1;
}

class DialogTest : public SimTest {
 protected:
  void SetUp() override {
    // The base SetUp must run first: it resets the desktop and installs the failure handler before
    // the main window is created.
    SimTest::SetUp();
    heard = &seen;
    main = OpenMainWindow();
    // Clearing after the main window is open keeps its creation out of every transcript, so
    // expected transcripts begin with what the test itself does.
    sim::ClearTranscript();
  }
  void TearDown() override {
    heard = nullptr;
    SimTest::TearDown();
  }
  // Opens the template owned by the bare main window, with 42 as the init value, and returns what
  // EndDialog was given.
  std::intptr_t Run(int templateId) {
    return plat::RunDialog(sim::ModuleInstance(), templateId, main, ListeningDialog, 42);
  }
  std::vector<std::string> seen;
  plat::Window main = nullptr;
};

TEST_F(DialogTest, ScriptedActionsReachTheProcedureInOrder) {
  // A script is queued under its template id and consumed by the next dialog opened with that id;
  // its actions are replayed in order after init.
  sim::ScriptDialog(kDialogAddPlayer, {sim::SetText(kNameEdit, "ABC"), sim::Press(plat::kIdOk)});
  EXPECT_EQ(Run(kDialogAddPlayer), plat::kIdOk);
  // The edit's notification comes before OK's command because SetText precedes Press, and the edit
  // still reports "ABC" after the dialog has ended.
  EXPECT_EQ(seen, (std::vector<std::string>{"init 42", "command 1003 notify 768", "command 1"}));
  EXPECT_EQ(sim::LastControlText(kDialogAddPlayer, kNameEdit), "ABC");
  EXPECT_EQ(sim::Transcript(sim::kDialogs),
            (std::vector<std::string>{"dialog 137 \"Add Player\" open", "user set 137 1003 \"ABC\"", "user press 137 1",
                                      "dialog 137 end 1"}));
}

// Keyboard of the "Add Player" dialog: the edit field (focused at open), OK (default), Cancel.
TEST_F(DialogTest, TheKeyboardMovesThroughTheControlsThatTakeInput) {
  // With the Tab order edit, OK, Cancel and the focus starting in the edit, four Tabs go edit, OK,
  // Cancel, edit, OK, so Space then presses OK; one Shift+Tab goes straight from the edit to
  // Cancel.
  struct Case {
    const char* name;
    std::vector<sim::DialogAction> keys;
    std::string last;  // the last command heard
    // clang-format off
  } cases[] = {
      {"Enter in the edit field presses the default button", {sim::Enter()}, "command 1"},
      {"Escape is Cancel", {sim::Escape()}, "command 2"},
      {"Tab, Tab, Space presses Cancel", {sim::Tab(), sim::Tab(), sim::Space()}, "command 2"},
      {"Enter on a focused button presses that button", {sim::Tab(), sim::Tab(), sim::Enter()}, "command 2"},
      {"Shift+Tab from the first control wraps to the last", {sim::ShiftTab(), sim::Space()}, "command 2"},
      {"Tab wraps past the last control to the first", {sim::Tab(), sim::Tab(), sim::Tab(), sim::Tab(), sim::Space()},
       "command 1"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case opens a fresh dialog on the same fixture, so the record of the previous case is
    // dropped.
    seen.clear();
    sim::ScriptDialog(kDialogAddPlayer, c.keys);
    Run(kDialogAddPlayer);
    // ASSERT rather than EXPECT, so back() is never called on an empty list.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), c.last);
  }
}

TEST_F(DialogTest, KeyPressesGoToTheDialogThatHasTheFocus) {
  // Keys pressed while a dialog is open act on it, Shift held down included.
  struct Typist {
    // The keys are sent from inside the init handler, after init has been recorded, so they reach
    // the newly opened dialog while its loop runs.
    static std::intptr_t Proc(plat::Window dialog, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
      const std::intptr_t handled = ListeningDialog(dialog, message, wParam, lParam);
      if (message == plat::kWmInitDialog) {
        sim::PressKey(plat::kVkShift);
        sim::TapKey(9);  // Shift+Tab: from the edit field back to Cancel
        sim::ReleaseKey(plat::kVkShift);
        // 'Q' gives no command: the expected record holds only init and Cancel.
        sim::TapKey('Q');  // no key of a dialog's keyboard
        sim::TapKey(plat::kVkSpace);
      }
      return handled;
    }
  };
  // An empty script still counts as this dialog's script; without one the desktop reports a
  // failure and closes the dialog, as the last test shows.
  sim::ScriptDialog(kDialogAddPlayer, {});
  EXPECT_EQ(plat::RunDialog(sim::ModuleInstance(), kDialogAddPlayer, main, Typist::Proc, 0), plat::kIdCancel);
  EXPECT_EQ(seen, (std::vector<std::string>{"init 0", "command 2"}));
  EXPECT_EQ(sim::FocusedWindow(), main) << "the focus returns to the owner";
}

TEST_F(DialogTest, ComboBoxesAndControlTexts) {
  struct Filler {
    static std::intptr_t Proc(plat::Window dialog, unsigned message, std::uintptr_t wParam, std::intptr_t) {
      if (message == plat::kWmInitDialog) {
        // Each insert shifts later items: "one" at 0, "three" at 1, then "two" at 1 gives one,
        // two, three. Index 9 lies past the end and leaves no entry in the transcript, and
        // selecting 2 picks "three".
        plat::ComboClear(dialog, kPlayerCombo);
        plat::ComboInsert(dialog, kPlayerCombo, 0, "one");
        plat::ComboInsert(dialog, kPlayerCombo, 1, "three");
        plat::ComboInsert(dialog, kPlayerCombo, 1, "two");
        plat::ComboInsert(dialog, kPlayerCombo, 9, "past the end");
        plat::ComboSelect(dialog, kPlayerCombo, 2);
        plat::SetControlText(dialog, kPlayerSelectPrompt, "chosen");
        return 1;
      }
      // By the time OK arrives, the scripted Pick has moved the selection to index 1, so the
      // combo's text is "two".
      if (message == plat::kWmCommand && (wParam & 0xFFFF) == plat::kIdOk) {
        char text[8];
        EXPECT_EQ(plat::GetControlText(dialog, kPlayerCombo, text, sizeof text), 3);
        EXPECT_STREQ(text, "two");
        // A capacity of 4 leaves room for three characters and the terminator, so "chosen" comes
        // back as three bytes.
        EXPECT_EQ(plat::GetControlText(dialog, kPlayerSelectPrompt, text, 4), 3) << "cut to the capacity";
        EXPECT_EQ(plat::GetControlText(dialog, 4242, text, sizeof text), 0);
        // An index past the list clears the selection and is logged as select -1.
        plat::ComboSelect(dialog, kPlayerCombo, 7);  // past the list: no selection
        EXPECT_EQ(plat::ComboSelection(dialog, kPlayerCombo), -1);
        // Selecting 1 again leaves "two" as the combo's last text, which is checked after the
        // dialog ends.
        plat::ComboSelect(dialog, kPlayerCombo, 1);
        plat::EndDialog(dialog, plat::kIdOk);
      }
      return 0;
    }
  };
  sim::ScriptDialog(kDialogPlayerSelect, {sim::Pick(kPlayerCombo, 1), sim::Press(plat::kIdOk)});
  EXPECT_EQ(plat::RunDialog(sim::ModuleInstance(), kDialogPlayerSelect, main, Filler::Proc, 0), 1);
  EXPECT_EQ(sim::LastControlText(kDialogPlayerSelect, kPlayerCombo), "two");
  EXPECT_EQ(sim::LastControlText(kDialogPlayerSelect, kPlayerSelectPrompt), "chosen");
  EXPECT_EQ(sim::Transcript(sim::kControls),
            (std::vector<std::string>{"combo 136 1000 clear", "combo 136 1000 insert 0 \"one\"",
                                      "combo 136 1000 insert 1 \"three\"", "combo 136 1000 insert 1 \"two\"",
                                      "combo 136 1000 select 2", "control 136 1006 \"chosen\"",
                                      "combo 136 1000 select -1", "combo 136 1000 select 1"}));
}

TEST_F(DialogTest, DialogsNestAndTakeTheirScriptsInTheOrderTheyOpen) {
  struct Outer {
    static std::intptr_t Proc(plat::Window dialog, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
      // Outer handles the add button itself and returns before ListeningDialog, so that press
      // leaves no command entry. The inner dialog, owned by the outer one, takes the queued Add
      // Player script.
      if (message == plat::kWmCommand && (wParam & 0xFFFF) == kAddButton) {
        heard->push_back("inner " + std::to_string(plat::RunDialog(sim::ModuleInstance(), kDialogAddPlayer, dialog,
                                                                   ListeningDialog, 7)));
        // The box takes the answer queued by AnswerBox, recorded here as 6.
        heard->push_back("box " + std::to_string(plat::ShowMessageBox(dialog, "sure?", "Q", plat::kBoxYesNo)));
        return 1;
      }
      return ListeningDialog(dialog, message, wParam, lParam);
    }
  };
  // The scripts and the box answer are queued in the order in which the dialogs and the box will
  // open.
  sim::ScriptDialog(kDialogPlayerSelect, {sim::Press(kAddButton), sim::Press(plat::kIdOk)});
  sim::ScriptDialog(kDialogAddPlayer, {sim::Escape()});
  sim::AnswerBox(plat::kIdYes);
  EXPECT_EQ(plat::RunDialog(sim::ModuleInstance(), kDialogPlayerSelect, main, Outer::Proc, 0), plat::kIdOk);
  EXPECT_EQ(seen, (std::vector<std::string>{"init 0", "init 7", "command 2", "inner 2", "box 6", "command 1"}));
  EXPECT_EQ(sim::Transcript(sim::kBoxes),
            std::vector<std::string>{"box \"Q\" \"sure?\" yes/no -> Yes (owner dialog 136)"});
}

TEST_F(DialogTest, TheMainWindowRepaintsWhileADialogWaits) {
  // The invalidate comes before the dialog opens, yet "paint main" follows the dialog's opening
  // and precedes the scripted wait: the dialog's nested loop still paints its owner.
  plat::InvalidateWindow(main);
  sim::ScriptDialog(kDialogResult, {sim::Wait(10), sim::Press(plat::kIdOk)});
  Run(kDialogResult);
  // The bitmask selects two categories at once, merged in the order they happened.
  EXPECT_EQ(sim::Transcript(sim::kPaint | sim::kDialogs),
            (std::vector<std::string>{"invalidate main", "dialog 143 \"Result\" open", "paint main", "user wait 10",
                                      "user press 143 1", "dialog 143 end 1"}));
}

TEST_F(DialogTest, AMissingOrMismatchedScriptIsReportedAndTheDialogClosed) {
  std::vector<std::string> failures;
  // Replaces the base fixture's handler, which would turn each expected report into a test
  // failure; the reports are counted instead.
  sim::SetFailureHandler([&](const std::string& failure) { failures.push_back(failure); });
  EXPECT_EQ(Run(kDialogFinish), plat::kIdCancel) << "no script: closed with Escape";
  sim::ScriptDialog(kDialogResult, {sim::Press(plat::kIdOk)});
  // A script queued for Result does not fit Finish, so it is reported, Finish closes with Cancel,
  // and the script stays queued.
  EXPECT_EQ(Run(kDialogFinish), plat::kIdCancel);
  EXPECT_EQ(sim::UnusedDialogScripts(), 1) << "a script for another dialog stays for it";
  // Running Result consumes that script, leaving nothing for TearDown's leftover check.
  EXPECT_EQ(Run(kDialogResult), plat::kIdOk);
  sim::ScriptDialog(kDialogResult, {sim::Press(4242), sim::SetText(kRowRecordBase, "x")});
  EXPECT_EQ(Run(kDialogResult), plat::kIdCancel);
  // No template has id 999, so RunDialog returns -1.
  EXPECT_EQ(plat::RunDialog(sim::ModuleInstance(), 999, main, ListeningDialog, 0), -1);
  EXPECT_EQ(failures.size(), 5u);
}

}  // namespace
