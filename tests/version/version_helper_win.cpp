// A program that prints its own version between brackets, so that an empty
// version still makes a line the tests can match. The tests build it once
// with the version resource and once without. Given a library, it loads that
// first: a resource in a library must not pass for the program's own.
#include <windows.h>

#include <cstdio>

#include "VersionRecord.h"

int wmain(int argc, wchar_t **argv)
{
    if (argc > 1 && LoadLibraryW(argv[1]) == nullptr) {
        std::fprintf(stderr, "cannot load the library: error %lu\n", GetLastError());
        return 1;
    }
    std::printf("version [%s]\n", kostickovna::ReadRunningProgramVersion().c_str());
    return 0;
}
