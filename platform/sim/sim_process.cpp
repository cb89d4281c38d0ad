// The program's process on the simulated desktop: its end (however it ends), the end of the
// desktop session, and the claim on the working folder.
#include "platform/sim/sim_state.h"

namespace sim {

using namespace detail;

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
  loop::Reset();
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

}  // namespace sim

namespace plat {

using namespace sim::detail;

// ---------------------------------------------------------------------------------------------
// The working folder

FolderClaim ClaimWorkingFolder() {
  Desktop& d = Sim();
  if (d.folderHeldElsewhere) return FolderClaim::Elsewhere;
  d.folderClaimed = true;
  return FolderClaim::Ours;
}

}  // namespace plat
