// ParseVersionRecord and FormatFileVersion on images built in memory: the
// records that must be found, and damaged images that must yield nothing.
// Every parse gets its own exactly-sized copy of the bytes, so that under
// AddressSanitizer a read past the end is caught rather than landing in the
// rest of a larger buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "ElfImageBuilder.h"
#include "VersionRecord.h"

namespace {

using kostickovna::FixedFileInfo;
using kostickovna::FormatFileVersion;
using kostickovna::ParseVersionRecord;
namespace images = kostickovna::elf_images;

// All ones is the largest value a 64-bit offset or size field can hold; Spoiler::WordMax picks
// this or the 32-bit maximum.
constexpr std::uint64_t kMax64 = std::numeric_limits<std::uint64_t>::max();

// length is a prefix length, from 0 to bytes.size(); the copy owns exactly that many bytes.
std::optional<FixedFileInfo> ParseCopy(const std::vector<unsigned char> &bytes, std::size_t length)
{
    const std::vector<unsigned char> copy(bytes.begin(),
                                          bytes.begin() + static_cast<std::ptrdiff_t>(length));
    return ParseVersionRecord(copy);
}

std::optional<FixedFileInfo> ParseCopy(const std::vector<unsigned char> &bytes)
{
    return ParseCopy(bytes, bytes.size());
}

// ---------------------------------------------------------------------------
// Formatting.

struct FormatCase {
    // fileMS carries the first two parts and fileLS the last two, high half first in each, as the
    // expected strings show.
    std::uint32_t fileMS;
    std::uint32_t fileLS;
    const char *expected;
};

TEST(FormatFileVersionTest, PrintsEachHalfWordAsUnsignedDecimalInOrder)
{
    // The last three rows need each half read as an unsigned 16-bit number: 0xFFFF must give 65535
    // and 0x8000 must give 32768, not a negative value.
    const FormatCase cases[] = {
        {0x07E80004u, 0x00010000u, "2024.4.1.0"},
        {0x00010002u, 0x00030004u, "1.2.3.4"},
        {0x00000000u, 0x00000000u, "0.0.0.0"},
        {0xFFFFFFFFu, 0xFFFFFFFFu, "65535.65535.65535.65535"},
        {0xFFFF0000u, 0x0000FFFFu, "65535.0.0.65535"},
        {0x80000000u, 0x00008000u, "32768.0.0.32768"},
    };
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(c.expected);
        FixedFileInfo info;
        info.dwFileVersionMS = c.fileMS;
        info.dwFileVersionLS = c.fileLS;
        EXPECT_EQ(FormatFileVersion(info), c.expected);
    }
}

TEST(FormatFileVersionTest, IgnoresTheProductVersionAndOtherFields)
{
    FixedFileInfo info =
        images::MakeFixedFileInfo(0x00010002u, 0x00030004u, 0x00090008u, 0x00070006u);
    info.dwFileFlags = 0xFFFFFFFFu;
    info.dwFileDateMS = 0x12345678u;
    EXPECT_EQ(FormatFileVersion(info), "1.2.3.4");
}

// ---------------------------------------------------------------------------
// Images that hold a record.

struct ValidCase {
    const char *name;
    // Options for BuildElfImage. Their record is also what the parse must return in full.
    images::ElfImageOptions options;
    std::function<void(images::ElfImage &)> damage;  // may be empty
    const char *expected;
};

// Starts from the default options, so each table row states only what it changes.
images::ElfImageOptions With(std::function<void(images::ElfImageOptions &)> change)
{
    images::ElfImageOptions options;
    change(options);
    return options;
}

