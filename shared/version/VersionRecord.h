// Reads the version record the build leaves in the game's executable: the
// Linux stand-in for the Windows version resource, an ELF note holding a
// VS_FIXEDFILEINFO block (see VersionNote.h). Plain C++, no GUI, no state.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kostickovna {

// The fixed part of a Windows version resource, field for field.
struct FixedFileInfo {
    std::uint32_t dwSignature = 0;  // always 0xFEEF04BD in a parsed record
    std::uint32_t dwStrucVersion = 0;
    std::uint32_t dwFileVersionMS = 0;  // major << 16 | minor
    std::uint32_t dwFileVersionLS = 0;  // release << 16 | build
    std::uint32_t dwProductVersionMS = 0;
    std::uint32_t dwProductVersionLS = 0;
    std::uint32_t dwFileFlagsMask = 0;
    std::uint32_t dwFileFlags = 0;
    std::uint32_t dwFileOS = 0;
    std::uint32_t dwFileType = 0;
    std::uint32_t dwFileSubtype = 0;
    std::uint32_t dwFileDateMS = 0;
    std::uint32_t dwFileDateLS = 0;

    friend bool operator==(const FixedFileInfo &, const FixedFileInfo &) = default;
};

// Finds the version record in a whole executable image held in memory.
// Accepts little-endian ELF, 64- and 32-bit; looks through the SHT_NOTE
// sections and, failing that, the PT_NOTE segments, for the first note owned
// by "Kostickovna" of type 1 whose 52-byte descriptor starts with the
// VS_FIXEDFILEINFO signature. dwStrucVersion is passed through unchecked, as
// Windows does. Anything else, including any header or size pointing outside
// `executableBytes`, gives nullopt. Never reads outside the span, allocates
// nothing and never throws.
std::optional<FixedFileInfo> ParseVersionRecord(std::span<const unsigned char> executableBytes);

// The file version as "major.minor.release.build", each part an unsigned
// 16-bit number in decimal ("2024.4.1.0", "65535.0.0.0"). The product version
// and every other field are ignored.
std::string FormatFileVersion(const FixedFileInfo &info);

// FormatFileVersion of the record in the file at `executablePath`, or "" when
// the file cannot be opened, is not a regular file, or holds no valid record.
// Reads only the ELF headers and the note sections, not the whole file.
// Never throws and reports nothing.
std::string ReadProgramVersionFrom(const std::string &executablePath);

// ReadProgramVersionFrom for the running executable (/proc/self/exe): "" on
// systems without it and for programs linked without the record.
std::string ReadRunningProgramVersion();

}  // namespace kostickovna
