// The system's millisecond tick count, which seeds every shuffle.
#pragma once

#include <cstdint>

namespace kostickovna {

// Milliseconds since the system started, as an unsigned 32-bit number that
// wraps around. TickCount_linux.cpp or TickCount_win.cpp, whichever the
// build picks.
std::uint32_t SystemTickCount();

}  // namespace kostickovna
