// Prints the About dialog's year source, CurrentYear(), for the zone and
// clock this process was started with; the year tests run it in a child.
#include "AboutInfo.h"

#include <cstdio>

int main()
{
    std::printf("%u\n", static_cast<unsigned>(AboutInfo::CurrentYear()));
    return 0;
}
