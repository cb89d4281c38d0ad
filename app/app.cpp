// The entry every backend hands over to, and the program-start state of the whole game.
#include "app/app.h"

#include "app/app_instance.h"
#include "app/desktop_notice.h"
#include "app/main_window.h"
#include "app/menu.h"
#include "app/status.h"
#include "capture/capture.h"
#include "game/phases.h"
#include "game/tick_clock.h"
#include "game/typing_target.h"
#include "players/byte_image.h"
#include "players/record_book.h"
#include "players/roster.h"
#include "support/random.h"
#include "words/word_library.h"

int BrimetMain(plat::Instance instance, int showCommand) {
  // A second copy in the folder would save over the first one's players and records.
  if (plat::ClaimWorkingFolder() == plat::FolderClaim::Elsewhere) {
    // Said to whoever is there, and gone by itself: a second start from a script never waits.
    plat::ShowMessageBox(nullptr, kTextAlreadyRunning, kConfirmCaption, plat::kBoxOk | plat::kBoxClosesItself);
    return 0;
  }
  GiveBackJournaledTitles();
  if (!RegisterMainClass(instance)) return 0;
  if (!CreateMainWindow(instance, showCommand)) return 0;
  return plat::RunMessageLoop();
}

void ResetProgramState() {
  ResetGameFlags();
  ResetTickClock();
  ResetPhases();
  ResetCapture();
  ResetWordLibrary();
  WordFolder = "word";
  StartNotice = DesktopNotice::kNone;
  Indent = TitleIndent{};
  Spelling = SpellingMode::kRomaji;
  Practice = PracticeState{};
  ResetTypingTarget(Target);
  Roster = RosterFile{};
  RosterUnreadable = false;
  RecordBook = RecordFile{};
  for (bool& unreadable : RecordFileUnreadable) unreadable = false;
  LastFileFault = FileFault{};
  Random.index = kRandomNeverSeeded;
  ResetMenu();
  ResetShell();
  AppInstance = nullptr;
}
