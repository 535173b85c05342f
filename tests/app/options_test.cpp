// The command line and the splitting of script lines.
#include <gtest/gtest.h>

#include "app/options.h"
#include "app/script.h"

namespace {

// Feeds tables of input to two parsers, with no engine running: one turns command-line arguments
// into options and an outcome, the other splits a script line into words. Good input is compared
// by value, and for bad arguments a piece of the error text is looked for.
TEST(OptionsTest, ParsesEveryOptionAndRejectsBadOnes) {
    app::Options o;
    std::string error;
    ASSERT_EQ(app::ParseOptions({"--headless", "--script", "-", "--data-dir", "/tmp/x", "--seed",
                                 "42", "--clock", "2026-12-22T10:00:00Z", "--scene", "GameScene",
                                 "--font", "/f.ttf", "--renderer", "software"},
                                o, error),
              app::ParseOutcome::Run)
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.seed, 42u);
    // Formatting the parsed time again shows that the text was understood as a moment in UTC; the
    // formatter always writes out seven decimals here.
    EXPECT_EQ(engine::FormatIsoDateTime(*o.clock), "2026-12-22T10:00:00.0000000Z");
    EXPECT_EQ(o.scene, "GameScene");
    EXPECT_EQ(o.font, "/f.ttf");
    EXPECT_EQ(o.renderer, "software");

    struct Case {
        std::vector<std::string> args;
        app::ParseOutcome outcome;
        const char* error;  // part of the message
    };
    // An option takes the next argument as its value even if it begins with a dash: "--seed -1"
    // fails as a number and not as an unknown option. "--headless" is valid alone but refused
    // without a script, so combinations are checked too.
    const Case cases[] = {
        {{"--help"}, app::ParseOutcome::Help, ""},
        {{"--version"}, app::ParseOutcome::Version, ""},
        {{"--bogus"}, app::ParseOutcome::Error, "unknown option '--bogus'"},
        {{"--script"}, app::ParseOutcome::Error, "needs a value"},
        {{"--seed", "-1"}, app::ParseOutcome::Error, "whole number"},
        {{"--seed", "12ab"}, app::ParseOutcome::Error, "whole number"},
        {{"--clock", "noon"}, app::ParseOutcome::Error, "ISO 8601"},
        {{"--headless"}, app::ParseOutcome::Error, "--headless needs --script"},
        {{"--renderer", "opengl"},
         app::ParseOutcome::Error,
         "--renderer takes software or accelerated, not 'opengl'"},
        // An empty folder would be the player's real one.
        {{"--data-dir", ""}, app::ParseOutcome::Error, "--data-dir needs a folder"},
    };
    for (const Case& c : cases) {
        // Fresh options for each case, so nothing set by an earlier one can carry over.
        app::Options opts;
        std::string err;
        EXPECT_EQ(app::ParseOptions(c.args, opts, err), c.outcome) << c.args[0];
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
}

TEST(OptionsTest, SplitsScriptLines) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
        bool ok;
    };
    // Quotes keep spaces inside one word, a backslash keeps a quote as a character, and a #
    // outside quotes ends the line. The trailing carriage return stands for scripts saved with
    // Windows line ends.
    const Case cases[] = {
        {"tap 10 20", {"tap", "10", "20"}, true},
        {"  button \"Tend the hive\"  # comment", {"button", "Tend the hive"}, true},
        {"button \"say \\\"hi\\\"\"", {"button", "say \"hi\""}, true},
        {"# only a comment", {}, true},
        {"button \"\"", {"button", ""}, true},
        {"step\r", {"step"}, true},
        {"button \"open", {}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words;
        std::string error;
        EXPECT_EQ(app::SplitWords(c.line, words, error), c.ok) << c.line;
        // Words are compared only after success; what a failed split leaves in the list is not
        // specified.
        if (c.ok) {
            EXPECT_EQ(words, c.words) << c.line;
        }
    }
}

}  // namespace
