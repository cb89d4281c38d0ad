// Files on POSIX desktops (the x11 and sim backends and the tools): folder listing, opening
// only regular files and never waiting on one, making the folder, replacing a file in one step.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace plat {

const char kPathSeparator = '/';

namespace {

FileResult FromErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return FileResult::Missing;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return FileResult::Denied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileResult::NoSpace;
    case EISDIR:
    case ENXIO:
    case ELOOP: return FileResult::NotAFile;
    default: return FileResult::Failed;
  }
}

EntryKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::File;
  if (S_ISDIR(mode)) return EntryKind::Folder;
  return EntryKind::Other;
}

EntryKind KindOfEntry(const std::string& path, unsigned char type) {
  switch (type) {
    case DT_REG: return EntryKind::File;
    case DT_DIR: return EntryKind::Folder;
    case DT_FIFO:
    case DT_CHR:
    case DT_BLK:
    case DT_SOCK: return EntryKind::Other;
    default:  // a link, or a file system that does not say: look at what the name leads to
      return KindOfPath(path.c_str());
  }
}

// Writes all `size` bytes to `fd`; the errno of the failure otherwise.
int WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return ENOSPC;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace

bool ListFolder(const char* folder, const std::function<bool(std::string_view name, EntryKind kind)>& visit) {
  DIR* dir = opendir(folder);
  if (dir == nullptr) return false;
  std::vector<std::pair<std::string, unsigned char>> entries;
  while (const dirent* entry = readdir(dir)) entries.emplace_back(entry->d_name, entry->d_type);
  closedir(dir);
  // readdir's order depends on the file system; byte order makes a folder always load alike.
  std::sort(entries.begin(), entries.end());
  const std::string prefix = std::string(folder) + kPathSeparator;
  for (const auto& [name, type] : entries) {
    if (!visit(name, KindOfEntry(prefix + name, type))) break;
  }
  return true;
}

EntryKind KindOfPath(const char* path) {
  struct stat info;
  if (::stat(path, &info) == 0) return KindOfMode(info.st_mode);
  return errno == ENOENT || errno == ENOTDIR ? EntryKind::Missing : EntryKind::Other;
}

FileResult OpenFileToRead(const char* path, std::FILE** file) {
  *file = nullptr;
  // Looked at before it is opened: opening a device may already do something.
  struct stat info;
  if (::stat(path, &info) != 0) return FromErrno(errno);
  if (!S_ISREG(info.st_mode)) return FileResult::NotAFile;
  // Without waiting, should a pipe have taken the name since; and checked again once open.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return FromErrno(errno);
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return FileResult::NotAFile;
  }
  // O_NONBLOCK stays: a regular file never waits, and reads from it go on as in blocking mode.
  // (Two system calls fewer for each of up to 127 word files at start-up.)
  *file = ::fdopen(fd, "rb");
  if (*file == nullptr) {
    const int error = errno;
    ::close(fd);
    return FromErrno(error);
  }
  return FileResult::Done;
}

FileResult MakeFolder(const char* path) {
  if (::mkdir(path, 0777) == 0) return FileResult::Done;
  const int error = errno;
  if (error != EEXIST) return FromErrno(error);
  return KindOfPath(path) == EntryKind::Folder ? FileResult::Done : FileResult::NotAFile;
}

FileResult StoreFile(const char* path, const void* bytes, std::size_t size) {
  const EntryKind target = KindOfPath(path);
  if (target != EntryKind::File && target != EntryKind::Missing) return FileResult::NotAFile;

  const std::string temporary = std::string(path) + ".tmp";
  // A temporary left behind by an earlier failure goes first, whatever it is (a link is
  // removed, never followed); a folder of that name stays, and the save fails.
  if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
    return errno == EISDIR ? FileResult::Failed : FromErrno(errno);
  }
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return FromErrno(errno);
  int error = WriteAll(fd, static_cast<const char*>(bytes), size);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return FromErrno(error);
  }
  return FileResult::Done;
}

FileResult AppendToFile(const char* path, const void* bytes, std::size_t size) {
  const EntryKind target = KindOfPath(path);
  if (target != EntryKind::File && target != EntryKind::Missing) return FileResult::NotAFile;
  // Without waiting, should a pipe have taken the name since; and checked again once open.
  const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return FromErrno(errno);
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return FileResult::NotAFile;
  }
  int error = WriteAll(fd, static_cast<const char*>(bytes), size);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  return error == 0 ? FileResult::Done : FromErrno(error);
}

FileResult RemoveFile(const char* path) {
  const EntryKind target = KindOfPath(path);
  if (target == EntryKind::Missing) return FileResult::Missing;
  if (target != EntryKind::File) return FileResult::NotAFile;
  return ::unlink(path) == 0 ? FileResult::Done : FromErrno(errno);
}

}  // namespace plat
