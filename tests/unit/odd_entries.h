// Folder entries that are not regular files (named pipes, links to devices) for tests, and a
// watch that tells whether the code under test opened a named pipe, so that such a fault ends
// as a failure rather than a hang.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

inline void MakePipe(const std::string& path) {
  if (::mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("cannot make the named pipe " + path);
}

inline void MakeLink(const std::string& target, const std::string& path) {
  std::filesystem::create_symlink(target, path);
}

inline bool IsPipe(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// The ways a stored file can be there and yet be no regular file, each with a check that it is
// still there as it was made.
struct OddEntry {
  const char* what;
  void (*make)(const std::string& path);
  bool (*unchanged)(const std::string& path);
};
inline std::vector<OddEntry> OddEntries() {
  return {
      {"a named pipe", [](const std::string& path) { MakePipe(path); },
       [](const std::string& path) { return IsPipe(path); }},
      {"a folder", [](const std::string& path) { std::filesystem::create_directories(path + "/inside"); },
       [](const std::string& path) { return std::filesystem::is_directory(path + "/inside"); }},
      {"a link to a device", [](const std::string& path) { MakeLink("/dev/null", path); },
       [](const std::string& path) { return std::filesystem::is_symlink(path); }},
  };
}

// While it lives, keeps trying to open each named pipe for writing without waiting. That succeeds
// only while someone holds the pipe open for reading: the watch then notes it and closes its
// end at once, so that a reader blocked in open() or read() goes on (it reads the end of the
// file) instead of hanging the test.
class PipeWatch {
 public:
  explicit PipeWatch(std::vector<std::string> pipes) : pipes_(std::move(pipes)), thread_([this] { Watch(); }) {}
  ~PipeWatch() {
    stop_ = true;
    thread_.join();
  }
  PipeWatch(const PipeWatch&) = delete;
  PipeWatch& operator=(const PipeWatch&) = delete;

  // True when some pipe was found open for reading.
  bool Opened() const { return opened_; }

 private:
  void Watch() {
    while (!stop_) {
      for (const std::string& pipe : pipes_) {
        if (!IsPipe(pipe)) continue;
        const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
          opened_ = true;
          ::close(fd);
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  std::vector<std::string> pipes_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> opened_{false};
  std::thread thread_;
};
