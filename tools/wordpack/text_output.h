// How wordpack shows the game's bytes: lower-case hex for JSON, readable UTF-8 for people.
#pragma once

#include <string>
#include <string_view>

// Two lower-case hex digits per byte.
std::string Hex(std::string_view bytes);

// A file name as UTF-8: as it is when it already is valid UTF-8 (as Linux names usually are),
// otherwise read as code page 932 (Cp932ForDisplay, platform/posix/cp932.h).
std::string NameForDisplay(std::string_view name);

// Prints the usage line of one subcommand to stderr and returns exit status 2.
int UsageError(const char* synopsis);
