// The version record on Linux: the note walker, and the running program's
// note segments found in memory through dl_iterate_phdr.
#include "VersionRecord.h"

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kostickovna {
namespace {

constexpr char kOwner[] = "Kostickovna";  // stored with its zero, as notes are
constexpr std::uint32_t kType = 1;
constexpr std::uint32_t kDescriptorSize = 13 * 4;  // a VS_FIXEDFILEINFO
constexpr std::uint32_t kSignature = 0xFEEF04BDu;

std::string Part(std::uint32_t half)
{
    return std::to_string(half & 0xFFFFu);
}

}  // namespace

std::string FindVersionInNotes(std::span<const unsigned char> notes, std::size_t alignment)
{
    const std::uint64_t align = alignment == 8 ? 8 : 4;
    const auto padded = [align](std::uint64_t offset) {
        return (offset + align - 1) / align * align;
    };
    const std::uint64_t end = notes.size();
    // `at` never passes `end` and the sizes are 32-bit: no sum here overflows.
    std::uint64_t at = 0;
    while (end - at >= sizeof(ElfW(Nhdr))) {
        ElfW(Nhdr) header;
        std::memcpy(&header, notes.data() + at, sizeof header);
        // Notes start aligned; the descriptor and the next note start at the
        // first aligned offset after what precedes them.
        const std::uint64_t ownerAt = at + sizeof header;
        const std::uint64_t descriptorAt = padded(ownerAt + header.n_namesz);
        if (descriptorAt > end || header.n_descsz > end - descriptorAt) {
            return {};
        }
        if (header.n_namesz == sizeof kOwner && header.n_type == kType
            && header.n_descsz == kDescriptorSize
            && std::memcmp(notes.data() + ownerAt, kOwner, sizeof kOwner) == 0) {
            // Signature, structure version, then the file version's halves.
            std::uint32_t words[4];
            std::memcpy(words, notes.data() + descriptorAt, sizeof words);
            if (words[0] == kSignature) {
                return Part(words[2] >> 16) + '.' + Part(words[2]) + '.' + Part(words[3] >> 16)
                    + '.' + Part(words[3]);
            }
        }
        at = std::min(end, padded(descriptorAt + header.n_descsz));
    }
    return {};
}

std::string ReadRunningProgramVersion()
{
    std::string version;
    dl_iterate_phdr(
        [](dl_phdr_info *object, std::size_t, void *found) {
            // The main program comes first and is the one without a name;
            // whatever follows it is a library and does not count.
            if (object->dlpi_name[0] != '\0') {
                return 1;
            }
            auto &out = *static_cast<std::string *>(found);
            for (ElfW(Half) i = 0; i < object->dlpi_phnum && out.empty(); ++i) {
                const ElfW(Phdr) &segment = object->dlpi_phdr[i];
                if (segment.p_type == PT_NOTE) {
                    // NOLINTNEXTLINE(performance-no-int-to-ptr): the loader gives a number
                    const auto *notes = reinterpret_cast<const unsigned char *>(object->dlpi_addr
                                                                                + segment.p_vaddr);
                    out = FindVersionInNotes({notes, segment.p_memsz}, segment.p_align);
                }
            }
            return 1;
        },
        &version);
    return version;
}

}  // namespace kostickovna
