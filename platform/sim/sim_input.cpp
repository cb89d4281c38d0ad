// Input on the simulated desktop: keys (through the keyboard hook, to the focused window or to a
// dialog), the pointer and its button.
#include "platform/sim/sim_state.h"

namespace sim {

using namespace detail;

namespace {

// The game window that pointer input at `screen` goes to: the window holding the pointer
// capture, else the shown main window whose client area holds the point. Null while a modal
// box or dialog disables the main window.
plat::Window PointerTarget(plat::Point screen) {
  Desktop& d = Sim();
  if (loop::ModalDepth() > 0) return nullptr;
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
      if (focused->visible && loop::ModalDepth() == 0)
        Post(d.focus, plat::kWmKeyDown, static_cast<std::uintptr_t>(vk), lParam);
      return;
    case WindowKind::Dialog: DialogKey(d.focus, vk, d.keyDown[plat::kVkShift]); return;
    case WindowKind::Other: ++focused->keysReceived; return;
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
  } else if (loop::ModalDepth() == 0) {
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

}  // namespace sim

namespace plat {

using namespace sim::detail;

// ---------------------------------------------------------------------------------------------
// The keyboard hook

void SetHandle(Window window) {
  Sim().hookWindow = window;
  Note(sim::kHook, "hook handle " + sim::NameOf(window));
}

void SetHook() {
  Sim().hooked = true;
  Note(sim::kHook, "hook set");
}

void ResetHook() {
  Sim().hooked = false;
  Note(sim::kHook, "hook reset");
}

}  // namespace plat
