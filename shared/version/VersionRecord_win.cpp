// The version record on Windows: the executable's own version resource,
// found among the resources the loader mapped with the program.
#include "VersionRecord.h"

#include <windows.h>

namespace kostickovna {

std::string ReadRunningProgramVersion()
{
    try {
        // The program's module, not a library's; the language the system
        // finds first. A loaded resource needs no release: it lives in the
        // mapped image until the module goes.
        HMODULE program = GetModuleHandleW(nullptr);
        HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16));
        if (!found)
            return {};
        const DWORD size = SizeofResource(program, found);
        HGLOBAL loaded = LoadResource(program, found);
        const void *bytes = loaded ? LockResource(loaded) : nullptr;
        if (!bytes || size == 0)
            return {};
        return FindVersionInResource({static_cast<const unsigned char *>(bytes), size});
    } catch (...) {
        return {};
    }
}

}  // namespace kostickovna