std::vector<unsigned char> NearMisses()
{
    const std::vector<unsigned char> goodDescriptor = [] {
        images::ElfImageOptions options;
        options.record = images::MakeFixedFileInfo(0x00090009u, 0x00090009u, 0, 0);
        const images::ElfImage image = images::BuildElfImage(options);
        return std::vector<unsigned char>(
            image.bytes.begin() + static_cast<std::ptrdiff_t>(image.versionNoteAt + 24),
            image.bytes.end());
    }();
    std::vector<unsigned char> badSignature = goodDescriptor;
    // Byte 0 is the low byte of the little-endian signature, so flipping its low bit turns
    // 0xFEEF04BD into 0xFEEF04BC.
    badSignature[0] ^= 1;
    std::vector<unsigned char> notes;
    const auto add = [&notes](const std::vector<unsigned char> &note) {
        notes.insert(notes.end(), note.begin(), note.end());
    };
    // Each later note differs from the version note in one thing: an empty note, type 2, an owner
    // one letter short, a descriptor 4 bytes short (48) or 4 bytes long (56), or a wrong
    // signature.
    add(images::MakeNote("GNU", 3, std::vector<unsigned char>(20, 0xAB)));  // a build id
    // An empty owner still has namesz 1 for its zero, padded to 4, so this note is 16 bytes.
    add(images::MakeNote("", 0, {}));
    add(images::MakeNote("Kostickovna", 2, goodDescriptor));
    add(images::MakeNote("Kostickovn", 1, goodDescriptor));
    add(images::MakeNote(
        "Kostickovna", 1,
        std::vector<unsigned char>(goodDescriptor.begin(), goodDescriptor.end() - 4)));
    std::vector<unsigned char> longDescriptor = goodDescriptor;
    longDescriptor.insert(longDescriptor.end(), 4, 0);
    add(images::MakeNote("Kostickovna", 1, longDescriptor));
    add(images::MakeNote("Kostickovna", 1, badSignature));
    return notes;
}

std::vector<ValidCase> ValidCases()
{
    return {
        {"Seed64", {}, {}, "2024.4.1.0"},
        {"Seed32", With([](auto &o) { o.is64 = false; }), {}, "2024.4.1.0"},
        {"AllPartsZero",
         With([](auto &o) { o.record = images::MakeFixedFileInfo(0, 0, 0, 0); }),
         {},
         "0.0.0.0"},
        {"AllPartsMax",
         With([](auto &o) {
             o.record =
                 images::MakeFixedFileInfo(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
         }),
         {},
         "65535.65535.65535.65535"},
        {"ProductVersionDiffers",
         With([](auto &o) {
             o.record =
                 images::MakeFixedFileInfo(0x00010002u, 0x00030004u, 0x00050006u, 0x00070008u);
         }),
         {},
         "1.2.3.4"},
        {"StrucVersionIsNotChecked",
         With([](auto &o) { o.record.dwStrucVersion = 0x00020000u; }),
         {},
         "2024.4.1.0"},
        {"SectionsOnly64", With([](auto &o) { o.withSegments = false; }), {}, "2024.4.1.0"},
        {"SectionsOnly32",
         With([](auto &o) {
             o.withSegments = false;
             o.is64 = false;
         }),
         {},
         "2024.4.1.0"},
        {"SegmentsOnly64", With([](auto &o) { o.withSections = false; }), {}, "2024.4.1.0"},
        {"SegmentsOnly32",
         With([](auto &o) {
             o.withSections = false;
             o.is64 = false;
         }),
         {},
         "2024.4.1.0"},
        {"AfterOtherNotesAndNearMisses",
         With([](auto &o) { o.notesBefore = NearMisses(); }),
         {},
         "2024.4.1.0"},
        {"SegmentsWhenTheSectionTableIsGarbage",
         {},
         [](images::ElfImage &image) { images::StoreU64(image.bytes, 40, kMax64); },
         "2024.4.1.0"},
        {"SegmentsWhenTheNoteSectionIsNotANote",
         {},
         [](images::ElfImage &image) {
             // Sets the SHT_NOTE entry's sh_type to 1 (SHT_PROGBITS), which leaves the program
             // header as the only route to the record.
             images::StoreU32(image.bytes, image.noteSectionHeaderAt + 4, 1);
         },
         "2024.4.1.0"},
    };
}

// GoogleTest finds this overload by argument-dependent lookup and prints only the case name
// instead of dumping the parameter's bytes.
void PrintTo(const ValidCase &c, std::ostream *out)
{
    *out << c.name;
}

class ValidImageTest : public ::testing::TestWithParam<ValidCase> {
protected:
    // Builds a fresh image on each call, then applies the row's damage, which can use the offsets
    // the builder recorded.
    std::vector<unsigned char> Bytes() const
    {
        images::ElfImage image = images::BuildElfImage(GetParam().options);
        if (GetParam().damage) {
            GetParam().damage(image);
        }
        return image.bytes;
    }
};

TEST_P(ValidImageTest, GivesTheWholeRecordAndItsFileVersion)
{
    const auto info = ParseCopy(Bytes());
    ASSERT_TRUE(info.has_value());
    // Compares every field, not only the version, so a field read from the wrong offset shows up
    // even when the version string matches.
    EXPECT_EQ(*info, GetParam().options.record);
    EXPECT_EQ(FormatFileVersion(*info), GetParam().expected);
}

// The builder puts the version note last, so every cut loses part of it.
TEST_P(ValidImageTest, EveryTruncationGivesNothing)
{
    const std::vector<unsigned char> bytes = Bytes();
    // Lengths run from 0 to size - 1. With the version note last and its 52-byte descriptor
    // unpadded, even a one-byte cut drops the last byte of dwFileDateLS.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_FALSE(ParseCopy(bytes, length).has_value()) << "cut at " << length;
    }
}

