// The record as the build really links it, read back from files: two small
// helper programs built alongside these tests, one with the record and one
// without, and whatever else a path can name.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ElfImageBuilder.h"
#include "VersionRecord.h"

namespace {

using kostickovna::FormatFileVersion;
using kostickovna::ParseVersionRecord;
using kostickovna::ReadProgramVersionFrom;
namespace images = kostickovna::elf_images;

const std::string kWithRecord = KOSTICKOVNA_HELPER_WITH_RECORD;
const std::string kWithoutRecord = KOSTICKOVNA_HELPER_WITHOUT_RECORD;
const std::string kExpectedFileVersion = KOSTICKOVNA_EXPECTED_FILE_VERSION;
const std::string kExpectedProductVersion = KOSTICKOVNA_EXPECTED_PRODUCT_VERSION;

std::vector<unsigned char> Slurp(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path &path, const std::vector<unsigned char> &bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A scratch folder of its own, removed with everything in it afterwards.
class ScratchFolder {
public:
    ScratchFolder()
        : path_(std::filesystem::path(::testing::TempDir())
                / ("kostickovna-version-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path &Path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct PathCase {
    std::string label;
    std::string path;
    std::string expected;
};

TEST(ReadProgramVersionFromTest, ReadsRecordedExecutablesAndNothingElse)
{
    ScratchFolder scratch;
    const std::filesystem::path folder = scratch.Path();
    const std::vector<unsigned char> helper = Slurp(kWithRecord);
    ASSERT_GT(helper.size(), 100u);

    WriteFile(folder / "copy", helper);
    WriteFile(folder / "headers-only",
              std::vector<unsigned char>(helper.begin(), helper.begin() + 100));
    WriteFile(folder / "empty", {});
    WriteFile(folder / "text", {'h', 'e', 'l', 'l', 'o', '\n'});
    WriteFile(folder / "built-image", images::BuildElfImage().bytes);
    std::filesystem::create_symlink(kWithRecord, folder / "link");
    std::filesystem::create_symlink(folder / "missing", folder / "dangling");
    // Opening a FIFO for reading would wait for a writer that never comes.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);

    std::vector<PathCase> cases = {
        {"helper with the record", kWithRecord, kExpectedFileVersion},
        {"helper without the record", kWithoutRecord, ""},
        {"copy of the helper", (folder / "copy").string(), kExpectedFileVersion},
        {"symbolic link to the helper", (folder / "link").string(), kExpectedFileVersion},
        {"image built in memory", (folder / "built-image").string(), "2024.4.1.0"},
        {"first 100 bytes of the helper", (folder / "headers-only").string(), ""},
        {"empty file", (folder / "empty").string(), ""},
        {"text file", (folder / "text").string(), ""},
        {"nonexistent file", (folder / "missing").string(), ""},
        {"dangling link", (folder / "dangling").string(), ""},
        {"directory", folder.string(), ""},
        {"FIFO", (folder / "fifo").string(), ""},
        {"device", "/dev/null", ""},
        {"empty path", "", ""},
    };
#ifdef KOSTICKOVNA_HELPER_STRIPPED
    cases.push_back(
        {"stripped copy of the helper", KOSTICKOVNA_HELPER_STRIPPED, kExpectedFileVersion});
#endif
    for (const PathCase &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ReadProgramVersionFrom(c.path), c.expected);
    }
}

TEST(ReadProgramVersionFromTest, ThisTestProgramHasNoRecord)
{
    EXPECT_EQ(kostickovna::ReadRunningProgramVersion(), "");
}

// What each helper prints about itself: its own version between brackets.
TEST(ReadRunningProgramVersionTest, HelpersReportTheirOwnVersion)
{
    std::vector<PathCase> cases = {
        {"with the record", kWithRecord, "[" + kExpectedFileVersion + "]\n"},
        {"without the record", kWithoutRecord, "[]\n"},
    };
#ifdef KOSTICKOVNA_HELPER_STRIPPED
    cases.push_back({"stripped", KOSTICKOVNA_HELPER_STRIPPED, "[" + kExpectedFileVersion + "]\n"});
#endif
    for (const PathCase &c : cases) {
        SCOPED_TRACE(c.label);
        FILE *pipe = ::popen(("'" + c.path + "'").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char chunk[256];
        while (const std::size_t got = std::fread(chunk, 1, sizeof chunk, pipe)) {
            output.append(chunk, got);
        }
        const int status = ::pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(output, c.expected);
    }
}

std::string FormatProductVersion(const kostickovna::FixedFileInfo &info)
{
    kostickovna::FixedFileInfo product;
    product.dwFileVersionMS = info.dwProductVersionMS;
    product.dwFileVersionLS = info.dwProductVersionLS;
    return FormatFileVersion(product);
}

TEST(LinkedRecordTest, CarriesTheFixedFileInfoOfTheProject)
{
    const auto info = ParseVersionRecord(Slurp(kWithRecord));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(info->dwStrucVersion, 0x00010000u);
    EXPECT_EQ(FormatFileVersion(*info), kExpectedFileVersion);
    EXPECT_EQ(FormatProductVersion(*info), kExpectedProductVersion);
    EXPECT_EQ(info->dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(info->dwFileFlags, 0u);
    EXPECT_EQ(info->dwFileOS, 0u);
    EXPECT_EQ(info->dwFileType, 1u);  // VFT_APP
    EXPECT_EQ(info->dwFileSubtype, 0u);
    EXPECT_EQ(info->dwFileDateMS, 0u);
    EXPECT_EQ(info->dwFileDateLS, 0u);
}

// Each table alone must lead to the record: the sections for ordinary
// files, the PT_NOTE segment for files whose section headers are gone.
TEST(LinkedRecordTest, IsReachableThroughEitherHeaderTable)
{
    const std::vector<unsigned char> helper = Slurp(kWithRecord);
    ASSERT_GE(helper.size(), 64u);
    ASSERT_EQ(helper[4], 2) << "expected a 64-bit executable";
    struct Hidden {
        const char *label;
        std::size_t offsetField;
        std::size_t countField;
    };
    const Hidden hidden[] = {
        {"section headers hidden", 40, 60},
        {"program headers hidden", 32, 56},
    };
    for (const Hidden &h : hidden) {
        SCOPED_TRACE(h.label);
        std::vector<unsigned char> bytes = helper;
        images::StoreU64(bytes, h.offsetField, 0);
        images::StoreU16(bytes, h.countField, 0);
        const auto info = ParseVersionRecord(bytes);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(FormatFileVersion(*info), kExpectedFileVersion);
    }
}

// Cutting a real executable short either loses the record or keeps it
// whole (the note sits near the start, reachable through the program
// headers); it never produces a different one. Every cut is tried where the
// headers and notes are (the first pages) and where the section header
// table is (the last ones); in between, a sample is enough.
TEST(LinkedRecordTest, TruncatedExecutableGivesTheRecordOrNothing)
{
    const std::vector<unsigned char> helper = Slurp(kWithRecord);
    const auto whole = ParseVersionRecord(helper);
    ASSERT_TRUE(whole.has_value());
    constexpr std::size_t kEdge = 8192;
    constexpr std::size_t kStride = 4093;
    bool sawNothing = false;
    bool sawRecord = false;
    for (std::size_t length = 0; length < helper.size();
         length += (length < kEdge || helper.size() - length <= kEdge) ? 1 : kStride) {
        const std::vector<unsigned char> cut(helper.begin(),
                                             helper.begin() + static_cast<std::ptrdiff_t>(length));
        const auto info = ParseVersionRecord(cut);
        if (info) {
            sawRecord = true;
            ASSERT_EQ(*info, *whole) << "cut at " << length;
        } else {
            sawNothing = true;
        }
    }
    EXPECT_TRUE(sawNothing);
    EXPECT_TRUE(sawRecord);
}

}  // namespace
