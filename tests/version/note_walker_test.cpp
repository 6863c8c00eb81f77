// FindVersionInNotes on note areas built byte by byte, padded to 4 and to 8:
// the records that must be found, and broken areas that must give nothing.
// Every walk gets its own exactly-sized copy of the bytes, so that under
// AddressSanitizer a read past the end is caught rather than landing in the
// rest of a larger buffer.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "VersionRecord.h"
#include "note_builder.h"

namespace {

using kostickovna::FindVersionInNotes;
namespace notes = kostickovna::notes;
using notes::Note;

// Checks FindVersionInNotes against note areas assembled from Note lists by notes::Area, walked
// both by 4 and by 8. FoundTest and BrokenTest each pair every case with both paddings, and
// CaseAndPadding names each run, e.g. "Alone_4". FoundTest checks the exact file version, that
// every cut short of the readable end gives nothing, and that any single damaged byte gives either
// nothing or a well-formed version. BrokenTest first asserts that the undamaged area gives the
// version, so a failure afterwards comes from the one damage alone. The plain TEST cases cover
// first-record-wins, the step size and areas holding no record.
std::string Walk(const std::vector<unsigned char> &area, std::size_t length, std::size_t alignment)
{
    // `length` must not exceed area.size(); the test only ever passes prefixes of `area`.
    const std::vector<unsigned char> copy(area.begin(),
                                          area.begin() + static_cast<std::ptrdiff_t>(length));
    return FindVersionInNotes(copy, alignment);
}

std::string Walk(const std::vector<unsigned char> &area, std::size_t alignment)
{
    return Walk(area, area.size(), alignment);
}

// Four decimal parts, each 0..65535 without leading zeros.
bool LooksLikeFileVersion(const std::string &text)
{
    // `version` checks only the shape, and five digits still allow 99999, so each part is then
    // matched by `part` and compared numerically: "70000.0.0.0" passes the shape but fails at
    // 70000 > 65535.
    static const std::regex part("(0|[1-9][0-9]{0,4})");
    static const std::regex version("(0|[1-9][0-9]{0,4})(\\.(0|[1-9][0-9]{0,4})){3}");
    if (!std::regex_match(text, version)) {
        return false;
    }
    // The text already matched `version`, so this iterates exactly the four digit runs, and the
    // dots are skipped between matches.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), part);
         it != std::sregex_iterator(); ++it) {
        if (std::stoul(it->str()) > 0xFFFFu) {
            return false;
        }
    }
    return true;
}

// Owner, type and sizes stay at their defaults; only the file and product words change.
Note Record(std::uint32_t fileMS, std::uint32_t fileLS, std::uint32_t productMS = 0,
            std::uint32_t productLS = 0)
{
    Note note;
    note.descriptor = notes::Bytes(notes::RecordWords(fileMS, fileLS, productMS, productLS));
    return note;
}

// Notes a walker must step over, each right but for one thing; all say 9.9.9.9.
std::vector<Note> NearMisses()
{
    // Each word holds two 16-bit parts, so 0x00090009 twice reads as 9.9.9.9.
    const Note good = Record(0x00090009u, 0x00090009u);
    std::vector<Note> misses(7, good);
    // Empty owner, type 0 and an empty descriptor: the owner size is 1 for the zero alone.
    misses[0] = {"", 0, {}, {}, {}};
    misses[1].type = 2;
    misses[2].owner = "Kostickovn";
    // 48 bytes is one word short of the thirteen-word, 52-byte record; 56 is one word over.
    misses[3].descriptor.resize(48);
    misses[4].descriptor.resize(56);
    misses[5].descriptor[0] ^= 1;  // the signature
    // 11 is the length of "Kostickovna" without its terminating zero, whose default size is 12.
    misses[6].ownerSize = 11;
    return misses;
}

// ---------------------------------------------------------------------------
// Areas that hold a record, always in their last note.

struct FoundCase {
    const char *name;
    std::function<std::vector<Note>(std::size_t alignment)> notes;
    const char *expected;
};

void PrintTo(const FoundCase &c, std::ostream *out)
{
    *out << c.name;
}

