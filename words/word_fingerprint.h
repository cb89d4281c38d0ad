// A fingerprint of the loaded word table, so that runs played on different words can be told
// apart in a player's history.
#pragma once

#include <cstdint>

// FNV-1a (64 bits) over WordLineCount and every counted line with its terminator: equal tables
// give equal fingerprints, and any change of a line, its order or the count changes it.
std::uint64_t WordTableFingerprint();
