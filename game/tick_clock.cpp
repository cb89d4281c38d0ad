// The tick clock and the game flags: ticks per second measured every third tick, and the
// per-tick share of a per-second amount.
#include "game/tick_clock.h"

#include <limits>

#include "platform/platform.h"

GameFlags Flags{0, 0, {}, 0, 1};
TickClockState TickClock{};

void MeasureTickRate() {
  ++TickClock.tickCount;
  if (TickClock.tickCount != 3) return;
  TickClock.tickCount = 0;
  TickClock.previousTime = TickClock.lastTime;
  TickClock.lastTime = plat::MillisecondClock();
  // Unsigned difference: a wrap of the millisecond clock between the readings does no harm.
  const std::uint32_t span = TickClock.lastTime - TickClock.previousTime;
  TickClock.TickRate =
      span == 0 ? std::numeric_limits<float>::infinity() : static_cast<float>(3000.0 / static_cast<double>(span));
}

double ScaleToTick(float amountPerSecond) {
  if (!(TickClock.TickRate > 0)) return 0;
  return static_cast<double>(amountPerSecond) / static_cast<double>(TickClock.TickRate);
}

void RestartTickClock() {
  TickClock.tickCount = 0;
  TickClock.lastTime = plat::MillisecondClock();
  TickClock.previousTime = TickClock.lastTime;
  TickClock.TickRate = 0;
}

void QueuePendingKey(std::int32_t code) {
  if (Flags.PendingKeys.count >= kPendingKeyRoom) return;  // full: see kPendingKeyRoom
  Flags.PendingKeys.codes[Flags.PendingKeys.count++] = code;
}

void ClearPendingKeys() { Flags.PendingKeys.count = 0; }

void ResetGameFlags() { Flags = GameFlags{0, 0, {}, 0, 1}; }
void ResetTickClock() { TickClock = TickClockState{}; }
