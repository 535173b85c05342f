// The hive's tuning file: the shipped file is complete, and a bad one names what is wrong
// while the built-in values stand in.
#include "hivescene/hive_tuning.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

using game::HiveTuning;

// Parses the shipped JSON, whole or deliberately damaged, and compares values and reported
// problems with HiveTuning::Defaults(). Each damaged case reads the text afresh, so one edit never
// reaches the next. A file that cannot be opened gives an empty string here and shows up only in
// the later checks.
std::string ShippedText() {
    std::ifstream in(std::string(COMBWRIGHT_ASSETS_DIR) + "/tuning/hive.json");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(HiveTuningTest, TheShippedFileIsCompleteAndAgreesWithTheBuiltInValues) {
    std::vector<std::string> problems;
    const HiveTuning t = HiveTuning::Parse(ShippedText(), problems);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    const HiveTuning d = HiveTuning::Defaults();
    for (const auto& [kind, bee] : d.Bees) {
        const game::BeeTuning& shipped = t.Bee(kind);
        EXPECT_EQ(shipped.moveSpeed, bee.moveSpeed) << kind;
        EXPECT_EQ(shipped.WaitTime, bee.WaitTime) << kind;
        EXPECT_EQ(shipped.FullNessMax, bee.FullNessMax) << kind;
        EXPECT_EQ(shipped.HoneyMax, bee.HoneyMax) << kind;
    }
    EXPECT_EQ(t.Items, d.Items);
    EXPECT_EQ(t.Buildings, d.Buildings);
    EXPECT_EQ(t.EggGestationTimeMax, d.EggGestationTimeMax);
    EXPECT_EQ(t.ScaffoldBuildTimeMax, d.ScaffoldBuildTimeMax);
    // Only the sign is checked here; the next test compares mergeTime with its built-in value.
    EXPECT_GT(t.mergeTime, 0.0f);
}

TEST(HiveTuningTest, BadValuesAreNamedAndKeepTheirBuiltInValue) {
    struct Case {
        std::string from, to, problem;
    };
    // Each edit must cause exactly one problem. The HiveNectar fragment includes its comma so the
    // rest stays valid JSON.
    const Case cases[] = {
        {R"("WaitTime": 1.5, "FullNess": 0, "FullNessPerEat": 1)",
         R"("WaitTime": "slow", "FullNess": 0, "FullNessPerEat": 1)",
         "bees.QueenBee.WaitTime: must be a number of 0 or more"},
        {R"("mergeTime": 0.6)", R"("mergeTime": 0)", "merge.mergeTime: must be a number above 0"},
        {R"("HiveNectar": 8,)", "", "items.HiveNectar: missing"},
        {R"("FullNessMax": 3)", R"("FullNessMax": 2.5)",
         "bees.QueenBee.FullNessMax: must be a whole number from 0 to 1000000"},
        {R"("egg": {"GestationTimeMax": 10})", R"("egg": 10)", "egg: must be an object"},
    };
    const HiveTuning d = HiveTuning::Defaults();
    for (const Case& c : cases) {
        std::string text = ShippedText();
        // The first match is the one edited, so the FullNessMax fragment must occur first under
        // QueenBee.
        const size_t at = text.find(c.from);
        // Without this stop, replace would throw out_of_range at npos.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        std::vector<std::string> problems;
        const HiveTuning t = HiveTuning::Parse(text, problems);
        ASSERT_EQ(problems.size(), 1u) << c.problem;
        EXPECT_EQ(problems[0], c.problem);
        EXPECT_EQ(t.Bee("QueenBee").WaitTime, d.Bee("QueenBee").WaitTime);
        EXPECT_EQ(t.mergeTime, d.mergeTime);
        EXPECT_EQ(t.ItemTime("HiveNectar"), d.ItemTime("HiveNectar"));
        EXPECT_EQ(t.EggGestationTimeMax, d.EggGestationTimeMax);
    }
}

TEST(HiveTuningTest, UnreadableTextIsOneProblemAndAllBuiltInValues) {
    // The last text is valid JSON, but its top level is an array.
    for (const char* text : {"", "{ \"bees\": ", "[1, 2]"}) {
        std::vector<std::string> problems;
        const HiveTuning t = HiveTuning::Parse(text, problems);
        ASSERT_EQ(problems.size(), 1u) << text;
        // Searching back from position 0 can match only at the start, so this is a prefix check.
        EXPECT_EQ(problems[0].rfind("not readable", 0), 0u) << problems[0];
        EXPECT_EQ(t.Items, HiveTuning::Defaults().Items);
    }
}

}  // namespace
