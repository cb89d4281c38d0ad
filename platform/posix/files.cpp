// Folder listing and file replacement on POSIX desktops (the x11 and sim backends).
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace plat {

const char kPathSeparator = '/';

bool ListFolder(const char* folder, const std::function<bool(std::string_view name)>& visit) {
  DIR* dir = opendir(folder);
  if (dir == nullptr) return false;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
  closedir(dir);
  // readdir's order depends on the file system; byte order makes a folder always load alike.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (!visit(name)) break;
  }
  return true;
}

bool CommitFile(const char* source, const char* target) { return std::rename(source, target) == 0; }

}  // namespace plat
