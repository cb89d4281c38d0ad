// Runs a tool as a person runs it from a shell, and what it printed and returned.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct ProgramResult {
  int status;       // the exit status; 124 when the program was still running after a minute
  std::string out;  // standard output, unless it went elsewhere
  std::string err;  // standard error
};

inline std::string ShellQuote(const std::string& argument) {
  std::string quoted = "'";
  for (char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs `program` with `arguments`, ended after a minute so that a program that hangs fails
// its test instead of stalling it. Standard output goes to `output` when it is given (such
// as "/dev/full"), else it is captured.
inline ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                                const std::string& output = "") {
  static int serial = 0;
  const auto base = std::filesystem::temp_directory_path() /
                    ("brimet-tool-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  std::string command = "timeout -k 5 60 " + ShellQuote(program);
  for (const std::string& argument : arguments) command += " " + ShellQuote(argument);
  command +=
      " >" + ShellQuote(output.empty() ? base.string() + ".out" : output) + " 2>" + ShellQuote(base.string() + ".err");
  const int raw = std::system(command.c_str());
  ProgramResult result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadWholeFile(base.string() + ".out"),
                       ReadWholeFile(base.string() + ".err")};
  std::filesystem::remove(base.string() + ".out");
  std::filesystem::remove(base.string() + ".err");
  return result;
}
