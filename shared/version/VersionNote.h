// The shape of the version note the build puts into the game's executable.
// The generated record (VersionNote.cpp.in) writes it and VersionRecord.cpp
// finds it; both take every number from here so they cannot drift apart.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kostickovna::version_note {

// Notes are told apart by owner name and type, so the owner is the game's
// own name and the type can stay small: 1, after the resource id Windows
// gives the version record. The name is stored with its terminating zero,
// as ELF notes require.
inline constexpr char kOwner[] = "Kostickovna";
inline constexpr std::uint32_t kOwnerSize = sizeof(kOwner);
inline constexpr std::uint32_t kType = 1;

// The section the note is emitted into. Its ".note." prefix makes both the
// compiler and the assembler give it the SHT_NOTE type, which is what gets
// it into a PT_NOTE segment.
inline constexpr char kSectionName[] = ".note.kostickovna.version";

// The descriptor is a VS_FIXEDFILEINFO: thirteen little-endian 32-bit words.
inline constexpr std::size_t kWordCount = 13;
inline constexpr std::uint32_t kDescriptorSize = kWordCount * 4;
inline constexpr std::uint32_t kSignature = 0xFEEF04BDu;
inline constexpr std::uint32_t kStrucVersion = 0x00010000u;

// ELF note fields (namesz, descsz, type) and the owner name are each padded
// to this; a descriptor of thirteen words needs no padding.
inline constexpr std::uint32_t kNoteAlignment = 4;
static_assert(kOwnerSize % kNoteAlignment == 0 && kDescriptorSize % kNoteAlignment == 0,
              "the note is laid out without padding");

}  // namespace kostickovna::version_note
