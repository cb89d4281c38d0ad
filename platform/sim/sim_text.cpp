// Code page 932 shown as UTF-8 for transcripts.
#include "platform/posix/cp932.h"
#include "platform/sim/sim.h"

namespace sim {

std::string ShowCp932(std::string_view cp932) { return Cp932ForDisplay(cp932, /*escapeQuotes=*/true); }

}  // namespace sim
