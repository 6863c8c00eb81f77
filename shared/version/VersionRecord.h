// Reads back the version note the build leaves in the game's executable
// (VersionNote.cpp.in), the Linux stand-in for the Windows version resource.
// Plain C++, no GUI, no state.
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace kostickovna {

// The file version in the first version note of `notes`, a run of ELF notes
// as a PT_NOTE segment holds them, each name and descriptor padded to
// `alignment` (8, or 4 for any other value). A version note is owned by
// "Kostickovna", has type 1 and a 52-byte descriptor (VS_FIXEDFILEINFO)
// that starts with the signature 0xFEEF04BD; its words are in the host's byte
// order. Gives "major.minor.release.build" in decimal ("2024.4.1.0"), or ""
// when there is no such note. A note whose sizes run past the end ends the
// walk. Never reads outside `notes`.
std::string FindVersionInNotes(std::span<const unsigned char> notes, std::size_t alignment);

// FindVersionInNotes over the running program's PT_NOTE segments, where the
// loader has mapped them: "" for a program linked without the note. Only the
// main program counts, not the libraries it loaded. Opens no file.
std::string ReadRunningProgramVersion();

}  // namespace kostickovna
