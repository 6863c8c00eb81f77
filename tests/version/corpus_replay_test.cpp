// Replays every file of the walker's seed corpus (corpus/ beside this file)
// through FindVersionInNotes, padded to 4 and to 8 as the fuzzer walks them.
// Inputs a fuzzer later finds interesting can be dropped into the folder and
// are replayed too; only the seeds listed here have a known answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "TestFiles.h"
#include "VersionRecord.h"

namespace {

// The seed corpus in the source tree.
std::filesystem::path Corpus()
{
    return kostickovna::testing::SourcePath("tests/version/corpus");
}

// Seed name -> the version it gives walked by 4 and by 8.
const std::map<std::string, std::pair<std::string, std::string>> kSeeds = {
    {"record4.note", {"2024.4.1.0", ""}},
    {"record8.note", {"", "2024.4.1.0"}},
    {"truncated.note", {"", ""}},
    {"wrong_signature.note", {"", ""}},
};

std::vector<unsigned char> Slurp(const std::filesystem::path &path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(CorpusReplayTest, EveryFileIsWalkedWithoutHarmAndSeedsGiveTheirVersion)
{
    std::map<std::string, bool> seen;
    for (const auto &entry : std::filesystem::directory_iterator(Corpus())) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const std::vector<unsigned char> bytes = Slurp(entry.path());
        const std::pair<std::string, std::string> found = {
            kostickovna::FindVersionInNotes(bytes, 4), kostickovna::FindVersionInNotes(bytes, 8)};
        const auto seed = kSeeds.find(name);
        if (seed != kSeeds.end()) {
            seen[name] = true;
            EXPECT_EQ(found, seed->second) << "(walked by 4, walked by 8)";
        }
    }
    for (const auto &[name, expected] : kSeeds) {
        EXPECT_TRUE(seen[name]) << name << " is missing from " << Corpus();
    }
}

}  // namespace
