// What a press of the left button on the main window does.
#include "app/app_instance.h"
#include "app/main_window.h"
#include "app/menu.h"
#include "capture/capture.h"
#include "game/driver.h"
#include "players/player_dialogs.h"
#include "players/record_book.h"
#include "players/roster.h"
#include "resources/dialog_templates.h"

namespace {

void BeginCaptureDrag(plat::Window window, std::int32_t& dragging) {
  plat::CapturePointer(window);  // the release is seen wherever it happens
  plat::SetCursor(plat::Cursor::Capture);
  dragging = 1;
  plat::InvalidateWindow(window);  // the dragged icon leaves its square
}

}  // namespace

void OnLButtonDown(plat::Window window, bool, int x, int y, unsigned) {
  const plat::Point at{x, y};
  if (kTopIconArea.Contains(at)) {
    BeginCaptureDrag(window, Capture.draggingTop);
  } else if (kBottomIconArea.Contains(at)) {
    BeginCaptureDrag(window, Capture.draggingBottom);
  } else if (kPlayerSelectArea.Contains(at)) {
    plat::RunDialog(AppInstance, kDialogPlayerSelect, window, PlayerSelectDialogProc, 0);
    plat::InvalidateWindow(window);  // the name of the player now selected
  }

  // Every press attempts a start; only a pointer last seen on "T i m e A t t a c k" can pass
  // (or be told why not): the other refusals before that are silent.
  TryStartRun(window);

  if (HitTestMenu() == kHoverResult && SelectedSlot() >= 0) {
    plat::RunDialog(AppInstance, kDialogResult, window, ResultDialogProc, 0);
    plat::InvalidateWindow(window);
  }
}
