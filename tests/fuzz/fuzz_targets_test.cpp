// The fuzz targets over their committed corpus: real saves and hive records, and every input a
// fuzzer once broke the game with (kept after the fix), must keep passing.
#include "tests/fuzz/fuzz_targets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const std::filesystem::path kCorpus = std::filesystem::path(__FILE__).parent_path() / "corpus";

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzTargetsTest, EveryCorpusInputPasses) {
    for (const char* name : {"save_text", "hive_record", "cloud_copy"}) {
        const fuzzing::Target target = fuzzing::FindTarget(name);
        ASSERT_NE(target, nullptr) << name;
        int inputs = 0;
        for (const auto& entry : std::filesystem::directory_iterator(kCorpus / name)) {
            SCOPED_TRACE(entry.path().string());
            const std::string text = ReadFile(entry.path());
            EXPECT_NO_THROW(target(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
            ++inputs;
        }
        EXPECT_GT(inputs, 0) << "no corpus for " << name;
    }
}

TEST(FuzzTargetsTest, TheCorpusReachesTheGame) {
    // Seeds only help when the game takes them: real saves are read, some hive records open
    // while others are refused by the check, and some cloud copies are save games while others
    // read but are not.
    const fuzzing::Tally before = fuzzing::Counts();
    for (const char* name : {"save_text", "hive_record", "cloud_copy"}) {
        const fuzzing::Target target = fuzzing::FindTarget(name);
        for (const auto& entry : std::filesystem::directory_iterator(kCorpus / name)) {
            const std::string text = ReadFile(entry.path());
            target(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        }
    }
    const fuzzing::Tally& after = fuzzing::Counts();
    EXPECT_GE(after.taken - before.taken, 5);
    EXPECT_GE(after.refused - before.refused, 1);
    EXPECT_GE(after.unreadable - before.unreadable, 1);
}

}  // namespace
