// Waiting for the desktop: the only place where the X11 loops sleep and hand over to GLib, which
// brings GTK's events, RECORD's keys, our own connection's events and signals.
//
// A wait ends when something arrives or at the loop's deadline (its next timer tick). The
// deadline is the timeout of the wait itself: no timer is made for it. A wait is one GLib
// iteration (prepare, query, poll, check, dispatch), except in the steady state of a run: then
// it is a quiet poll of the descriptors GLib polled last time. A GLib iteration asks GDK
// whether events wait, and GDK asks its X connection every time (XPending: a read on the
// socket); in a run nothing of GTK is shown and GTK has nothing to do, so the connection is
// asked when its descriptor is readable rather than 333 times a second, and RECORD's keys are
// read by its own handler without waking GLib at all. Nothing here allocates once its
// descriptor tables have their size.
#include <algorithm>
#include <vector>

#include "platform/x11/x11_state.h"

#include <gdk/gdkx.h>
#include <glib-unix.h>

namespace x11 {
namespace {

// Quiet polls in a row at most: should GLib have work that nothing here can see, it waits no
// longer than this many ticks (a fifth of a second).
constexpr int kMaxQuietPolls = 64;

using DescriptorHandler = gboolean (*)(gint fd, GIOCondition condition, gpointer data);

struct OwnDescriptor {
  int fd;
  bool lazy;  // its handler may wait for the next GLib iteration
  DescriptorHandler handler;
};

struct Waiting {
  GMainContext* context = nullptr;   // GLib's default context, owned by this thread for good
  GdkDisplay* gdkDisplay = nullptr;  // GTK's display and its X connection, once GTK has one
  Display* gdkXDisplay = nullptr;
  std::vector<OwnDescriptor> own;  // descriptors whose handlers never call GTK
  std::vector<GPollFD> fds;        // what GLib polled in its last iteration
  int count = 0;                   // how many of `fds` are in use
  std::vector<GPollFD> quietFds;   // what a quiet poll watches: `fds` less our lazy ones
  int quietCount = 0;
  gint64 glibDueUs = -1;         // when a GLib source wanted to run next (-1: never)
  bool quiet = false;            // the last GLib iteration found GLib idle: nothing ready
                                 // before it polled, nothing arrived but on our descriptors
  unsigned long gdkRequest = 0;  // GDK's next X request once that iteration had sent all out
  int quietPolls = 0;            // quiet polls since that iteration
};

Waiting waiting;

const OwnDescriptor* FindOwn(int fd) {
  for (const OwnDescriptor& own : waiting.own) {
    if (own.fd == fd) return &own;
  }
  return nullptr;
}

// Milliseconds until `deadlineUs` for poll, never waking before it (-1: no deadline).
int TimeoutMs(gint64 deadlineUs, gint64 nowUs) {
  if (deadlineUs < 0) return -1;
  if (deadlineUs <= nowUs) return 0;
  return static_cast<int>(std::min<gint64>((deadlineUs - nowUs + 999) / 1000, G_MAXINT));
}

// GLib's default context, owned by this thread from the first wait on: a source that another
// thread adds then wakes a quiet poll up (GLib signals the owner), and no wait pays for taking
// and giving back the ownership. Null should another thread own it (never so here).
GMainContext* Context() {
  if (waiting.context == nullptr) {
    GMainContext* context = g_main_context_default();
    if (!g_main_context_acquire(context)) return nullptr;
    waiting.context = context;
    if ((waiting.gdkDisplay = gdk_display_get_default()) != nullptr) {
      waiting.gdkXDisplay = GDK_DISPLAY_XDISPLAY(waiting.gdkDisplay);
    }
  }
  return waiting.context;
}

// Keeps what GLib polled, and the part of it that a quiet poll watches; GLib was not idle when
// anything but our own descriptors was readable.
void KeepPolled() {
  waiting.quietFds.resize(std::max(waiting.quietFds.size(), waiting.fds.size()));
  waiting.quietCount = 0;
  for (int i = 0; i < waiting.count; ++i) {
    const GPollFD& polled = waiting.fds[static_cast<std::size_t>(i)];
    const OwnDescriptor* own = FindOwn(polled.fd);
    if (polled.revents != 0 && own == nullptr) waiting.quiet = false;
    if (own == nullptr || !own->lazy) waiting.quietFds[static_cast<std::size_t>(waiting.quietCount++)] = polled;
  }
}

// One GLib iteration, as g_main_context_iteration makes it, waiting at most until `deadlineUs`
// (-1: as long as GLib has nothing to do). True when something was dispatched.
bool Iterate(gint64 deadlineUs) {
  GMainContext* context = Context();
  waiting.quiet = false;
  waiting.quietPolls = 0;
  if (context == nullptr) return g_main_context_iteration(nullptr, deadlineUs < 0) != FALSE;
  gint priority = 0;
  const bool ready = g_main_context_prepare(context, &priority) != FALSE;
  // Preparing, GDK has sent out whatever GTK asked of its connection (XPending flushes).
  if (waiting.gdkXDisplay != nullptr) waiting.gdkRequest = XNextRequest(waiting.gdkXDisplay);
  gint glibTimeout = -1;
  for (;;) {
    waiting.count = g_main_context_query(context, priority, &glibTimeout, waiting.fds.data(),
                                         static_cast<gint>(waiting.fds.size()));
    if (waiting.count <= static_cast<int>(waiting.fds.size())) break;
    waiting.fds.resize(static_cast<std::size_t>(waiting.count));
  }
  const gint64 now = g_get_monotonic_time();
  waiting.glibDueUs = glibTimeout < 0 ? -1 : now + static_cast<gint64>(glibTimeout) * 1000;
  int timeout = glibTimeout;
  if (deadlineUs >= 0) {
    const int untilDeadline = TimeoutMs(deadlineUs, now);
    timeout = timeout < 0 ? untilDeadline : std::min(timeout, untilDeadline);
  }
  g_main_context_get_poll_func(context)(waiting.fds.data(), static_cast<guint>(waiting.count), timeout);
  waiting.quiet = !ready && waiting.gdkXDisplay != nullptr;
  KeepPolled();
  const bool dispatch = g_main_context_check(context, priority, waiting.fds.data(), waiting.count) != FALSE;
  if (dispatch) g_main_context_dispatch(context);
  return dispatch;
}

// Whether a quiet poll may stand for a GLib iteration until `deadlineUs`: GLib was idle at its
// last iteration, nothing of ours is on the screen (the game then gives GTK nothing to do), GTK
// has made no X request since and GDK holds no event already read, and no GLib source of its
// own is due by then.
bool MayPollQuietly(gint64 deadlineUs) {
  if (!waiting.quiet || deadlineUs < 0 || waiting.quietPolls >= kMaxQuietPolls) return false;
  if (waiting.glibDueUs >= 0 && waiting.glibDueUs <= deadlineUs) return false;
  const Desktop& d = X();
  const WindowRecord* main = FindLive(d.mainWindow);
  if (loop::ModalDepth() > 0 || (main != nullptr && main->visible)) return false;
  return XNextRequest(waiting.gdkXDisplay) == waiting.gdkRequest &&
         XEventsQueued(waiting.gdkXDisplay, QueuedAlready) == 0;
}

// A quiet poll until `deadlineUs`. What arrives on our own descriptors only is handled here, as
// GLib would handle it, and GLib stays idle. False when GLib must take what arrived.
bool PollQuietly(gint64 deadlineUs) {
  ++waiting.quietPolls;
  const gint polled = g_main_context_get_poll_func(waiting.context)(
      waiting.quietFds.data(), static_cast<guint>(waiting.quietCount), TimeoutMs(deadlineUs, g_get_monotonic_time()));
  if (polled == 0) return true;  // the deadline, and nothing arrived
  if (polled < 0) return false;
  for (int i = 0; i < waiting.quietCount; ++i) {
    const GPollFD& ready = waiting.quietFds[static_cast<std::size_t>(i)];
    if (ready.revents != 0 && FindOwn(ready.fd) == nullptr) return false;
  }
  for (int i = 0; i < waiting.quietCount; ++i) {
    const GPollFD& ready = waiting.quietFds[static_cast<std::size_t>(i)];
    if (ready.revents != 0) FindOwn(ready.fd)->handler(ready.fd, static_cast<GIOCondition>(ready.revents), nullptr);
  }
  return true;
}

}  // namespace

void WatchOwnDescriptor(int fd, bool lazy, DescriptorHandler handler) {
  waiting.own.push_back(OwnDescriptor{fd, lazy, handler});
  g_unix_fd_add(fd, G_IO_IN, handler, nullptr);
}

void PumpDesktop() {
  if (Context() != nullptr && MayPollQuietly(0) && PollQuietly(0)) return;
  for (int i = 0; i < 1000 && Iterate(0); ++i) {
  }
}

void WaitForDesktop(std::optional<std::uint64_t> deadlineMs) {
  // NowMs counts whole milliseconds of the same clock: the tick is due once it shows deadlineMs.
  const gint64 deadlineUs = deadlineMs ? static_cast<gint64>(*deadlineMs) * 1000 : -1;
  if (Context() != nullptr && MayPollQuietly(deadlineUs) && PollQuietly(deadlineUs)) return;
  Iterate(deadlineUs);
}

}  // namespace x11