// Not a statement about which damage still parses: only that none of it
// crashes, and that whatever parses is a signed record.
TEST_P(ValidImageTest, SingleByteDamageAnywhereIsSurvived)
{
    const std::vector<unsigned char> bytes = Bytes();
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // Four values per byte, including the original byte with its low bit flipped; the 324-byte
        // Seed64 image (248 + 76) takes 1296 parses.
        for (const unsigned char value : {0x00, 0xFF, 0x80, bytes[at] ^ 0x01}) {
            std::vector<unsigned char> damaged = bytes;
            damaged[at] = value;
            const auto info = ParseVersionRecord(damaged);
            if (info) {
                // A parse may still succeed with other fields changed, so only the signature is
                // checked, since every accepted record must carry it.
                EXPECT_EQ(info->dwSignature, 0xFEEF04BDu)
                    << "byte " << at << " set to " << int{value};
            }
        }
    }
}

// The callback uses each row's name as the test name, so names must be letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Images, ValidImageTest, ::testing::ValuesIn(ValidCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Damaged images. Each damage is applied to a 32-bit and a 64-bit image; the
// image carries only the table being damaged, so the other cannot rescue it.

enum class Tables { Sections, Segments, Both };

// Field positions and word stores that follow the image's class.
struct Spoiler {
    // A reference to the image under test; a Spoiler must not outlive that image.
    images::ElfImage &image;
    bool is64;

    std::size_t Size() const { return image.bytes.size(); }
    // Writes an address-sized field: 8 bytes in a 64-bit image, or 4 bytes in a 32-bit one with
    // the value cut to its low 32 bits.
    void Word(std::size_t at, std::uint64_t value)
    {
        if (is64) {
            images::StoreU64(image.bytes, at, value);
        } else {
            images::StoreU32(image.bytes, at, static_cast<std::uint32_t>(value));
        }
    }
    void Half(std::size_t at, std::uint16_t value) { images::StoreU16(image.bytes, at, value); }
    void U32(std::size_t at, std::uint32_t value) { images::StoreU32(image.bytes, at, value); }

