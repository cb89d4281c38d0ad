// brimet-x11-probe: a measuring typist for the benchmarks (bench/x11_latency.sh, bench/ratios.sh).
// It plays a run that is waiting in the BottomWindow's title: it reads the keys to type from the
// title, injects each key with XTEST and times how long until the title shows the hit. It also
// takes the CPU time of the given processes over the Play phase: the program that writes the
// title, and any others measured beside it (the window manager, baselines).
//
// Usage: brimet-x11-probe BOTTOM_WINDOW_ID PROGRAM_PID [OTHER_PID...]
// Prints one "name value" line per figure: program_cpu_percent, and cpu_percent_PID for the others.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// CPU time of a process, in seconds: the sum over its threads of the scheduler's run time
// (nanoseconds), or utime + stime in clock ticks where the kernel keeps no such figure.
double CpuSeconds(long pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  std::error_code error;
  double total = 0;
  bool found = false;
  for (const auto& task : std::filesystem::directory_iterator(proc + "/task", error)) {
    std::ifstream stats(task.path() / "schedstat");
    unsigned long long runNs = 0;
    if (stats >> runNs) {
      total += static_cast<double>(runNs) / 1e9;
      found = true;
    }
  }
  if (found) return total;
  std::ifstream file(proc + "/stat");
  std::string line;
  if (!std::getline(file, line)) return 0;
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  unsigned long utime = 0, stime = 0;
  for (int index = 3; rest >> field; ++index) {
    if (index == 14) utime = std::stoul(field);
    if (index == 15) {
      stime = std::stoul(field);
      break;
    }
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Probe {
  Display* display = nullptr;
  Window bottom = 0;
  Atom netName = None;
  Atom utf8 = None;
};

std::string Title(const Probe& probe) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(probe.display, probe.bottom, probe.netName, 0, 4096, False, AnyPropertyType, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return title;
}

// "Hit:%5d   KEYS": false when the title is not a Play title.
bool ParsePlay(const std::string& title, int& hits, std::string& keys) {
  const std::size_t at = title.find("Hit:");
  if (at == std::string::npos) return false;
  std::size_t digits = at + 4;
  while (digits < title.size() && title[digits] == ' ') ++digits;
  hits = std::atoi(title.c_str() + digits);
  while (digits < title.size() && title[digits] >= '0' && title[digits] <= '9') ++digits;
  const std::size_t gap = title.find("   ", digits);
  keys = gap == std::string::npos ? std::string() : title.substr(gap + 3);
  return true;
}

// Waits for the next change of the BottomWindow's title, at most `limitMs`.
bool WaitTitleChange(Probe& probe, int limitMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    while (XPending(probe.display) > 0) {
      XEvent event;
      XNextEvent(probe.display, &event);
      if (event.type == PropertyNotify && event.xproperty.atom == probe.netName) return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd fd{ConnectionNumber(probe.display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(std::min<long long>(left, 50)));
  }
}

KeySym KeySymOf(char c) {
  if (c >= 'A' && c <= 'Z') return XK_a + (c - 'A');
  if (c >= '0' && c <= '9') return XK_0 + (c - '0');
  if (c == '-') return XK_minus;
  return XK_space;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: brimet-x11-probe BOTTOM_WINDOW_ID PROGRAM_PID [OTHER_PID...]\n");
    return 2;
  }
  Probe probe;
  probe.display = XOpenDisplay(nullptr);
  if (probe.display == nullptr) {
    std::fprintf(stderr, "brimet-x11-probe: no X display\n");
    return 2;
  }
  probe.bottom = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  std::vector<long> pids;
  for (int i = 2; i < argc; ++i) pids.push_back(std::atol(argv[i]));
  probe.netName = XInternAtom(probe.display, "_NET_WM_NAME", False);
  XSelectInput(probe.display, probe.bottom, PropertyChangeMask);
  XSync(probe.display, False);

  // Through "push any key" and the countdown to the first Play title.
  int hits = 0;
  std::string keys;
  const Clock::time_point waitStart = Clock::now();
  while (Title(probe).find("push any key") == std::string::npos) {
    if (Seconds(waitStart, Clock::now()) > 20) {
      std::fprintf(stderr, "brimet-x11-probe: no run waiting in the window\n");
      return 1;
    }
    WaitTitleChange(probe, 200);
  }
  const KeyCode space = XKeysymToKeycode(probe.display, XK_space);
  XTestFakeKeyEvent(probe.display, space, True, 0);
  XTestFakeKeyEvent(probe.display, space, False, 0);
  XFlush(probe.display);
  while (!ParsePlay(Title(probe), hits, keys)) {
    if (!WaitTitleChange(probe, 10000)) {
      std::fprintf(stderr, "brimet-x11-probe: the countdown did not end\n");
      return 1;
    }
  }
  const Clock::time_point playStart = Clock::now();
  std::vector<double> cpuStart;
  for (const long pid : pids) cpuStart.push_back(CpuSeconds(pid));

  std::vector<double> latencies;
  std::minstd_rand random(2024);  // the same typist every time
  std::uniform_int_distribution<int> jitter(-3000, 3000);
  Clock::time_point playEnd = playStart;
  for (int guard = 0; guard < 1000; ++guard) {
    if (!ParsePlay(Title(probe), hits, keys)) break;
    if (keys.empty()) {  // the next word comes with the next tick
      WaitTitleChange(probe, 1000);
      continue;
    }
    const KeyCode code = XKeysymToKeycode(probe.display, KeySymOf(keys[0]));
    const int before = hits;
    const Clock::time_point sent = Clock::now();
    XTestFakeKeyEvent(probe.display, code, True, 0);
    XTestFakeKeyEvent(probe.display, code, False, 0);
    XFlush(probe.display);
    bool seen = false;
    while (Seconds(sent, Clock::now()) < 2 && WaitTitleChange(probe, 2000)) {
      const std::string title = Title(probe);
      if (!ParsePlay(title, hits, keys) || hits > before) {
        seen = true;
        break;
      }
    }
    if (!seen) continue;  // lost: type it again
    const Clock::time_point shown = Clock::now();
    latencies.push_back(Seconds(sent, shown) * 1000.0);
    playEnd = shown;
    if (!ParsePlay(Title(probe), hits, keys)) break;  // the 100th hit ended the run
    // A steady typist: a key every 60 ms (1000 keys a minute), so that the CPU figures are
    // those of a run being played, not of a burst; give or take up to a tick (3 ms) at random,
    // so that keys do not keep one phase to a 3 ms timer (60 ms is 20 ticks) and the latency
    // is that of keys coming at any moment of a tick.
    std::this_thread::sleep_until(sent + std::chrono::milliseconds(60) + std::chrono::microseconds(jitter(random)));
    while (XPending(probe.display) > 0) {
      XEvent event;
      XNextEvent(probe.display, &event);
    }
  }
  const double playSeconds = Seconds(playStart, playEnd);
  std::vector<double> cpu;
  for (std::size_t i = 0; i < pids.size(); ++i) cpu.push_back(CpuSeconds(pids[i]) - cpuStart[i]);

  std::sort(latencies.begin(), latencies.end());
  const auto percentile = [&](double p) {
    if (latencies.empty()) return 0.0;
    const std::size_t index =
        std::min(latencies.size() - 1, static_cast<std::size_t>(p * static_cast<double>(latencies.size())));
    return latencies[index];
  };
  std::printf("keys %zu\n", latencies.size());
  std::printf("latency_median_ms %.3f\n", percentile(0.5));
  std::printf("latency_p99_ms %.3f\n", percentile(0.99));
  std::printf("play_seconds %.3f\n", playSeconds);
  for (std::size_t i = 0; i < pids.size(); ++i) {
    const double percent = playSeconds > 0 ? 100.0 * cpu[i] / playSeconds : 0.0;
    if (i == 0) {
      std::printf("program_cpu_percent %.3f\n", percent);
    } else {
      std::printf("cpu_percent_%ld %.3f\n", pids[i], percent);
    }
  }
  XCloseDisplay(probe.display);
  return 0;
}
