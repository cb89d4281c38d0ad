// The program's process on X11: the claim on its working folder (one copy of the game per
// folder) and the signals that end it (SIGTERM, SIGHUP, SIGINT), which close the program through
// the same teardown as its close box.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/x11/x11_state.h"

#include <glib-unix.h>

namespace x11 {
namespace {

int signalPipe[2] = {-1, -1};              // the handler writes a byte, the main loop reads it
volatile std::sig_atomic_t signalled = 0;  // a signal asked the program to end

// Async-signal-safe only: the work is done by the main loop once it reads the pipe. A second
// signal while the first is still being handled ends the process by the signal's default action,
// so that a program that could not close is still ended by a second Ctrl+C.
void OnEndSignal(int number) {
  const int savedErrno = errno;
  if (signalled != 0) {
    std::signal(number, SIG_DFL);
    std::raise(number);
  }
  signalled = 1;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
  errno = savedErrno;
}

// A signal arrived: the program closes as by its close box (WM_CLOSE to the main window), or
// before there is a main window, its loops simply end.
gboolean OnSignalPipe(gint fd, GIOCondition, gpointer) {
  char bytes[16];
  while (read(fd, bytes, sizeof bytes) > 0) {
  }
  Desktop& d = X();
  if (FindLive(d.mainWindow) != nullptr) {
    Post(d.mainWindow, plat::kWmClose, 0, 0);
  } else {
    plat::PostQuitMessage(0);
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

bool WatchEndSignals() {
  if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  g_unix_fd_add(signalPipe[0], G_IO_IN, OnSignalPipe, nullptr);
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  bool all = true;
  for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
    struct sigaction before {};
    // nohup's promise stands: a SIGHUP ignored from the start stays ignored.
    if (number == SIGHUP && sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    all = sigaction(number, &action, nullptr) == 0 && all;
  }
  return all;
}

}  // namespace x11

namespace plat {

FolderClaim ClaimWorkingFolder() {
  // An exclusive lock on the folder itself: nothing is made or changed in it, and the lock ends
  // with the process however it ends. The descriptor stays open for the program's whole life.
  static int held = -1;
  if (held >= 0) return FolderClaim::Ours;
  const int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return FolderClaim::Unguarded;
  if (flock(folder, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(folder);
    return error == EWOULDBLOCK ? FolderClaim::Elsewhere : FolderClaim::Unguarded;
  }
  held = folder;
  return FolderClaim::Ours;
}

}  // namespace plat