    // The next six return where a field lies in the ELF header (e_shoff, e_shentsize, e_shnum,
    // e_phoff, e_phentsize, e_phnum), not the field's value.
    std::size_t SectionTableOffset() const { return is64 ? 40 : 32; }
    std::size_t SectionEntrySize() const { return is64 ? 58 : 46; }
    std::size_t SectionCount() const { return is64 ? 60 : 48; }
    std::size_t SegmentTableOffset() const { return is64 ? 32 : 28; }
    std::size_t SegmentEntrySize() const { return is64 ? 54 : 42; }
    std::size_t SegmentCount() const { return is64 ? 56 : 44; }
    // Full entry sizes; the EntrySizeTooSmall rows write one less than these.
    std::size_t SectionHeaderBytes() const { return is64 ? 64 : 40; }
    std::size_t ProgramHeaderBytes() const { return is64 ? 56 : 32; }
    // Positions of sh_offset and sh_size inside the SHT_NOTE entry, and of p_offset and p_filesz
    // inside the PT_NOTE entry. They mean something only when the image has that table; otherwise
    // the recorded entry offset is 0 and they point into the ELF header.
    std::size_t NoteSectionOffset() const { return image.noteSectionHeaderAt + (is64 ? 24 : 16); }
    std::size_t NoteSectionSize() const { return image.noteSectionHeaderAt + (is64 ? 32 : 20); }
    std::size_t NoteSegmentOffset() const { return image.programHeaderAt + (is64 ? 8 : 4); }
    std::size_t NoteSegmentSize() const { return image.programHeaderAt + (is64 ? 32 : 16); }
    // Position of the version note's namesz; descsz is 4 bytes past it, type 8, the owner 12 and
    // the signature 24.
    std::size_t Note() const { return image.versionNoteAt; }
    std::uint64_t WordMax() const { return is64 ? kMax64 : 0xFFFFFFFFu; }
};

struct BrokenCase {
    const char *name;
    // Which header tables the undamaged image carries.
    Tables tables;
    std::function<void(Spoiler &)> damage;
};

