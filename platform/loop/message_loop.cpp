// The message loop in Win32's order, shared by the backends without a native one.
#include "platform/loop/message_loop.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

namespace loop {
namespace {

struct LoopState {
  std::map<std::string, plat::WindowProc> classes;
  msgq::MessageQueue queue;
  std::map<std::pair<plat::Window, unsigned>, unsigned> periods;  // as the game asked, at least 1
  std::map<plat::Window, unsigned long> paintsBegun;              // per window, since created
  int modalDepth = 0;
  bool justWaited = false;  // the last step waited for the desktop, which let its input in
};

LoopState& State() {
  static LoopState state;
  return state;
}

Millis IntervalOf(const msgq::QueueTimer& timer) {
  const auto& periods = State().periods;
  const auto found = periods.find({timer.window, timer.id});
  return TickInterval(timer, found != periods.end() ? found->second : 1);
}

unsigned long PaintsOf(plat::Window window) {
  const auto& paints = State().paintsBegun;
  const auto found = paints.find(window);
  return found != paints.end() ? found->second : 0;
}

void Dispatch(const msgq::NextMessage& next) {
  const msgq::QueuedMessage& message = next.message;
  switch (next.kind) {
    case msgq::NextKind::Paint: {
      const unsigned long begun = PaintsOf(message.window);
      plat::SendToWindow(message.window, plat::kWmPaint, 0, 0);
      // A procedure that does not paint gets its window validated, as DefWindowProc would.
      if (PaintsOf(message.window) == begun) msgq::Validate(State().queue, message.window);
      return;
    }
    case msgq::NextKind::Timer:
      NoteTick(message.window, static_cast<unsigned>(message.wParam));
      plat::SendToWindow(message.window, message.message, message.wParam, message.lParam);
      return;
    case msgq::NextKind::Posted:
      plat::SendToWindow(message.window, message.message, message.wParam, message.lParam);
      return;
    case msgq::NextKind::Quit:
    case msgq::NextKind::None: return;
  }
}

// The next message by the queue's order; a quit request only when `takeQuit`.
msgq::NextMessage TakeNext(bool takeQuit) {
  LoopState& s = State();
  msgq::ExpireTimers(s.queue, Now(), IntervalOf);
  // Before a message is taken, whatever input has arrived meanwhile is queued, so that it goes
  // before a tick or a paint. Right after a wait the desktop has just done that; and when nothing
  // waits, the wait does it: so the desktop is asked once per step, not twice.
  if (!s.justWaited && msgq::HasWaiting(s.queue, CanPaint)) PumpDesktop();
  s.justWaited = false;
  return msgq::TakeNext(s.queue, CanPaint, takeQuit);
}

Waited WaitOnce(const std::function<Waited(std::optional<Millis>)>& wait) {
  const std::optional<Millis> due = msgq::NextTimerDue(State().queue);
  const Waited waited = wait ? wait(due) : WaitForDesktop(due);
  State().justWaited = true;
  return waited;
}

}  // namespace

void Reset() {
  LoopState& s = State();
  s.classes.clear();
  s.queue = msgq::MessageQueue{};
  s.periods.clear();
  s.paintsBegun.clear();
  s.justWaited = false;
}

msgq::MessageQueue& Queue() { return State().queue; }

plat::Window CreateWindowOfClass(const char* className,
                                 const std::function<plat::Window(plat::WindowProc procedure)>& make) {
  const auto& classes = State().classes;
  const auto found = classes.find(className != nullptr ? className : "");
  if (found == classes.end()) return nullptr;
  const plat::WindowProc procedure = found->second;
  const plat::Window window = make(procedure);
  if (window == nullptr) return nullptr;
  if (procedure(window, plat::kWmCreate, 0, 0) == -1) {
    plat::DestroyWindow(window);
    return nullptr;
  }
  return window;
}

void PaintBegun(plat::Window window) {
  ++State().paintsBegun[window];
  msgq::Validate(State().queue, window);
}

void ForgetWindow(plat::Window window) {
  LoopState& s = State();
  msgq::ForgetWindow(s.queue, window);
  std::erase_if(s.periods, [&](const auto& entry) { return entry.first.first == window; });
  s.paintsBegun.erase(window);
}

void StartTimer(plat::Window window, unsigned id, unsigned periodMs) {
  LoopState& s = State();
  const unsigned period = std::max(periodMs, 1u);
  s.periods[{window, id}] = period;
  const Millis now = Now();
  msgq::StartTimer(s.queue, window, id, now + TickInterval(msgq::QueueTimer{window, id, now, false}, period));
}

void StopTimer(plat::Window window, unsigned id) {
  LoopState& s = State();
  msgq::StopTimer(s.queue, window, id);
  s.periods.erase({window, id});
}

bool DispatchOne() {
  const msgq::NextMessage next = TakeNext(/*takeQuit=*/false);
  if (next.kind == msgq::NextKind::None) return false;
  Dispatch(next);
  return true;
}

void RunModal(const std::function<bool()>& done, const std::function<Waited(std::optional<Millis>)>& wait) {
  LoopState& s = State();
  ++s.modalDepth;
  while (!done()) {
    if (DispatchOne()) continue;
    if (s.queue.quitRequested || WaitOnce(wait).endLoop) break;
  }
  --s.modalDepth;
}

int ModalDepth() { return State().modalDepth; }

std::intptr_t DialogResult(bool ended, std::intptr_t result) {
  return ended ? result : (State().queue.quitRequested ? 0 : -1);
}

}  // namespace loop

namespace plat {

bool RegisterWindowClass(Instance, const char* className, WindowProc procedure) {
  if (className == nullptr || procedure == nullptr) return false;
  return loop::State().classes.emplace(className, procedure).second;
}

void UpdateWindow(Window window) {
  if (!msgq::IsInvalid(loop::Queue(), window) || !loop::CanPaint(window)) return;
  msgq::NextMessage paint;
  paint.kind = msgq::NextKind::Paint;
  paint.message = msgq::QueuedMessage{window, kWmPaint, 0, 0};
  loop::Dispatch(paint);
}

std::intptr_t SendToWindow(Window window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  const WindowProc procedure = loop::ProcedureOf(window);
  return procedure != nullptr ? procedure(window, message, wParam, lParam) : 0;
}

std::intptr_t DefaultWindowProc(Window window, unsigned message, std::uintptr_t, std::intptr_t) {
  if (message == kWmClose) DestroyWindow(window);
  return 0;
}

void PostQuitMessage(int exitCode) { msgq::RequestQuit(loop::Queue(), exitCode); }

int RunMessageLoop() {
  for (;;) {
    const msgq::NextMessage next = loop::TakeNext(/*takeQuit=*/true);
    if (next.kind == msgq::NextKind::Quit) return next.quitCode;
    if (next.kind != msgq::NextKind::None) {
      loop::Dispatch(next);
      continue;
    }
    const loop::Waited waited = loop::WaitOnce({});
    if (waited.endLoop) return waited.exitCode;
  }
}

}  // namespace plat
