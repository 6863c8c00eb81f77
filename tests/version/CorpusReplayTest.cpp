// Replays every file of the parser's seed corpus (corpus/ beside this file)
// through ParseVersionRecord. Inputs a fuzzer later finds interesting can be
// dropped into the folder and are replayed too; only the seeds listed here
// have a known answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "VersionRecord.h"

namespace {

const std::filesystem::path kCorpus = KOSTICKOVNA_VERSION_CORPUS_DIR;

// Seed name -> the file version it must give, or nullopt for none.
const std::map<std::string, std::optional<std::string>> kSeeds = {
    {"record64.elf", "2024.4.1.0"},
    {"record32.elf", "2024.4.1.0"},
    {"truncated.elf", std::nullopt},
    {"wrong_magic.elf", std::nullopt},
};

std::vector<unsigned char> Slurp(const std::filesystem::path &path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(CorpusReplayTest, EveryFileParsesWithoutHarmAndSeedsGiveTheirVersion)
{
    std::map<std::string, bool> seen;
    for (const auto &entry : std::filesystem::directory_iterator(kCorpus)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const auto info = kostickovna::ParseVersionRecord(Slurp(entry.path()));
        const auto seed = kSeeds.find(name);
        if (seed == kSeeds.end()) {
            continue;
        }
        seen[name] = true;
        ASSERT_EQ(info.has_value(), seed->second.has_value());
        if (info) {
            EXPECT_EQ(kostickovna::FormatFileVersion(*info), *seed->second);
        }
    }
    for (const auto &[name, expected] : kSeeds) {
        EXPECT_TRUE(seen[name]) << name << " is missing from " << kCorpus;
    }
}

}  // namespace
