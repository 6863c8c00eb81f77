// Milliseconds since boot from Windows' 64-bit tick count.
#include "Uptime.h"

#include <windows.h>

namespace kostickovna::testing {

std::uint32_t MillisecondsSinceBoot()
{
    return static_cast<std::uint32_t>(GetTickCount64());
}

}  // namespace kostickovna::testing
