// The note as the build really links it. Small helper programs built beside
// these tests, one with the note and one without, run as processes of their
// own and print the version they read from themselves.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "VersionRecord.h"
#include "note_builder.h"

namespace {

namespace notes = kostickovna::notes;
using kostickovna::testing::BesideTestProgram;

// The helpers and the note, which the build puts beside these tests.
const std::string kWithRecord = BesideTestProgram("kostickovna_version_helper_with_record");
const std::string kWithoutRecord = BesideTestProgram("kostickovna_version_helper_without_record");
const std::string kStripped = BesideTestProgram("kostickovna_version_helper_with_record.stripped");
const std::string kRecordModule = BesideTestProgram("libkostickovna_version_record_module.so");
const std::string kExpectedFileVersion = KOSTICKOVNA_EXPECTED_FILE_VERSION;
const std::string kExpectedProductVersion = KOSTICKOVNA_EXPECTED_PRODUCT_VERSION;

struct RunCase {
    std::string label;
    std::string command;
    std::string expected;
};

std::string Quoted(const std::string &path)
{
    return "'" + path + "'";
}

TEST(ReadRunningProgramVersionTest, HelpersReportTheirOwnVersion)
{
    const std::string shown = "[" + kExpectedFileVersion + "]\n";
    const RunCase cases[] = {
        {"with the note", Quoted(kWithRecord), shown},
        {"without the note", Quoted(kWithoutRecord), "[]\n"},
        {"stripped with --strip-all", Quoted(kStripped), shown},
        {"without the note, a library with one loaded",
         Quoted(kWithoutRecord) + " " + Quoted(kRecordModule), "[]\n"},
        {"with the note, a library with one loaded",
         Quoted(kWithRecord) + " " + Quoted(kRecordModule), shown},
    };
    for (const RunCase &c : cases) {
        SCOPED_TRACE(c.label);
        FILE *pipe = ::popen(c.command.c_str(), "r");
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

TEST(ReadRunningProgramVersionTest, ThisTestProgramHasNoNote)
{
    EXPECT_EQ(kostickovna::ReadRunningProgramVersion(), "");
}

// "a.b.c.d" as the two words the note keeps it in.
std::vector<std::uint32_t> Words(const std::string &version)
{
    unsigned parts[4] = {};
    EXPECT_EQ(
        std::sscanf(version.c_str(), "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]), 4)
        << version;
    return {parts[0] << 16 | parts[1], parts[2] << 16 | parts[3]};
}

// The section as linked, taken out of the helper with objcopy: byte for byte
// the note of the project's numbers, and the walker reads it back.
TEST(LinkedNoteTest, HoldsTheProjectsFixedFileInfo)
{
    std::ifstream stream(BesideTestProgram("linked_version_note.bin"), std::ios::binary);
    const std::vector<unsigned char> linked{std::istreambuf_iterator<char>(stream),
                                            std::istreambuf_iterator<char>()};
    const std::vector<std::uint32_t> file = Words(kExpectedFileVersion);
    const std::vector<std::uint32_t> product = Words(kExpectedProductVersion);
    notes::Note expected;
    expected.descriptor =
        notes::Bytes(notes::RecordWords(file[0], file[1], product[0], product[1]));
    EXPECT_EQ(linked, notes::Area({expected}, 4));
    EXPECT_EQ(kostickovna::FindVersionInNotes(linked, 4), kExpectedFileVersion);
}

}  // namespace
