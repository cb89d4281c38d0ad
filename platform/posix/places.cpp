// Where the game's files live on a POSIX desktop: the rule, and settling into its choice.
#include "platform/posix/places.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifndef BRIMET_INSTALL_PREFIX
#define BRIMET_INSTALL_PREFIX "/usr/local"
#endif

namespace places {

namespace {

constexpr char kWords[] = "word";
constexpr char kPackBelowPrefix[] = "/share/brimet/word";

// The words of a folder to play in: its own "word", else the first installed pack found, else
// its own "word" all the same (missing: the game refuses a run for want of word files).
std::string WordsFor(const std::string& workFolder, const Facts& facts) {
  const std::string own = workFolder.empty() ? kWords : workFolder + "/" + kWords;
  if (facts.isFolder(own)) return kWords;
  std::vector<std::string> packs;
  if (!facts.programFolder.empty()) {
    const std::size_t slash = facts.programFolder.find_last_of('/');
    if (slash != std::string::npos) packs.push_back(facts.programFolder.substr(0, slash) + kPackBelowPrefix);
  }
  if (!facts.builtPrefix.empty()) packs.push_back(facts.builtPrefix + kPackBelowPrefix);
  for (const std::string& pack : packs) {
    if (facts.isFolder(pack)) return pack;
  }
  return kWords;
}

bool IsAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

}  // namespace

Choice Choose(const Facts& facts) {
  Choice choice;
  if (facts.dataFolder != nullptr) {
    const std::string folder = facts.dataFolder;
    if (!facts.isFolder(folder)) {
      choice.problem = "--data-dir " + folder + ": there is no such folder";
      return choice;
    }
    choice.workFolder = folder;
    choice.wordFolder = WordsFor(folder, facts);
    return choice;
  }
  if (facts.isFolder(kWords)) {
    choice.wordFolder = kWords;
    return choice;
  }
  std::string dataHome = facts.xdgDataHome;
  if (!IsAbsolute(dataHome)) {
    if (!IsAbsolute(facts.home)) {
      choice.problem =
          "there is no folder to keep players and records in (neither XDG_DATA_HOME nor HOME names one): "
          "choose one with --data-dir DIR";
      return choice;
    }
    dataHome = facts.home + (facts.home.back() == '/' ? "" : "/") + ".local/share";
  }
  choice.workFolder = dataHome + (dataHome.back() == '/' ? "" : "/") + "brimet";
  choice.makeFolders = true;
  choice.wordFolder = WordsFor(choice.workFolder, facts);
  return choice;
}

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The folder of the running program file, from the kernel's link to it.
std::string ProgramFolder() {
  std::vector<char> buffer(4096);
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size() - 1) return "";
  const std::string program(buffer.data(), static_cast<std::size_t>(length));
  const std::size_t slash = program.find_last_of('/');
  return slash == std::string::npos || slash == 0 ? "" : program.substr(0, slash);
}

// Makes `path` and the folders above it that are missing; "" or why not.
std::string MakeFolderPath(const std::string& path) {
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string part = path.substr(0, end);
    if (!part.empty() && !IsFolder(part) && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      return "the folder " + part + " cannot be made: " + std::strerror(errno);
    }
    if (end == std::string::npos) break;
  }
  return IsFolder(path) ? "" : path + " is not a folder";
}

}  // namespace

Choice Settle(const char* dataFolder) {
  Facts facts;
  facts.dataFolder = dataFolder;
  facts.xdgDataHome = Environment("XDG_DATA_HOME");
  facts.home = Environment("HOME");
  facts.programFolder = ProgramFolder();
  facts.builtPrefix = BRIMET_INSTALL_PREFIX;
  facts.isFolder = IsFolder;
  Choice choice = Choose(facts);
  if (!choice.problem.empty() || choice.workFolder.empty()) return choice;
  if (choice.makeFolders) {
    choice.problem = MakeFolderPath(choice.workFolder);
    if (!choice.problem.empty()) return choice;
  }
  if (chdir(choice.workFolder.c_str()) != 0) {
    choice.problem = "cannot play in " + choice.workFolder + ": " + std::strerror(errno);
  }
  return choice;
}

}  // namespace places
