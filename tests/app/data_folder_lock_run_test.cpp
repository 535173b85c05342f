// The game in this process on one data folder: started while the folder is locked it ends with 3
// and leaves the folder as it was; a run that has ended leaves the folder free for the next.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "app/app.h"
#include "engine/data_folder_lock.h"
#include "tests/support/test_dir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every entry below `dir` with its size and a digest of its bytes (directories: "/"), short
// enough to read when two differ.
std::map<std::string, std::string> Contents(const fs::path& dir) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string bytes = entry.is_directory() ? "" : ReadFile(entry.path());
        contents[fs::relative(entry.path(), dir).string()] =
            entry.is_directory() ? "/"
                                 : std::to_string(bytes.size()) + " bytes, " +
                                       std::to_string(std::hash<std::string>{}(bytes));
    }
    return contents;
}

class DataFolderRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testing_support::FreshTestDir("folder-run");
        fs::create_directories(dir_ / "data");
        // The main menu, then a store of the save game: a game let in changes the folder.
        std::ofstream(dir_ / "play.script")
            << "waitscene Main 5\nwait 2.5\nbutton Cheats\nbutton \"+200 Honey\"\nstep 5\nquit\n";
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        options_.headless = true;
        options_.script = (dir_ / "play.script").string();
        options_.dataDir = Data();
        options_.seed = 2;
        options_.clock = engine::ParseIsoDateTime("2026-12-22T10:00:00Z");
        options_.noTips = true;
        options_.debug = true;
    }
    [[nodiscard]] std::string Data() const { return (dir_ / "data").string(); }

    fs::path dir_;
    app::Options options_;
};

TEST_F(DataFolderRunTest, ALockedFolderIsRefusedUntouchedAndAnEndedRunFreesIt) {
    ASSERT_EQ(app::Run(options_), 0);
    const std::string savedFirst = ReadFile(dir_ / "data" / "CombwrightSaveData.txt");
    ASSERT_NE(savedFirst, "");
    {
        // Another game on the folder, as far as the lock can tell.
        const engine::DataFolderLock other(Data(), app::kDataFolderLockFile);
        ASSERT_TRUE(other.Held()) << other.Reason();
        const auto held = Contents(dir_ / "data");
        EXPECT_EQ(app::Run(options_), app::kExitDataFolderInUse);
        EXPECT_EQ(Contents(dir_ / "data"), held);
    }
    // Two more runs, one after the other, each storing its honey.
    EXPECT_EQ(app::Run(options_), 0);
    EXPECT_EQ(app::Run(options_), 0);
    EXPECT_NE(ReadFile(dir_ / "data" / "CombwrightSaveData.txt"), savedFirst);
}

}  // namespace
