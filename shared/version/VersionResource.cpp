// The fixed part of a Windows version resource, read byte by byte: the same
// on every host, so the table of damaged blocks runs everywhere.
#include "VersionRecord.h"

#include <cstdint>

namespace kostickovna {
namespace {

constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BDu;
constexpr std::size_t kFixedInfoSize = std::size_t{13} * 4;  // a VS_FIXEDFILEINFO
// wLength, wValueLength, wType.
constexpr std::size_t kBlockHeaderSize = 6;
constexpr char16_t kBlockKey[] = u"VS_VERSION_INFO";  // stored with its zero

std::uint16_t Word(std::span<const unsigned char> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t DoubleWord(std::span<const unsigned char> bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(Word(bytes, at))
        | static_cast<std::uint32_t>(Word(bytes, at + 2)) << 16;
}

std::string VersionPart(std::uint32_t half)
{
    return std::to_string(half & 0xFFFFu);
}

}  // namespace

std::string FindVersionInResource(std::span<const unsigned char> resource)
{
    if (resource.size() < kBlockHeaderSize)
        return {};
    // The block ends where its own length says, within the resource.
    const std::size_t length = Word(resource, 0);
    if (length < kBlockHeaderSize || length > resource.size())
        return {};
    const std::span<const unsigned char> block = resource.first(length);
    const std::size_t valueLength = Word(block, 2);
    std::size_t at = kBlockHeaderSize;
    for (const char16_t wanted : kBlockKey) {
        if (at + 2 > block.size() || Word(block, at) != wanted)
            return {};
        at += 2;
    }
    // The value starts at the next 32-bit boundary of the block.
    at = (at + 3) / 4 * 4;
    if (valueLength != kFixedInfoSize || at + kFixedInfoSize > block.size())
        return {};
    if (DoubleWord(block, at) != kFixedInfoSignature)
        return {};
    // Signature, structure version, then the file version's halves.
    const std::uint32_t high = DoubleWord(block, at + 8);
    const std::uint32_t low = DoubleWord(block, at + 12);
    return VersionPart(high >> 16) + '.' + VersionPart(high) + '.' + VersionPart(low >> 16) + '.'
        + VersionPart(low);
}

}  // namespace kostickovna