std::vector<BrokenCase> BrokenCases()
{
    return {
        {"Empty", Tables::Both, [](Spoiler &s) { s.image.bytes.clear(); }},
        {"OnlyTheMagic", Tables::Both, [](Spoiler &s) { s.image.bytes.resize(4); }},
        {"WrongMagic", Tables::Both, [](Spoiler &s) { s.image.bytes[1] = 'e'; }},
        {"NoMagicByte", Tables::Both, [](Spoiler &s) { s.image.bytes[0] = 0; }},
        {"ClassNone", Tables::Both, [](Spoiler &s) { s.image.bytes[4] = 0; }},
        {"ClassUnknown", Tables::Both, [](Spoiler &s) { s.image.bytes[4] = 3; }},
        {"BigEndian", Tables::Both, [](Spoiler &s) { s.image.bytes[5] = 2; }},
        {"IdentVersionZero", Tables::Both, [](Spoiler &s) { s.image.bytes[6] = 0; }},
        {"BothTablesPastTheEnd", Tables::Both,
         [](Spoiler &s) {
             // Both tables start exactly at the image's end, so neither has a byte inside the
             // image.
             s.Word(s.SectionTableOffset(), s.Size());
             s.Word(s.SegmentTableOffset(), s.Size());
         }},

        // The note itself.
        {"SignatureDiffers", Tables::Both, [](Spoiler &s) { s.U32(s.Note() + 24, 0xFEEF04BCu); }},
        {"SignatureByteSwapped", Tables::Both,
         [](Spoiler &s) { s.U32(s.Note() + 24, 0xBD04EFFEu); }},
        {"OwnerDiffers", Tables::Both, [](Spoiler &s) { s.image.bytes[s.Note() + 12] = 'k'; }},
        {"OwnerSizeWithoutTheZero", Tables::Both, [](Spoiler &s) { s.U32(s.Note(), 11); }},
        {"OwnerSizeHuge", Tables::Both, [](Spoiler &s) { s.U32(s.Note(), 0xFFFFFFFFu); }},
        {"TypeDiffers", Tables::Both, [](Spoiler &s) { s.U32(s.Note() + 8, 2); }},
        {"DescriptorShort", Tables::Both, [](Spoiler &s) { s.U32(s.Note() + 4, 48); }},
        {"DescriptorLong", Tables::Both, [](Spoiler &s) { s.U32(s.Note() + 4, 56); }},
        {"DescriptorSizeHuge", Tables::Both, [](Spoiler &s) { s.U32(s.Note() + 4, 0xFFFFFFFFu); }},
        {"DescriptorSizeWrapsWithOwnerSize", Tables::Both,
         [](Spoiler &s) {
             // Both sizes are already multiples of 4. Summed with the 12-byte header they make
             // 0x200000004, of which 32 bits keep only 4.
             s.U32(s.Note(), 0xFFFFFFFCu);
             s.U32(s.Note() + 4, 0xFFFFFFFCu);
         }},

        // The section header table and the note section.
        {"SectionTablePastTheEnd", Tables::Sections,
         [](Spoiler &s) { s.Word(s.SectionTableOffset(), s.Size()); }},
        {"SectionTableAtMaxOffset", Tables::Sections,
         [](Spoiler &s) { s.Word(s.SectionTableOffset(), s.WordMax()); }},
        {"SectionTableWrapsAround", Tables::Sections,
         [](Spoiler &s) {
             // The offset is one table entry below the wrap point: in a 64-bit image,
             // 0xFFFFFFFFFFFFFFC0 + 64 wraps to exactly 0.
             s.Word(s.SectionTableOffset(), s.WordMax() - s.SectionHeaderBytes() + 1);
         }},
        {"SectionTableLastByteMissing", Tables::Sections,
         [](Spoiler &s) {
             // The two-entry table then ends one byte past the image: a 64-bit sections-only image
             // is 64 + 128 + 76 = 268 bytes, so the offset is 141 and the table ends at 269.
             s.Word(s.SectionTableOffset(), s.Size() - 2 * s.SectionHeaderBytes() + 1);
         }},
        {"SectionCountHuge", Tables::Sections,
         [](Spoiler &s) { s.Half(s.SectionCount(), 0xFFFF); }},
        {"SectionEntrySizeHuge", Tables::Sections,
         [](Spoiler &s) { s.Half(s.SectionEntrySize(), 0xFFFF); }},
        {"SectionEntrySizeTooSmall", Tables::Sections,
         [](Spoiler &s) {
             // One byte shorter than a real section header: 63 in 64-bit, 39 in 32-bit.
             s.Half(s.SectionEntrySize(), static_cast<std::uint16_t>(s.SectionHeaderBytes() - 1));
         }},
        {"SectionEntrySizeZero", Tables::Sections,
         [](Spoiler &s) { s.Half(s.SectionEntrySize(), 0); }},
        {"NoteSectionPastTheEnd", Tables::Sections,
         [](Spoiler &s) { s.Word(s.NoteSectionOffset(), s.Size()); }},
        {"NoteSectionAtMaxOffset", Tables::Sections,
         [](Spoiler &s) { s.Word(s.NoteSectionOffset(), s.WordMax()); }},
        {"NoteSectionSizeMax", Tables::Sections,
         [](Spoiler &s) { s.Word(s.NoteSectionSize(), s.WordMax()); }},
        {"NoteSectionOneBytePastTheEnd", Tables::Sections,
         [](Spoiler &s) { s.Word(s.NoteSectionSize(), s.Size() - s.image.versionNoteAt + 1); }},
        {"NoteSectionWrapsAround", Tables::Sections,
         [](Spoiler &s) {
             // The offset is 16 below the wrap point, so adding the size of 100 wraps the end to
             // 84, a place inside the image.
             s.Word(s.NoteSectionOffset(), s.WordMax() - 15);
             s.Word(s.NoteSectionSize(), 100);
         }},
        {"NoteSectionEndsInsideTheDescriptor", Tables::Sections,
         [](Spoiler &s) { s.Word(s.NoteSectionSize(), s.Size() - s.image.versionNoteAt - 4); }},
        {"NoteSectionIsNotANote", Tables::Sections,
         [](Spoiler &s) { s.U32(s.image.noteSectionHeaderAt + 4, 1); }},

        // The program header table and the note segment.
        {"SegmentTablePastTheEnd", Tables::Segments,
         [](Spoiler &s) { s.Word(s.SegmentTableOffset(), s.Size()); }},
        {"SegmentTableAtMaxOffset", Tables::Segments,
         [](Spoiler &s) { s.Word(s.SegmentTableOffset(), s.WordMax()); }},
        {"SegmentTableWrapsAround", Tables::Segments,
         [](Spoiler &s) {
             // As with the section table, the offset plus one program header wraps to exactly 0.
             s.Word(s.SegmentTableOffset(), s.WordMax() - s.ProgramHeaderBytes() + 1);
         }},
        {"SegmentCountHuge", Tables::Segments,
         [](Spoiler &s) { s.Half(s.SegmentCount(), 0xFFFF); }},
        {"SegmentEntrySizeHuge", Tables::Segments,
         [](Spoiler &s) { s.Half(s.SegmentEntrySize(), 0xFFFF); }},
        {"SegmentEntrySizeTooSmall", Tables::Segments,
         [](Spoiler &s) {
             // One byte shorter than a real program header: 55 in 64-bit, 31 in 32-bit.
             s.Half(s.SegmentEntrySize(), static_cast<std::uint16_t>(s.ProgramHeaderBytes() - 1));
         }},
        {"NoteSegmentAtMaxOffset", Tables::Segments,
         [](Spoiler &s) { s.Word(s.NoteSegmentOffset(), s.WordMax()); }},
        {"NoteSegmentSizeMax", Tables::Segments,
         [](Spoiler &s) { s.Word(s.NoteSegmentSize(), s.WordMax()); }},
        {"NoteSegmentWrapsAround", Tables::Segments,
         [](Spoiler &s) {
             // The same wrap as for the note section: the end lands at 84.
             s.Word(s.NoteSegmentOffset(), s.WordMax() - 15);
             s.Word(s.NoteSegmentSize(), 100);
         }},
        {"NoteSegmentEndsInsideTheDescriptor", Tables::Segments,
         [](Spoiler &s) { s.Word(s.NoteSegmentSize(), s.Size() - s.image.versionNoteAt - 4); }},
        {"NoteSegmentIsNotANote", Tables::Segments,
         [](Spoiler &s) { s.U32(s.image.programHeaderAt, 1); }},
    };
}

