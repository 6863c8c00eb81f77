// Writes the images ElfImageBuilder.h describes. Field offsets are those of
// the ELF headers, written out here rather than taken from the reader so a
// slip on one side shows up as a failing test.
#include "ElfImageBuilder.h"

#include <algorithm>
#include <iterator>

namespace kostickovna::elf_images {
namespace {

// Joins byte blocks end to end; it chains notes into one block and then places that block after
// the zeroed header area.
void Append(std::vector<unsigned char> &bytes, const std::vector<unsigned char> &more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

// Serialises the record as 13 little-endian words in the order below, 52 bytes in all, which is
// the descriptor size the version note carries.
std::vector<unsigned char> DescriptorOf(const FixedFileInfo &info)
{
    const std::uint32_t words[] = {
        info.dwSignature,     info.dwStrucVersion,     info.dwFileVersionMS,
        info.dwFileVersionLS, info.dwProductVersionMS, info.dwProductVersionLS,
        info.dwFileFlagsMask, info.dwFileFlags,        info.dwFileOS,
        info.dwFileType,      info.dwFileSubtype,      info.dwFileDateMS,
        info.dwFileDateLS,
    };
    std::vector<unsigned char> bytes(sizeof words);
    for (std::size_t i = 0; i < std::size(words); ++i) {
        StoreU32(bytes, 4 * i, words[i]);
    }
    return bytes;
}

}  // namespace

// Sets the signature, structure version, flags mask and file type to the values LinkedRecordTest
// expects of the linked record; fields not set here keep FixedFileInfo's own defaults.
FixedFileInfo MakeFixedFileInfo(std::uint32_t fileMS, std::uint32_t fileLS, std::uint32_t productMS,
                                std::uint32_t productLS)
{
    FixedFileInfo info;
    info.dwSignature = 0xFEEF04BDu;
    info.dwStrucVersion = 0x00010000u;
    info.dwFileVersionMS = fileMS;
    info.dwFileVersionLS = fileLS;
    info.dwProductVersionMS = productMS;
    info.dwProductVersionLS = productLS;
    info.dwFileFlagsMask = 0x3Fu;
    info.dwFileType = 1;
    return info;
}

FixedFileInfo SeedFixedFileInfo()
{
    // Each half holds two parts, high half first. Since << binds tighter than |, this gives
    // 0x07E80004 (2024.4) and 0x00010000 (1.0).
    return MakeFixedFileInfo(2024u << 16 | 4u, 1u << 16 | 0u, 0, 0);
}

// The layout is namesz, descsz and type, then the owner and the descriptor, each zero-padded to 4
// bytes; namesz counts the terminating zero but not the padding. For "Kostickovna" (12 bytes with
// its zero) and a 52-byte descriptor, the note is 12 + 12 + 52 = 76 bytes and the descriptor
// starts at offset 24.
std::vector<unsigned char> MakeNote(const std::string &owner, std::uint32_t type,
                                    const std::vector<unsigned char> &descriptor)
{
    // Rounds up to a multiple of 4: 0 stays 0, 1 gives 4, 13 gives 16.
    const auto padded = [](std::size_t size) { return (size + 3) / 4 * 4; };
    const std::size_t ownerSize = owner.size() + 1;
    std::vector<unsigned char> bytes(12 + padded(ownerSize) + padded(descriptor.size()));
    StoreU32(bytes, 0, static_cast<std::uint32_t>(ownerSize));
    StoreU32(bytes, 4, static_cast<std::uint32_t>(descriptor.size()));
    StoreU32(bytes, 8, type);
    // The owner's zero and all padding come from the value-initialised vector; only the characters
    // and the descriptor are copied in.
    std::copy(owner.begin(), owner.end(), bytes.begin() + 12);
    std::copy(descriptor.begin(), descriptor.end(),
              bytes.begin() + 12 + static_cast<std::ptrdiff_t>(padded(ownerSize)));
    return bytes;
}

ElfImage BuildElfImage(const ElfImageOptions &options)
{
    const bool is64 = options.is64;
    const std::size_t headerSize = is64 ? 64 : 52;
    const std::size_t programHeaderSize = is64 ? 56 : 32;
    const std::size_t sectionHeaderSize = is64 ? 64 : 40;

    std::vector<unsigned char> notes = options.notesBefore;
    // Where the version note begins inside the note block, so that its file offset can be reported
    // once the block is placed.
    const std::size_t versionNoteInNotes = notes.size();
    Append(notes, MakeNote(options.owner, options.type, DescriptorOf(options.record)));

    ElfImage image;
    const std::size_t programHeadersAt = headerSize;
    // Tables are packed one after another. With both tables, a 64-bit image has program headers at
    // 64, section headers at 120 and notes at 248; a 32-bit image has them at 52, 84 and 164.
    const std::size_t sectionHeadersAt =
        programHeadersAt + (options.withSegments ? programHeaderSize : 0);
    const std::size_t notesAt =
        sectionHeadersAt + (options.withSections ? 2 * sectionHeaderSize : 0);
    // Zero-filling leaves e_entry, e_shstrndx, the null section entry and every field not written
    // below at zero.
    image.bytes.assign(notesAt, 0);
    Append(image.bytes, notes);
    image.versionNoteAt = notesAt + versionNoteInNotes;
    std::vector<unsigned char> &b = image.bytes;

    // Magic, class (2 for 64-bit, 1 for 32-bit), data encoding 1 (little-endian) and
    // identification version 1; the rest of e_ident stays zero.
    const unsigned char ident[] = {0x7F, 'E', 'L', 'F', static_cast<unsigned char>(is64 ? 2 : 1),
                                   1,    1};
    std::copy(std::begin(ident), std::end(ident), b.begin());
    StoreU16(b, 16, 2);  // e_type: ET_EXEC
    StoreU16(b, 18, is64 ? 62 : 3);  // e_machine: x86-64 / i386
    StoreU32(b, 20, 1);  // e_version
    const std::uint16_t phnum = options.withSegments ? 1 : 0;
    const std::uint16_t shnum = options.withSections ? 2 : 0;
    // Writes e_phoff, e_shoff, e_ehsize, e_phentsize, e_phnum, e_shentsize and e_shnum at each
    // class's positions; an absent table gets offset 0 and count 0.
    if (is64) {
        StoreU64(b, 32, options.withSegments ? programHeadersAt : 0);
        StoreU64(b, 40, options.withSections ? sectionHeadersAt : 0);
        StoreU16(b, 52, static_cast<std::uint16_t>(headerSize));
        StoreU16(b, 54, static_cast<std::uint16_t>(programHeaderSize));
        StoreU16(b, 56, phnum);
        StoreU16(b, 58, static_cast<std::uint16_t>(sectionHeaderSize));
        StoreU16(b, 60, shnum);
    } else {
        StoreU32(b, 28, options.withSegments ? static_cast<std::uint32_t>(programHeadersAt) : 0);
        StoreU32(b, 32, options.withSections ? static_cast<std::uint32_t>(sectionHeadersAt) : 0);
        StoreU16(b, 40, static_cast<std::uint16_t>(headerSize));
        StoreU16(b, 42, static_cast<std::uint16_t>(programHeaderSize));
        StoreU16(b, 44, phnum);
        StoreU16(b, 46, static_cast<std::uint16_t>(sectionHeaderSize));
        StoreU16(b, 48, shnum);
    }

    const auto notesOffset = static_cast<std::uint32_t>(notesAt);
    const auto notesSize = static_cast<std::uint32_t>(notes.size());
    // The one PT_NOTE entry covers the whole note block, including any notes placed before the
    // version note. File size and memory size are equal, and its addresses are the offset above
    // the usual load base of each class.
    if (options.withSegments) {
        const std::size_t p = programHeadersAt;
        image.programHeaderAt = p;
        StoreU32(b, p, 4);  // PT_NOTE
        if (is64) {
            StoreU32(b, p + 4, 4);  // PF_R
            StoreU64(b, p + 8, notesOffset);
            StoreU64(b, p + 16, 0x400000 + notesOffset);
            StoreU64(b, p + 24, 0x400000 + notesOffset);
            StoreU64(b, p + 32, notesSize);
            StoreU64(b, p + 40, notesSize);
            StoreU64(b, p + 48, 4);
        } else {
            // The 32-bit entry has p_flags after p_memsz rather than after p_type, so every field
            // shifts relative to the 64-bit branch.
            StoreU32(b, p + 4, notesOffset);
            StoreU32(b, p + 8, 0x8048000 + notesOffset);
            StoreU32(b, p + 12, 0x8048000 + notesOffset);
            StoreU32(b, p + 16, notesSize);
            StoreU32(b, p + 20, notesSize);
            StoreU32(b, p + 24, 4);  // PF_R
            StoreU32(b, p + 28, 4);
        }
    }
    if (options.withSections) {
        // Entry 0 stays the all-zero null section.
        const std::size_t s = sectionHeadersAt + sectionHeaderSize;
        // The note section is entry 1, with sh_name 0 and no string table, so only its SHT_NOTE
        // type marks it; sh_link, sh_info and sh_entsize stay zero.
        image.noteSectionHeaderAt = s;
        StoreU32(b, s + 4, 7);  // SHT_NOTE
        if (is64) {
            StoreU64(b, s + 8, 2);  // SHF_ALLOC
            StoreU64(b, s + 16, 0x400000 + notesOffset);
            StoreU64(b, s + 24, notesOffset);
            StoreU64(b, s + 32, notesSize);
            StoreU64(b, s + 48, 4);
        } else {
            StoreU32(b, s + 8, 2);
            StoreU32(b, s + 12, 0x8048000 + notesOffset);
            StoreU32(b, s + 16, notesOffset);
            StoreU32(b, s + 20, notesSize);
            StoreU32(b, s + 32, 4);
        }
    }
    return image;
}

// Writes through at(), so a store past the end throws std::out_of_range and never grows the image.
void StoreU16(std::vector<unsigned char> &bytes, std::size_t at, std::uint16_t value)
{
    bytes.at(at) = static_cast<unsigned char>(value);
    bytes.at(at + 1) = static_cast<unsigned char>(value >> 8);
}

// Low half first: 0xFEEF04BD is stored as the bytes BD 04 EF FE.
void StoreU32(std::vector<unsigned char> &bytes, std::size_t at, std::uint32_t value)
{
    StoreU16(bytes, at, static_cast<std::uint16_t>(value));
    StoreU16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

void StoreU64(std::vector<unsigned char> &bytes, std::size_t at, std::uint64_t value)
{
    StoreU32(bytes, at, static_cast<std::uint32_t>(value));
    StoreU32(bytes, at + 4, static_cast<std::uint32_t>(value >> 32));
}

}  // namespace kostickovna::elf_images
