// Milliseconds since boot from the C library's monotonic clock.
#include "Uptime.h"

#include <ctime>

namespace kostickovna::testing {

std::uint32_t MillisecondsSinceBoot()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u
                                      + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u);
}

}  // namespace kostickovna::testing
