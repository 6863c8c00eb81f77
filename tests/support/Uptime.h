// The tests' own reading of the time since the system started, to check the
// game's tick count against; Uptime_linux.cpp or Uptime_win.cpp.
#pragma once

#include <cstdint>

namespace kostickovna::testing {

// Milliseconds since boot, the low 32 bits.
std::uint32_t MillisecondsSinceBoot();

}  // namespace kostickovna::testing
