// bench-timerfd: the bare CPU baseline of a run. A loop that sleeps on a 3 ms timerfd and does
// nothing else.
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>

int main() {
  const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  if (timer < 0) return 1;
  itimerspec period{};
  period.it_interval.tv_nsec = 3'000'000;
  period.it_value.tv_nsec = 3'000'000;
  if (timerfd_settime(timer, 0, &period, nullptr) != 0) return 1;
  for (;;) {
    std::uint64_t expirations = 0;
    if (read(timer, &expirations, sizeof expirations) < 0) return 1;
  }
}
