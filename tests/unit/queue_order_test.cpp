// The shared message queue hands out messages in Win32's order: posted input first in first
// out, then the quit request, then one paint per invalid window, then timer ticks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/queue/message_queue.h"

namespace {

// Handles are made from small integers, and Drain prints them back as numbers, so kMain shows up
// as "1".
plat::Window Win(std::uintptr_t n) { return reinterpret_cast<plat::Window>(n); }
const plat::Window kMain = Win(1);
const plat::Window kHidden = Win(2);

// kHidden is the one window this predicate refuses, so its paint is held back.
bool Paintable(plat::Window window) { return window != kHidden; }

// The period handed back to ExpireTimers; every test here uses 3 ms.
msgq::Millis Every(msgq::Millis interval) { return interval; }

// Drains the queue and names what came out: "post 256:65", "quit 0", "paint 1", "timer 1000".
std::vector<std::string> Drain(msgq::MessageQueue& queue, bool takeQuit = true) {
  std::vector<std::string> out;
  for (;;) {
    // Each call gives one message in priority order, and None ends the drain.
    const msgq::NextMessage next = msgq::TakeNext(queue, Paintable, takeQuit);
    const auto window = std::to_string(reinterpret_cast<std::uintptr_t>(next.message.window));
    switch (next.kind) {
      case msgq::NextKind::None: return out;
      case msgq::NextKind::Posted:
        out.push_back("post " + std::to_string(next.message.message) + ":" + std::to_string(next.message.wParam));
        break;
      case msgq::NextKind::Quit: out.push_back("quit " + std::to_string(next.quitCode)); break;
      case msgq::NextKind::Paint:
        // Clearing the window's invalid state keeps the same paint from being handed out again on
        // the next call.
        msgq::Validate(queue, next.message.window);  // as BeginPaint does
        out.push_back("paint " + window);
        break;
      case msgq::NextKind::Timer: out.push_back("timer " + std::to_string(next.message.wParam)); break;
    }
  }
}

// Everything is queued in the reverse of the expected order: timer, paint, quit, then the posts.
TEST(QueueOrder, PostedBeforeQuitBeforePaintBeforeTimer) {
  msgq::MessageQueue queue;
  // The last argument is when the first tick falls due; a restart with 50 makes NextTimerDue
  // report 50 further down.
  msgq::StartTimer(queue, kMain, 1000, 0);
  msgq::ExpireTimers(queue, 0, [](const msgq::QueueTimer&) { return Every(3); });
  msgq::Invalidate(queue, kMain);
  msgq::RequestQuit(queue, 5);
  msgq::Post(queue, {kMain, plat::kWmKeyDown, 'A', 0});
  msgq::Post(queue, {kMain, plat::kWmKeyDown, 'B', 0});
  EXPECT_EQ(Drain(queue), (std::vector<std::string>{"post 256:65", "post 256:66", "quit 5", "paint 1", "timer 1000"}));
}

// The tick is due at 3 before the key is posted, yet the key still comes out first.
TEST(QueueOrder, KeysPostedAfterATickBecameDueStillComeBeforeIt) {
  msgq::MessageQueue queue;
  msgq::StartTimer(queue, kMain, 1000, 3);
  msgq::ExpireTimers(queue, 3, [](const msgq::QueueTimer&) { return Every(3); });
  msgq::Post(queue, {kMain, plat::kWmKeyDown, 'N', 0});
  EXPECT_EQ(Drain(queue), (std::vector<std::string>{"post 256:78", "timer 1000"}));
}

TEST(QueueOrder, ManyInvalidationsGiveOnePaint) {
  msgq::MessageQueue queue;
  for (int i = 0; i < 5; ++i) msgq::Invalidate(queue, kMain);
  EXPECT_EQ(Drain(queue), (std::vector<std::string>{"paint 1"}));
}

TEST(QueueOrder, AHiddenWindowKeepsItsPaintUntilItMayPaint) {
  msgq::MessageQueue queue;
  msgq::Invalidate(queue, kHidden);
  msgq::Invalidate(queue, kMain);
  EXPECT_EQ(Drain(queue), (std::vector<std::string>{"paint 1"}));
  // The hidden window stays invalid, so its paint is still waiting, but only for a predicate that
  // lets that window paint.
  EXPECT_TRUE(msgq::IsInvalid(queue, kHidden));
  EXPECT_TRUE(msgq::HasWaiting(queue, [](plat::Window) { return true; }));
  EXPECT_FALSE(msgq::HasWaiting(queue, Paintable));
}

TEST(QueueOrder, TicksNeverPileUp) {
  msgq::MessageQueue queue;
  msgq::StartTimer(queue, kMain, 1000, 3);
  // Thirty milliseconds pass while the program is busy: one tick waits, not ten.
  for (msgq::Millis now = 3; now <= 30; now += 3) {
    msgq::ExpireTimers(queue, now, [](const msgq::QueueTimer&) { return Every(3); });
  }
  EXPECT_EQ(Drain(queue), (std::vector<std::string>{"timer 1000"}));
  // The next tick is due at 33: the last expiry at 30 plus the 3 ms period.
  EXPECT_EQ(msgq::NextTimerDue(queue), msgq::Millis{33});
}

TEST(QueueOrder, ATimerThatFellFarBehindResumesFromNow) {
  msgq::MessageQueue queue;
  msgq::StartTimer(queue, kMain, 1000, 3);
  msgq::ExpireTimers(queue, 100000, [](const msgq::QueueTimer&) { return Every(3); });
  EXPECT_EQ(msgq::NextTimerDue(queue), std::nullopt) << "the pending tick needs no wake-up";
  Drain(queue);
  // Once the tick is taken, the next one is due at 100000 plus 3, with no catching up over the
  // missed periods.
  EXPECT_EQ(msgq::NextTimerDue(queue), msgq::Millis{100003});
}

TEST(QueueOrder, StoppingOrRestartingATimerDropsItsPendingTick) {
  msgq::MessageQueue queue;
  msgq::StartTimer(queue, kMain, 1000, 0);
  msgq::StartTimer(queue, kMain, 7, 0);
  msgq::ExpireTimers(queue, 0, [](const msgq::QueueTimer&) { return Every(3); });
  EXPECT_TRUE(msgq::StopTimer(queue, kMain, 7));
  // The second stop finds no timer and returns false.
  EXPECT_FALSE(msgq::StopTimer(queue, kMain, 7));
  // Restarting timer 1000 drops the tick it already had pending from time 0.
  msgq::StartTimer(queue, kMain, 1000, 50);
  EXPECT_TRUE(Drain(queue).empty());
  EXPECT_EQ(msgq::NextTimerDue(queue), msgq::Millis{50});
}

TEST(QueueOrder, ANestedLoopLeavesTheQuitForTheOuterLoop) {
  msgq::MessageQueue queue;
  msgq::RequestQuit(queue, 0);
  msgq::Invalidate(queue, kMain);
  msgq::Post(queue, {kMain, plat::kWmKeyDown, 'A', 0});
  // With takeQuit false only the post comes out; the paint queued behind the quit waits as well.
  EXPECT_EQ(Drain(queue, /*takeQuit=*/false), (std::vector<std::string>{"post 256:65"}));
  EXPECT_TRUE(queue.quitRequested);
  EXPECT_EQ(Drain(queue), (std::vector<std::string>{"quit 0", "paint 1"}));
}

TEST(QueueOrder, ADestroyedWindowIsForgotten) {
  msgq::MessageQueue queue;
  msgq::Post(queue, {kMain, plat::kWmKeyDown, 'A', 0});
  msgq::Post(queue, {Win(3), plat::kWmKeyDown, 'B', 0});
  msgq::Invalidate(queue, kMain);
  msgq::StartTimer(queue, kMain, 1000, 0);
  // Forgetting kMain drops its post, its invalid state and its timer, so the later expiry gives no
  // tick; only the post to window 3 survives.
  msgq::ForgetWindow(queue, kMain);
  msgq::ExpireTimers(queue, 10, [](const msgq::QueueTimer&) { return Every(3); });
  EXPECT_EQ(Drain(queue), (std::vector<std::string>{"post 256:66"}));
}

}  // namespace