std::vector<FoundCase> FoundCases()
{
    // `before` is taken by value, so each case appends to its own list.
    const auto after = [](std::vector<Note> before, Note last) {
        before.push_back(std::move(last));
        return before;
    };
    return {
        {"Alone", [](std::size_t) { return std::vector<Note>{Note{}}; }, "2024.4.1.0"},
        {"AfterGnuNotes", [after](std::size_t a) { return after(notes::GnuNotes(a), Note{}); },
         "2024.4.1.0"},
        {"AfterNearMisses", [after](std::size_t) { return after(NearMisses(), Note{}); },
         "2024.4.1.0"},
        {"AllPartsZero", [](std::size_t) { return std::vector<Note>{Record(0, 0)}; }, "0.0.0.0"},
        {"AllPartsMax",
         [](std::size_t) { return std::vector<Note>{Record(0xFFFFFFFFu, 0xFFFFFFFFu)}; },
         "65535.65535.65535.65535"},
        {"ProductVersionIgnored",
         [](std::size_t) {
             return std::vector<Note>{Record(0x00010002u, 0x00030004u, 0x00050006u, 0x00070008u)};
         },
         "1.2.3.4"},
        {"StructureVersionAndFlagsUnchecked",
         [](std::size_t) {
             std::vector<std::uint32_t> words = notes::RecordWords(0x00010002u, 0x00030004u);
             // Word 1 is the structure version and word 7 the file flags; neither may stop the
             // record from being found.
             words[1] = 0x00020000u;
             words[7] = 0xFFFFFFFFu;
             Note note;
             note.descriptor = notes::Bytes(words);
             return std::vector<Note>{note};
         },
         "1.2.3.4"},
    };
}

// A case's name and the padding, 4 or 8, as the name of its test.
template <typename Case>
std::string CaseAndPadding(const ::testing::TestParamInfo<std::tuple<Case, std::size_t>> &info)
{
    return std::string(std::get<0>(info.param).name) + "_"
        + std::to_string(std::get<1>(info.param));
}

class FoundTest : public ::testing::TestWithParam<std::tuple<FoundCase, std::size_t>> {
protected:
    std::size_t Alignment() const { return std::get<1>(GetParam()); }
    std::vector<unsigned char> Area() const
    {
        // The notes are built for the padding and then padded by the same amount, so the case's
        // lists match the area's steps.
        return notes::Area(std::get<0>(GetParam()).notes(Alignment()), Alignment());
    }
};

TEST_P(FoundTest, GivesTheFileVersion)
{
    EXPECT_EQ(Walk(Area(), Alignment()), std::get<0>(GetParam()).expected);
}

TEST_P(FoundTest, EveryTruncationGivesNothing)
{
    const std::vector<unsigned char> area = Area();
    // The padding after the last descriptor is not needed to read it.
    const std::size_t needed = area.size() - (Alignment() == 8 ? 4 : 0);
    for (std::size_t length = 0; length < needed; ++length) {
        EXPECT_EQ(Walk(area, length, Alignment()), "") << "cut at " << length;
    }
}

