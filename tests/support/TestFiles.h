// Where a test finds its files: the sources under the folder the suite names
// in KOSTICKOVNA_SOURCE_DIR, what the build made beside the test program.
// Neither path is compiled in, so a test's object is the same in every clone
// and comes from the compiler cache there.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace kostickovna::testing {

// A file or folder of the source tree, by its path inside it.
inline std::filesystem::path SourcePath(const std::string &relative)
{
    const char *root = std::getenv("KOSTICKOVNA_SOURCE_DIR");
    if (root == nullptr || *root == '\0') {
        throw std::runtime_error("KOSTICKOVNA_SOURCE_DIR is not set: run the test through ctest, "
                                 "or set it to the source folder");
    }
    return std::filesystem::path(root) / relative;
}

// A file the build put in the test program's own folder.
inline std::filesystem::path BesideTestProgram(const std::string &name)
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

}  // namespace kostickovna::testing
