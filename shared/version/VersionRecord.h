// Reads back the version record the build leaves in the game's executable:
// on Windows its version resource (VersionResource.rc.in), on Linux an ELF
// note holding the same fixed part (VersionNote.cpp.in). Plain C++, no GUI,
// no state. ReadRunningProgramVersion() is VersionRecord_win.cpp's or
// VersionRecord_elf.cpp's, whichever the build picks.
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace kostickovna {

// The running program's own file version as "major.minor.release.build" in
// decimal ("2024.4.1.0"), or "" for a program built without the record or
// with one that cannot be read. Only the program counts, not the libraries it
// loaded. Opens no file and lets no error out.
std::string ReadRunningProgramVersion();

// The file version in `resource`, the bytes of a Windows version resource
// (type 16) as the executable stores it: a VS_VERSIONINFO block of 16-bit
// little-endian lengths and UTF-16 keys whose value is a VS_FIXEDFILEINFO
// (52 bytes, signature 0xFEEF04BD). Gives "" when the block, its key or its
// value is missing, damaged or runs past its own length or past `resource`.
// Never reads outside `resource`.
std::string FindVersionInResource(std::span<const unsigned char> resource);

// ELF builds: the file version in the first version note of `notes`, a run
// of ELF notes as a PT_NOTE segment holds them, each name and descriptor
// padded to `alignment` (8, or 4 for any other value). A version note is
// owned by "Kostickovna", has type 1 and a 52-byte descriptor
// (VS_FIXEDFILEINFO) that starts with the signature 0xFEEF04BD; its words are
// in the host's byte order. Gives "" when there is no such note. A note whose
// sizes run past the end ends the walk. Never reads outside `notes`.
std::string FindVersionInNotes(std::span<const unsigned char> notes, std::size_t alignment);

}  // namespace kostickovna