// Not a statement about which damage still gives a version: only that none
// of it crashes, and that whatever comes out is a version.
TEST_P(FoundTest, SingleByteDamageAnywhereIsSurvived)
{
    const std::vector<unsigned char> area = Area();
    for (std::size_t at = 0; at < area.size(); ++at) {
        // area[at] ^ 0x01 flips the lowest bit of whatever byte is already there, adding a fourth
        // value that differs from the original.
        for (const int value : {0x00, 0xFF, 0x80, area[at] ^ 0x01}) {
            std::vector<unsigned char> damaged = area;
            damaged[at] = static_cast<unsigned char>(value);
            const std::string version = FindVersionInNotes(damaged, Alignment());
            // A damaged version word can still form a valid record with other numbers, so any
            // well-formed version is accepted.
            EXPECT_TRUE(version.empty() || LooksLikeFileVersion(version))
                << "byte " << at << " set to " << value << " gave \"" << version << '"';
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Areas, FoundTest,
                         ::testing::Combine(::testing::ValuesIn(FoundCases()),
                                            ::testing::Values(4, 8)),
                         CaseAndPadding<FoundCase>);

TEST(FindVersionInNotesTest, TheFirstRecordWins)
{
    // The second record would read 5.6.0.7.
    const auto area =
        notes::Area({Record(0x00010002u, 0x00030004u), Record(0x00050006u, 0x0007)}, 4);
    EXPECT_EQ(Walk(area, 4), "1.2.3.4");
}

// A walk in steps of the wrong size loses its way in the notes before the
// record. Any alignment but 8 means 4, as ELF allows only those two.
TEST(FindVersionInNotesTest, StepsByTheAlignmentItIsGiven)
{
    auto withGnuNotes = [](std::size_t alignment) {
        std::vector<Note> all = notes::GnuNotes(alignment);
        all.push_back(Note{});
        return notes::Area(all, alignment);
    };
    const std::vector<unsigned char> by4 = withGnuNotes(4);
    const std::vector<unsigned char> by8 = withGnuNotes(8);
    struct Case {
        const std::vector<unsigned char> &area;
        const char *label;
        std::size_t alignment;
        const char *expected;
    };
    // 0, 1 and 16 are all walked as 4, so the by 4 area is still found with them, while the by 8
    // area walked with 16 fails the same way as with 4.
    const Case cases[] = {
        {by4, "by 4", 4, "2024.4.1.0"}, {by4, "by 4", 0, "2024.4.1.0"},
        {by4, "by 4", 1, "2024.4.1.0"}, {by4, "by 4", 16, "2024.4.1.0"},
        {by4, "by 4", 8, ""},           {by8, "by 8", 8, "2024.4.1.0"},
        {by8, "by 8", 4, ""},           {by8, "by 8", 16, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("area padded ") + c.label + ", walked with alignment "
                     + std::to_string(c.alignment));
        EXPECT_EQ(Walk(c.area, c.alignment), c.expected);
    }
}

// ---------------------------------------------------------------------------
// Broken areas. Each damage is done to the version note behind the GNU notes
// of a real executable, padded to 4 and to 8.

struct BrokenCase {
    const char *name;
    std::function<void(Note &)> damage;
};

void PrintTo(const BrokenCase &c, std::ostream *out)
{
    *out << c.name;
}

void SetWord(Note &note, std::size_t index, std::uint32_t value)
{
    // Writes the word in host byte order, as the build does; `index` must lie inside the
    // descriptor, 0..12 for a full record.
    std::memcpy(note.descriptor.data() + 4 * index, &value, sizeof value);
}

std::vector<BrokenCase> BrokenCases()
{
    return {
        {"OwnerDiffers", [](Note &n) { n.owner = "kostickovna"; }},
        {"OwnerLonger", [](Note &n) { n.owner = "Kostickovna2"; }},
        {"OwnerSizeWithoutTheZero", [](Note &n) { n.ownerSize = 11; }},
        {"OwnerSizePastTheEnd", [](Note &n) { n.ownerSize = 12 + 52 + 8; }},
        {"OwnerSizeHuge", [](Note &n) { n.ownerSize = 0xFFFFFFFFu; }},
        {"TypeDiffers", [](Note &n) { n.type = 2; }},
        {"TypeZero", [](Note &n) { n.type = 0; }},
        {"DescriptorShort", [](Note &n) { n.descriptor.resize(48); }},
        {"DescriptorLong", [](Note &n) { n.descriptor.resize(56); }},
        {"DescriptorEmpty", [](Note &n) { n.descriptor.clear(); }},
        {"DescriptorSizeSaysShort", [](Note &n) { n.descriptorSize = 48; }},
        {"DescriptorSizePastTheEnd", [](Note &n) { n.descriptorSize = 60; }},
        {"DescriptorSizeHuge", [](Note &n) { n.descriptorSize = 0xFFFFFFFFu; }},
        {"SizesWrapAround",
         [](Note &n) {
             // Summed in 32 bits with the 12-byte header, 0xFFFFFFFC + 0xFFFFFFFC + 12 wraps to 4,
             // so an offset that wraps would land back inside the area.
             n.ownerSize = 0xFFFFFFFCu;
             n.descriptorSize = 0xFFFFFFFCu;
         }},
        {"SignatureDiffers", [](Note &n) { SetWord(n, 0, 0xFEEF04BCu); }},
        {"SignatureByteSwapped", [](Note &n) { SetWord(n, 0, 0xBD04EFFEu); }},
        {"SignatureZero", [](Note &n) { SetWord(n, 0, 0); }},
        {"SignatureInTheWrongWord",
         [](Note &n) {
             // Swaps the signature with the structure version word 0x00010000 that normally
             // follows it.
             SetWord(n, 0, 0x00010000u);
             SetWord(n, 1, notes::kSignature);
         }},
    };
}

class BrokenTest : public ::testing::TestWithParam<std::tuple<BrokenCase, std::size_t>> {};

TEST_P(BrokenTest, GivesNothing)
{
    const auto &[broken, alignment] = GetParam();
    std::vector<Note> all = notes::GnuNotes(alignment);
    all.push_back(Note{});
    ASSERT_EQ(Walk(notes::Area(all, alignment), alignment), "2024.4.1.0")
        << "the undamaged area must give the version";

    // The area is rebuilt from the damaged Note, so header sizes still follow the owner and
    // descriptor unless a case overrides them.
    broken.damage(all.back());
    EXPECT_EQ(Walk(notes::Area(all, alignment), alignment), "");
}

INSTANTIATE_TEST_SUITE_P(Areas, BrokenTest,
                         ::testing::Combine(::testing::ValuesIn(BrokenCases()),
                                            ::testing::Values(4, 8)),
                         CaseAndPadding<BrokenCase>);

TEST(FindVersionInNotesTest, AreasWithoutTheRecordGiveNothing)
{
    // An empty area must give nothing without reading a header.
    EXPECT_EQ(Walk({}, 4), "");
    EXPECT_EQ(Walk(notes::Area(notes::GnuNotes(4), 4), 4), "");
    EXPECT_EQ(Walk(notes::Area(notes::GnuNotes(8), 8), 8), "");
    EXPECT_EQ(Walk(notes::Area(NearMisses(), 4), 4), "");
    // Zero bytes read as notes with an empty owner, type 0 and an empty descriptor, so the walk
    // steps through them and finds nothing.
    EXPECT_EQ(Walk(std::vector<unsigned char>(200, 0), 4), "");
}

}  // namespace
