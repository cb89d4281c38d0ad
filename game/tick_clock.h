// The tick clock and the game flags: how many timer ticks arrive per second, the per-tick share
// of a per-second amount, and the flags and one-key mailbox through which a run is coordinated.
#pragma once

#include <cstdint>

// Keys of a run that arrived since the last tick, oldest first; the next tick takes them all.
// 64 keys is far more than a person types between two ticks, even when a slow title write holds
// the program up for a quarter of a second; a key that finds the queue full is dropped, counted
// neither as a hit nor as a miss.
constexpr int kPendingKeyRoom = 64;
struct PendingKeyQueue {
  std::int32_t codes[kPendingKeyRoom];  // virtual-key codes in the order they were pressed
  std::int32_t count;                   // keys waiting; 0 means none
};

// Process-wide flags of a run. All 0 at program start except TitleRedraw, which starts at 1.
struct GameFlags {
  std::int32_t GameActive;      // a run is in progress: set by StartRun, cleared after "Finish"
  std::int32_t HookActive;      // the keyboard hook is installed: set after SetHook, cleared after ResetHook
  PendingKeyQueue PendingKeys;  // keys of a run not yet taken by a tick
  std::int32_t GameFinished;    // the phase machine has reached RunOver
  std::int32_t TitleRedraw;     // the WaitKey banner must be written again
};
extern GameFlags Flags;

// Queues a key of a run for the next tick (dropped when the queue is full).
void QueuePendingKey(std::int32_t code);
// Forgets every queued key.
void ClearPendingKeys();

// The tick-rate measurement. Zero at program start; restarted by every run (RestartTickClock).
struct TickClockState {
  std::uint8_t tickCount;      // timer messages since the last measurement, 0 to 2 between calls
  std::uint32_t previousTime;  // millisecond-clock readings of the last two measurements
  std::uint32_t lastTime;
  float TickRate;  // ticks per second as last measured; 0 until measured
};
extern TickClockState TickClock;

// Called first on every timer message: every third call measures the ticks per second over the
// last three ticks, from the millisecond clock (a wrap of the clock does no harm; two readings
// in the same millisecond give an infinite rate).
void MeasureTickRate();

// The share of `amountPerSecond` that one tick adds: amount / TickRate, 0 while TickRate is 0
// or infinite. A counter advanced by ScaleToTick(x) every tick grows by x per second.
double ScaleToTick(float amountPerSecond);

// Called by StartRun: forgets the previous measurement and starts a new one from now, so that
// every clock of the run follows only this run's ticks (the pause since the previous run never
// enters a rate). Until the run's first measurement, ScaleToTick yields 0.
void RestartTickClock();

// Program-start values of the flags and the measurement, for tests and the scenario runner.
void ResetGameFlags();
void ResetTickClock();
