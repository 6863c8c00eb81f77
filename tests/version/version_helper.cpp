// A program that prints its own version between brackets, so that an empty
// version still makes a line the tests can compare. The tests build it once
// with the version note and once without. Given a library, it loads that
// first: a note in a library must not pass for the program's own.
#include <dlfcn.h>

#include <cstdio>

#include "VersionRecord.h"

int main(int argc, char **argv)
{
    if (argc > 1 && ::dlopen(argv[1], RTLD_NOW) == nullptr) {
        std::fprintf(stderr, "%s\n", ::dlerror());
        return 1;
    }
    std::printf("[%s]\n", kostickovna::ReadRunningProgramVersion().c_str());
    return 0;
}
