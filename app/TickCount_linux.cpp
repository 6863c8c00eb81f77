// The tick count on Linux: the monotonic clock, which counts from system
// start.
#include "TickCount.h"

#include <chrono>

namespace kostickovna {

std::uint32_t SystemTickCount()
{
    // Only the low 32 bits of the millisecond count seed the shuffle.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace kostickovna
