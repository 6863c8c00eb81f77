// The fixed part of a Windows version resource, read byte by byte: the same
// on every host, so the table of damaged blocks runs everywhere.
#include "VersionRecord.h"

#include <cstdint>

namespace kostickovna {
namespace {

constexpr std::uint32_t kSignature = 0xFEEF04BDu;
constexpr std::size_t kFixedInfoSize = 13 * 4;  // a VS_FIXEDFILEINFO
// wLength, wValueLength, wType.
constexpr std::size_t kHeaderSize = 6;
constexpr char16_t kKey[] = u"VS_VERSION_INFO";  // stored with its zero

std::uint16_t Word(std::span<const unsigned char> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t DoubleWord(std::span<const unsigned char> bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(Word(bytes, at))
        | static_cast<std::uint32_t>(Word(bytes, at + 2)) << 16;
}

std::string Part(std::uint32_t half)
{
    return std::to_string(half & 0xFFFFu);
}

}  // namespace

std::string FindVersionInResource(std::span<const unsigned char> resource)
{
    if (resource.size() < kHeaderSize)
        return {};
    // The block ends where its own length says, within the resource.
    const std::size_t length = Word(resource, 0);
    if (length < kHeaderSize || length > resource.size())
        return {};
    const std::span<const unsigned char> block = resource.first(length);
    const std::size_t valueLength = Word(block, 2);
    std::size_t at = kHeaderSize;
    for (const char16_t wanted : kKey) {
        if (at + 2 > block.size() || Word(block, at) != wanted)
            return {};
        at += 2;
    }
    // The value starts at the next 32-bit boundary of the block.
    at = (at + 3) / 4 * 4;
    if (valueLength != kFixedInfoSize || at + kFixedInfoSize > block.size())
        return {};
    if (DoubleWord(block, at) != kSignature)
        return {};
    // Signature, structure version, then the file version's halves.
    const std::uint32_t high = DoubleWord(block, at + 8);
    const std::uint32_t low = DoubleWord(block, at + 12);
    return Part(high >> 16) + '.' + Part(high) + '.' + Part(low >> 16) + '.' + Part(low);
}

}  // namespace kostickovna
