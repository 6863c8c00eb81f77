// FindVersionInResource on version resources built byte by byte, as the
// resource compiler lays them out: the blocks that must be read, and damaged
// ones that must give nothing. Every read gets its own exactly-sized copy, so
// that under AddressSanitizer a read past the end is caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "VersionRecord.h"

namespace resource_walker {
namespace {

using Bytes = std::vector<unsigned char>;

void PutWord(Bytes &bytes, std::size_t value)
{
    bytes.push_back(static_cast<unsigned char>(value & 0xFFu));
    bytes.push_back(static_cast<unsigned char>(value >> 8 & 0xFFu));
}

void PutDoubleWord(Bytes &bytes, std::uint32_t value)
{
    PutWord(bytes, value & 0xFFFFu);
    PutWord(bytes, value >> 16);
}

void PadTo4(Bytes &bytes)
{
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

// A VS_VERSIONINFO block, right unless a field is changed: its key with the
// zero, the fixed part (signature, structure version 1.0, file and product
// versions, flags mask, no flags, VOS_NT_WINDOWS32, VFT_APP), then what
// follows it in a real resource (here a StringFileInfo of no tables).
struct Block {
    std::u16string key = u"VS_VERSION_INFO";
    bool keyZero = true;
    std::vector<std::uint32_t> fixed = {
        0xFEEF04BDu, 0x00010000u, 0x07E80004u, 0x00010000u, 0, 0, 0x3Fu,
        0,           0x00040004u, 1,           0,           0, 0};
    int valueLength = -1;  // -1: the fixed part's true size
    int length = -1;  // -1: the block's true size
    bool children = true;

    Bytes Make() const
    {
        Bytes bytes;
        PutWord(bytes, 0);  // the length, set below
        PutWord(bytes, valueLength < 0 ? fixed.size() * 4 : static_cast<std::size_t>(valueLength));
        PutWord(bytes, 0);  // binary
        for (const char16_t c : key)
            PutWord(bytes, c);
        if (keyZero)
            PutWord(bytes, 0);
        PadTo4(bytes);
        for (const std::uint32_t word : fixed)
            PutDoubleWord(bytes, word);
        if (children) {
            PadTo4(bytes);
            Bytes child;
            PutWord(child, 0);
            PutWord(child, 0);
            PutWord(child, 1);  // text
            for (const char16_t c : std::u16string(u"StringFileInfo"))
                PutWord(child, c);
            PutWord(child, 0);
            PadTo4(child);
            child[0] = static_cast<unsigned char>(child.size());
            bytes.insert(bytes.end(), child.begin(), child.end());
        }
        const std::size_t total = length < 0 ? bytes.size() : static_cast<std::size_t>(length);
        bytes[0] = static_cast<unsigned char>(total & 0xFFu);
        bytes[1] = static_cast<unsigned char>(total >> 8 & 0xFFu);
        return bytes;
    }
};

std::string Read(const Bytes &bytes, std::size_t length)
{
    const Bytes copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    return kostickovna::FindVersionInResource(copy);
}

std::string Read(const Bytes &bytes)
{
    return Read(bytes, bytes.size());
}

Block WithVersion(std::uint32_t fileMS, std::uint32_t fileLS, std::uint32_t productMS = 0,
                  std::uint32_t productLS = 0)
{
    Block block;
    block.fixed[2] = fileMS;
    block.fixed[3] = fileLS;
    block.fixed[4] = productMS;
    block.fixed[5] = productLS;
    return block;
}

struct FoundCase {
    const char *name;
    Block block;
    const char *expected;
    std::size_t trailing = 0;  // bytes after the block, as a resource may carry
};

void PrintTo(const FoundCase &c, std::ostream *out)
{
    *out << c.name;
}

Block WithoutChildren()
{
    Block block;
    block.children = false;
    return block;
}

Block StructureVersionAndFlagsUnchecked()
{
    Block block = WithVersion(0x00010002u, 0x00030004u);
    block.fixed[1] = 0x00020000u;
    block.fixed[7] = 0xFFFFFFFFu;
    return block;
}

const FoundCase kFound[] = {
    {"AsTheGameCarriesIt", Block{}, "2024.4.1.0"},
    {"FixedPartAlone", WithoutChildren(), "2024.4.1.0"},
    {"PaddedBeyondTheBlock", Block{}, "2024.4.1.0", 16},
    {"AllPartsZero", WithVersion(0, 0), "0.0.0.0"},
    {"AllPartsMax", WithVersion(0xFFFFFFFFu, 0xFFFFFFFFu), "65535.65535.65535.65535"},
    {"ProductVersionIgnored", WithVersion(0x00010002u, 0x00030004u, 0x00050006u, 0x00070008u),
     "1.2.3.4"},
    {"StructureVersionAndFlagsUnchecked", StructureVersionAndFlagsUnchecked(), "1.2.3.4"},
};

class ResourceFoundTest : public ::testing::TestWithParam<FoundCase> {
protected:
    Bytes Resource() const
    {
        Bytes bytes = GetParam().block.Make();
        bytes.resize(bytes.size() + GetParam().trailing, 0xCC);
        return bytes;
    }
};

TEST_P(ResourceFoundTest, GivesTheFileVersion)
{
    EXPECT_EQ(Read(Resource()), GetParam().expected);
}

TEST_P(ResourceFoundTest, EveryTruncationOfTheBlockGivesNothing)
{
    const Bytes resource = Resource();
    const std::size_t block = GetParam().block.Make().size();
    for (std::size_t length = 0; length < block; ++length)
        EXPECT_EQ(Read(resource, length), "") << "cut at " << length;
}

// Not a statement about which damage still gives a version: only that none
// of it reads outside the bytes, and that whatever comes out has four parts.
TEST_P(ResourceFoundTest, SingleByteDamageAnywhereIsSurvived)
{
    const Bytes resource = Resource();
    for (std::size_t at = 0; at < resource.size(); ++at) {
        for (const int value : {0x00, 0xFF, 0x80, resource[at] ^ 0x01}) {
            Bytes damaged = resource;
            damaged[at] = static_cast<unsigned char>(value);
            const std::string version = Read(damaged);
            EXPECT_TRUE(version.empty() || std::count(version.begin(), version.end(), '.') == 3)
                << "byte " << at << " set to " << value << " gave \"" << version << '"';
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Resources, ResourceFoundTest, ::testing::ValuesIn(kFound),
                         [](const auto &info) { return std::string(info.param.name); });

struct BrokenCase {
    const char *name;
    Bytes resource;
};

void PrintTo(const BrokenCase &c, std::ostream *out)
{
    *out << c.name;
}

std::vector<BrokenCase> BrokenCases()
{
    const auto changed = [](auto change) {
        Block block;
        change(block);
        return block.Make();
    };
    const Bytes good = Block{}.Make();
    Bytes longerThanGiven = good;
    longerThanGiven[0] = static_cast<unsigned char>(good.size() + 4);
    return {
        {"Empty", {}},
        {"HeaderOnly", Bytes(good.begin(), good.begin() + 6)},
        {"LengthZero", changed([](Block &b) { b.length = 0; })},
        {"LengthShorterThanTheHeader", changed([](Block &b) { b.length = 4; })},
        {"LengthEndsInTheFixedPart", changed([](Block &b) { b.length = 40 + 48; })},
        {"LengthBeyondTheResource", longerThanGiven},
        {"OtherKey", changed([](Block &b) { b.key = u"VS_VERSION_INFP"; })},
        {"KeyWithoutItsZero", changed([](Block &b) { b.keyZero = false; })},
        {"KeyLonger", changed([](Block &b) { b.key = u"VS_VERSION_INFO2"; })},
        {"KeyInEightBitCharacters",
         [good] {
             // A 16-bit resource: the key in bytes right after the lengths.
             Bytes bytes = {0, 0, 52, 0};
             for (const char c : std::string("VS_VERSION_INFO"))
                 bytes.push_back(static_cast<unsigned char>(c));
             bytes.push_back(0);
             bytes.insert(bytes.end(), good.begin() + 40, good.begin() + 40 + 52);
             bytes[0] = static_cast<unsigned char>(bytes.size());
             return bytes;
         }()},
        {"NoFixedPart", changed([](Block &b) {
             b.fixed.clear();
             b.valueLength = 0;
         })},
        {"FixedPartShort", changed([](Block &b) { b.fixed.resize(12); })},
        {"FixedPartLong", changed([](Block &b) { b.fixed.push_back(0); })},
        {"ValueLengthSaysLessThanThePart", changed([](Block &b) { b.valueLength = 48; })},
        {"OtherSignature", changed([](Block &b) { b.fixed[0] = 0xFEEF04BCu; })},
        {"SignatureSwapped", changed([](Block &b) { b.fixed[0] = 0xBD04EFFEu; })},
    };
}

class ResourceBrokenTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(ResourceBrokenTest, GivesNothing)
{
    EXPECT_EQ(Read(GetParam().resource), "");
}

INSTANTIATE_TEST_SUITE_P(Resources, ResourceBrokenTest, ::testing::ValuesIn(BrokenCases()),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace resource_walker
