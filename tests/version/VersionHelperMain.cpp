// A program that prints its own version between brackets, so that an empty
// version still makes a line the tests can compare. The tests build it once
// with the version record and once without.
#include <cstdio>

#include "VersionRecord.h"

int main()
{
    std::printf("[%s]\n", kostickovna::ReadRunningProgramVersion().c_str());
    return 0;
}
