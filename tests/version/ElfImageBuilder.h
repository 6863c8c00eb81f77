// Builds the smallest ELF images that carry a version note, for tests and
// seed inputs: an ELF header, then (optionally) one PT_NOTE program header,
// then (optionally) a null and one SHT_NOTE section header, then the note
// bytes last, so cutting the image anywhere cuts into the note.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "VersionRecord.h"

namespace kostickovna::elf_images {

// A record as the build writes one, with the given version halves.
FixedFileInfo MakeFixedFileInfo(std::uint32_t fileMS, std::uint32_t fileLS, std::uint32_t productMS,
                                std::uint32_t productLS);

// The record the seed corpus carries: file version 2024.4.1.0, product 0.0.0.0.
FixedFileInfo SeedFixedFileInfo();

struct ElfImageOptions {
    bool is64 = true;
    bool withSections = true;
    bool withSegments = true;
    FixedFileInfo record = SeedFixedFileInfo();
    // Owner without its terminating zero, which is always appended.
    std::string owner = "Kostickovna";
    std::uint32_t type = 1;
    // Whole notes placed before the version note in the same section.
    std::vector<unsigned char> notesBefore;
};

// Offsets of the fields tests like to spoil.
struct ElfImage {
    std::vector<unsigned char> bytes;
    std::size_t programHeaderAt = 0;  // the PT_NOTE entry; 0 without segments
    std::size_t noteSectionHeaderAt = 0;  // the SHT_NOTE entry; 0 without sections
    std::size_t versionNoteAt = 0;  // namesz of the version note
};

ElfImage BuildElfImage(const ElfImageOptions &options = {});

// One note with the given owner (zero appended), type and descriptor, padded
// to 4 bytes.
std::vector<unsigned char> MakeNote(const std::string &owner, std::uint32_t type,
                                    const std::vector<unsigned char> &descriptor);

// Little-endian stores into an existing image.
void StoreU16(std::vector<unsigned char> &bytes, std::size_t at, std::uint16_t value);
void StoreU32(std::vector<unsigned char> &bytes, std::size_t at, std::uint32_t value);
void StoreU64(std::vector<unsigned char> &bytes, std::size_t at, std::uint64_t value);

}  // namespace kostickovna::elf_images
