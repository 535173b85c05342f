// The asset loader: files are read under the root only, and a path that would leave it is
// refused before anything is opened.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/assets.h"
#include "engine/engine.h"

namespace fs = std::filesystem;

namespace {

// Builds a real folder tree with one file under the root and one beside it. The outer file exists,
// so a refusal cannot be mistaken for a file that is merely missing.
class AssetLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = fs::path(::testing::TempDir()) / "assets-XXXXXX";
        // mkdtemp replaces the X's in the buffer it is given, so it needs writable memory, and
        // top_ may only be taken from pattern afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        top_ = pattern;
        fs::create_directories(top_ / "assets" / "text");
        // The CR LF ending would show any translation of line ends on the way in.
        Write(top_ / "assets" / "text" / "facts.txt", "Bees dance.\r\n");
        // Beside the root, where a climbing path would reach.
        Write(top_ / "secret.txt", "not an asset");
        assets_.SetRoot((top_ / "assets").string());
    }
    void TearDown() override {
        // With an error_code, remove_all reports a failed clean-up instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(top_, ec);
    }
    static void Write(const fs::path& path, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before a test reads it.
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path top_;
    engine::AssetLoader assets_;
};

TEST_F(AssetLoaderTest, ReadsUnderTheRootAndRefusesPathsThatLeaveIt) {
    struct Case {
        std::string path;
        std::optional<std::string> text;
        std::string error;
    };
    // A leading "./" is accepted. "text/../text/facts.txt" is refused although it would end inside
    // the root, so the rule looks at the steps of the path and not at where they lead. An absolute
    // path is refused even when the file exists.
    const Case cases[] = {
        {"text/facts.txt", "Bees dance.\r\n", ""},
        {"./text/facts.txt", "Bees dance.\r\n", ""},
        {"../secret.txt", std::nullopt, "refused"},
        {"text/../../secret.txt", std::nullopt, "refused"},
        {"text/../text/facts.txt", std::nullopt, "refused"},
        {(top_ / "secret.txt").string(), std::nullopt, "refused"},
        {"/etc/hostname", std::nullopt, "refused"},
        {"", std::nullopt, "refused"},
        {"text/missing.txt", std::nullopt, "cannot be opened"},
    };
    for (const Case& c : cases) {
        std::string error;
        // A refused or missing file gives an empty optional, which is distinct from a file with
        // empty text.
        EXPECT_EQ(assets_.ReadText(c.path, &error), c.text) << c.path;
        if (c.text) {
            EXPECT_TRUE(error.empty()) << c.path << ": " << error;
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.path << ": " << error;
            EXPECT_NE(error.find(c.path), std::string::npos) << "the message names the path";
        }
    }
}

TEST_F(AssetLoaderTest, WithoutARootNothingIsRead) {
    // An engine's own loader starts without one: only the application knows the folder.
    engine::NullPlatform platform;
    engine::Engine engine{platform};
    std::string error;
    // The same relative path succeeds below, so the missing root alone is what stops this read.
    EXPECT_EQ(engine.Assets().ReadText("text/facts.txt", &error), std::nullopt);
    EXPECT_NE(error.find("no asset folder"), std::string::npos) << error;

    engine.Assets().SetRoot(assets_.Root());
    // The error pointer may be left out when the caller does not need the reason.
    EXPECT_EQ(engine.Assets().ReadText("text/facts.txt"), "Bees dance.\r\n");
    EXPECT_EQ(engine.Assets().PathOf("text/facts.txt"),
              (top_ / "assets" / "text" / "facts.txt").string());
}

}  // namespace
