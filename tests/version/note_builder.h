// Note areas built byte by byte, as a PT_NOTE segment holds them, for the
// walker's tests and the seed corpus. Words are in the host's byte order, as
// the build writes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace kostickovna::notes {

inline constexpr std::uint32_t kSignature = 0xFEEF04BDu;

// The thirteen words of a VS_FIXEDFILEINFO as the build writes one.
inline std::vector<std::uint32_t> RecordWords(std::uint32_t fileMS, std::uint32_t fileLS,
                                              std::uint32_t productMS = 0,
                                              std::uint32_t productLS = 0)
{
    return {kSignature, 0x00010000u, fileMS, fileLS, productMS, productLS, 0x3Fu, 0, 0, 1, 0, 0, 0};
}

inline std::vector<unsigned char> Bytes(const std::vector<std::uint32_t> &words)
{
    std::vector<unsigned char> bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

// One note. The owner gets its terminating zero; the sizes in the header
// follow the owner and descriptor unless set to something else.
struct Note {
    std::string owner = "Kostickovna";
    std::uint32_t type = 1;
    std::vector<unsigned char> descriptor = Bytes(RecordWords(0x07E80004u, 0x00010000u));
    std::optional<std::uint32_t> ownerSize;
    std::optional<std::uint32_t> descriptorSize;
};

// Appends `note` to `area`, its owner and descriptor each padded with zeros
// to `alignment`.
inline void Append(std::vector<unsigned char> &area, const Note &note, std::size_t alignment)
{
    const auto pad = [&area, alignment] {
        while (area.size() % alignment != 0) {
            area.push_back(0);
        }
    };
    const std::uint32_t header[3] = {
        note.ownerSize.value_or(static_cast<std::uint32_t>(note.owner.size() + 1)),
        note.descriptorSize.value_or(static_cast<std::uint32_t>(note.descriptor.size())),
        note.type,
    };
    const auto *headerBytes = reinterpret_cast<const unsigned char *>(header);
    area.insert(area.end(), headerBytes, headerBytes + sizeof header);
    area.insert(area.end(), note.owner.begin(), note.owner.end());
    area.push_back(0);
    pad();
    area.insert(area.end(), note.descriptor.begin(), note.descriptor.end());
    pad();
}

inline std::vector<unsigned char> Area(const std::vector<Note> &notes, std::size_t alignment)
{
    std::vector<unsigned char> area;
    for (const Note &note : notes) {
        Append(area, note, alignment);
    }
    return area;
}

// What precedes the version note in a real executable's segments: a build id
// and the ABI tag, or, padded to 8, a property note with a 4-byte descriptor
// whose padding a walker stepping by 4 would misread.
inline std::vector<Note> GnuNotes(std::size_t alignment)
{
    if (alignment == 8) {
        return {{"GNU", 5, {0x02, 0x80, 0x00, 0xC0}, {}, {}}};
    }
    return {{"GNU", 3, std::vector<unsigned char>(20, 0xAB), {}, {}},
            {"GNU", 1, Bytes({0, 3, 2, 0}), {}, {}}};
}

}  // namespace kostickovna::notes
