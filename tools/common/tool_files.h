// What the command-line tools share about files: reading an input whole, only when it is a
// regular file of bounded size, and making sure that standard output was written.
#pragma once

#include <cstddef>
#include <string>

#include "platform/platform.h"

// The largest input file a tool reads (a word list for `wordpack build`, a scenario for
// `brimet-scenario`): 16 MiB, far beyond any real one.
constexpr std::size_t kMaxInputBytes = std::size_t{16} << 20;

// Reads the regular file `path` whole into `contents`, never opening anything else and never
// reading more than `limit` + 1 bytes. Empty when it was read; otherwise why not, in words for
// an error message ("not a regular file", "larger than 16777216 bytes" ...).
std::string ReadInputFile(const char* path, std::size_t limit, std::string& contents);

// A file operation's outcome in words: "no such file or folder", "not a regular file" ...
const char* FileResultText(plat::FileResult result);

// Flushes standard output. False, after a message on standard error that begins with
// `program`, when any write to it failed (a full disk, a closed pipe).
bool FinishStandardOutput(const char* program);
