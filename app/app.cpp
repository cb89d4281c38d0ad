// The entry every backend hands over to, and the program-start state of the whole game.
#include "app/app.h"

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
  ResetStartNotice();
  ResetSpelling();  // before the typing target, which is read in the spelling mode
  ResetTyping();
  ResetRoster();
  ResetRecordBook();
  ResetFileFault();
  ResetRandom();
  ResetMenu();
  ResetShell();
}
