// The tick count on Windows: the system's own, GetTickCount's.
#include "TickCount.h"

#include <windows.h>

namespace kostickovna {

std::uint32_t SystemTickCount()
{
    return static_cast<std::uint32_t>(GetTickCount());
}

}  // namespace kostickovna
