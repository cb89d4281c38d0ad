// The tick clock: ticks per second measured every third tick from the millisecond clock, the
// per-tick share of a per-second amount, and the fresh measurement every run starts with.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/tick_clock.h"
#include "platform/sim/sim.h"

namespace {

class TickClockTest : public testing::Test {
 protected:
  void SetUp() override {
    sim::Reset();
    ResetTickClock();
  }
  // Three timer messages, `gapMs` apart on the desktop's clock.
  static void ThreeTicks(unsigned gapMs) {
    for (int i = 0; i < 3; ++i) {
      sim::Advance(gapMs);
      MeasureTickRate();
    }
  }
};

TEST_F(TickClockTest, EveryThirdTickMeasuresTheRateOverTheLastThree) {
  sim::SetMillisecondClock(1000);
  MeasureTickRate();  // the first measurement spans the time since the clock's start
  MeasureTickRate();
  MeasureTickRate();
  EXPECT_FLOAT_EQ(TickClock.TickRate, 3.0f);
  sim::Advance(20);
  MeasureTickRate();
  MeasureTickRate();
  EXPECT_FLOAT_EQ(TickClock.TickRate, 3.0f) << "only the third tick measures";
  sim::Advance(25);
  MeasureTickRate();
  EXPECT_NEAR(TickClock.TickRate, 3000.0 / 45.0, 1e-4);
  EXPECT_NEAR(ScaleToTick(100), 1.5, 1e-6);
}

TEST_F(TickClockTest, ScaleToTickAtTheEdges) {
  struct Case {
    const char* name;
    std::uint32_t start;  // the clock's reading at the previous measurement
    unsigned spanMs;      // until the next
    double perTickOf100;
  } cases[] = {
      {"45 ms for three ticks", 5000, 45, 1.5},
      {"a clock that wraps between the readings", 0xFFFFFFF0u, 45, 1.5},
      {"two measurements in the same millisecond: infinite rate, clocks stand still", 5000, 0, 0.0},
      {"15.6 ms ticks of a default desktop", 0, 47, 47.0 / 30.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Reset();
    ResetTickClock();
    sim::SetMillisecondClock(c.start);
    ThreeTicks(0);
    sim::Advance(c.spanMs);
    ThreeTicks(0);
    EXPECT_NEAR(ScaleToTick(100), c.perTickOf100, 1e-5);
  }
  ResetTickClock();
  EXPECT_EQ(ScaleToTick(100), 0.0) << "before the first measurement";
  sim::SetMillisecondClock(7);
  ThreeTicks(0);
  sim::Advance(0);
  ThreeTicks(0);
  EXPECT_TRUE(std::isinf(TickClock.TickRate));
}

TEST_F(TickClockTest, ARunStartedLongAfterThePreviousOneMeasuresOnlyItsOwnTicks) {
  ThreeTicks(3);          // the previous run
  sim::Advance(600'000);  // ten minutes at the menu
  // Without a restart the first measurement spans the pause: a rate of about 0.005 per second.
  TickClockState carried = TickClock;
  ThreeTicks(3);
  EXPECT_LT(TickClock.TickRate, 0.01f);
  TickClock = carried;

  RestartTickClock();
  EXPECT_EQ(ScaleToTick(100), 0.0) << "clocks stand still until the run's first measurement";
  ThreeTicks(3);
  EXPECT_NEAR(TickClock.TickRate, 3000.0 / 9.0, 1e-3);
  EXPECT_NEAR(ScaleToTick(100), 0.3, 1e-6);
}

TEST_F(TickClockTest, FlagsStartWithOnlyTitleRedrawSet) {
  Flags = GameFlags{1, 1, {{65}, 1}, 1, 0};
  ResetGameFlags();
  EXPECT_EQ(Flags.GameActive, 0);
  EXPECT_EQ(Flags.HookActive, 0);
  EXPECT_EQ(Flags.PendingKeys.count, 0);
  EXPECT_EQ(Flags.GameFinished, 0);
  EXPECT_EQ(Flags.TitleRedraw, 1);
}

}  // namespace
