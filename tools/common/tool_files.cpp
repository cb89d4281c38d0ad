// Reading a tool's input whole, within a size limit, and checking its standard output.
#include "tools/common/tool_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

// Reads 64 KiB chunks until end of file, a read error, or a chunk that would take the contents
// past `limit`; the file is closed on each path after a successful open.
std::string ReadInputFile(const char* path, std::size_t limit, std::string& contents) {
  contents.clear();
  std::FILE* file = nullptr;
  const plat::FileResult opened = plat::OpenFileToRead(path, &file);
  if (opened != plat::FileResult::Done) return FileResultText(opened);
  char buffer[65536];
  std::string problem;
  while (problem.empty()) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
    if (got == 0) {
      if (std::ferror(file) != 0) problem = FileResultText(plat::FileResult::Failed);
      break;
    }
    // Comparing against the room left cannot overflow, since contents never exceed limit; with
    // limit 16 MiB and 16 MiB minus 10 bytes held, a 65536-byte chunk is refused.
    if (got > limit - contents.size()) {
      problem = "larger than " + std::to_string(limit) + " bytes, the most this tool reads";
    } else {
      contents.append(buffer, got);
    }
  }
  std::fclose(file);
  // A caller that gets a problem never sees partial contents.
  if (!problem.empty()) contents.clear();
  return problem;
}

const char* FileResultText(plat::FileResult result) {
  switch (result) {
    case plat::FileResult::Done: return "done";
    case plat::FileResult::Missing: return "no such file or folder";
    case plat::FileResult::NotAFile: return "not a regular file";
    case plat::FileResult::Denied: return "permission denied or read-only";
    case plat::FileResult::NoSpace: return "no space left";
    case plat::FileResult::Failed: break;
  }
  return "input/output error";
}

bool FinishStandardOutput(const char* program) {
  // errno is cleared first so that a failure which sets none prints the message without a trailing
  // reason.
  errno = 0;
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return true;
  const int error = errno;
  std::fprintf(stderr, "%s: cannot write the output%s%s\n", program, error != 0 ? ": " : "",
               error != 0 ? std::strerror(error) : "");
  return false;
}