void PrintTo(const BrokenCase &c, std::ostream *out)
{
    *out << c.name;
}

// The parameters are the class (true for 64-bit) and the damage row.
class BrokenImageTest : public ::testing::TestWithParam<std::tuple<bool, BrokenCase>> {};

TEST_P(BrokenImageTest, GivesNothing)
{
    const auto &[is64, broken] = GetParam();
    images::ElfImageOptions options;
    options.is64 = is64;
    // Tables::Both builds both tables; Sections and Segments build only the table they name.
    options.withSections = broken.tables != Tables::Segments;
    options.withSegments = broken.tables != Tables::Sections;
    images::ElfImage image = images::BuildElfImage(options);
    // Checked first, so a failure below can only come from the damage.
    ASSERT_TRUE(ParseCopy(image.bytes).has_value()) << "the undamaged image must parse";

    // Spoiler holds a reference, so the damage edits image.bytes in place before the second parse.
    Spoiler spoiler{image, is64};
    broken.damage(spoiler);
    EXPECT_FALSE(ParseCopy(image.bytes).has_value());
}

INSTANTIATE_TEST_SUITE_P(Images, BrokenImageTest,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(BrokenCases())),
                         [](const auto &info) {
                             // Each row runs once per class, and its name gets the suffix _64 or
                             // _32.
                             return std::string(std::get<1>(info.param).name)
                                 + (std::get<0>(info.param) ? "_64" : "_32");
                         });

}  // namespace
