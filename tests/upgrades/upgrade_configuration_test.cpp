// The lab's price table: reading the text, prices of the next level, level counts, the default
// table, and a broken table that is told and keeps what came before the fault.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets.h"
#include "upgrades/upgrade_catalogue.h"
#include "upgrades/upgrade_configuration.h"

using game::ConfigurationLoader;
using game::UpgradeConfiguration;

namespace {

using Entries = std::vector<std::pair<std::string, int32_t>>;

// Both checks matter here: the entries show what was read, and the empty Problem shows that the
// oddity was accepted, not reported. In the white-space case the commas leave four pieces, three
// of them blank. The blank ones are skipped, and "ALv1 : -3" loses the spaces around its key and
// its number, so a negative price is read too.
TEST(UpgradeConfigurationTest, ReadsTheTableAsWritten) {
    struct Case {
        const char* name;
        std::string text;
        Entries entries;
    };
    // The byte-order mark stands in a string literal of its own because a hex escape takes every
    // hex digit that follows it. Joined to the text, the A of ALv1 would become part of the last
    // escape.
    const std::vector<Case> cases = {
        {"two lines", "ALv1:5, ALv2:10,\nALv3:20,", {{"ALv1", 5}, {"ALv2", 10}, {"ALv3", 20}}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "ALv1:5",
         {{"ALv1", 5}}},
        {"empty pieces and white space", " ,ALv1 : -3 ,\t, \r\n", {{"ALv1", -3}}},
        {"white space inside a key", "A B Lv1:2", {{"A B Lv1", 2}}},
        {"only two parts of a piece", "ALv1:7:9", {{"ALv1", 7}}},
        {"a plus sign", "ALv1:+4", {{"ALv1", 4}}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        const ConfigurationLoader::Read read = ConfigurationLoader::Parse(c.text);
        EXPECT_EQ(read.Entries, c.entries) << c.name;
        EXPECT_EQ(read.Problem, "") << c.name;
    }
}

// Reading stops at the first fault, so CLv1 in the last case is dropped although it is well
// formed, and ALv1 keeps its first price of 5. Positions count from 1 and point at the first
// character of the piece that is not white space. In "ALv1:5,\nALv2:ten," the comma is character
// 7, the line break 8 and the piece starts at 9.
TEST(UpgradeConfigurationTest, ABrokenPieceIsToldAndThePiecesBeforeItAreKept) {
    struct Case {
        const char* name;
        std::string text;
        Entries kept;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"no colon",
         "ALv1:5,ALv2 10,ALv3:20",
         {{"ALv1", 5}},
         "piece 2 (at character 8) \"ALv2 10\" has no ':'"},
        {"not a number",
         "ALv1:5,\nALv2:ten,",
         {{"ALv1", 5}},
         "piece 2 (at character 9) \"ALv2:ten\": the price is not a whole number"},
        {"beyond 32 bits",
         "ALv1:3000000000",
         {},
         "piece 1 (at character 1) \"ALv1:3000000000\": the price is not a whole number"},
        {"a key twice",
         "ALv1:5,BLv1:2, ALv1:9,CLv1:1",
         {{"ALv1", 5}, {"BLv1", 2}},
         "piece 3 (at character 16) \"ALv1:9\": ALv1 is named twice"},
    };
    for (const Case& c : cases) {
        const ConfigurationLoader::Read read = ConfigurationLoader::Parse(c.text);
        EXPECT_EQ(read.Entries, c.kept) << c.name;
        EXPECT_EQ(read.Problem, c.problem) << c.name;
        // Loaded, the table holds the same entries and the problem is handed back.
        EXPECT_EQ(ConfigurationLoader::LoadConfig(c.text), c.problem) << c.name;
        // A faulty load still replaces the earlier table: the third case expects no entries right
        // after a case that left one.
        EXPECT_EQ(UpgradeConfiguration::UpgradeCostDictionary().size(), c.kept.size()) << c.name;
    }
}

TEST(UpgradeConfigurationTest, PricesAreOfTheNextLevelAndLevelsNeedNotFollowEachOther) {
    // The last three entries are near misses for kind A. Ignoring case would raise its highest
    // level to 9, and a loose match on the start of the key would let ABLv4 count as a level 4.
    ASSERT_EQ(ConfigurationLoader::LoadConfig("ALv1:5, ALv2:10,\nALv3:20,\nBLv1:7,BLv5:70,"
                                              "aLv9:1,ABLv4:3,ALv2x:8"),
              "");
    // The level passed in is the one already reached, so 0 asks for the price under ALv1 and 2 for
    // the one under ALv3.
    EXPECT_EQ(UpgradeConfiguration::CostForUpgrade("A", 0), 5);
    EXPECT_EQ(UpgradeConfiguration::CostForUpgrade("A", 2), 20);
    EXPECT_EQ(UpgradeConfiguration::CostForUpgrade("A", 3), 1);  // no fourth level
    // Case counts, and another kind that starts alike is not this one.
    EXPECT_EQ(UpgradeConfiguration::MaxLevelForUpgrade("A"), 3);
    // The result is the highest level number, not the number of entries: B has only levels 1 and
    // 5.
    EXPECT_EQ(UpgradeConfiguration::MaxLevelForUpgrade("B"), 5);
    // BLv3 is absent, so the fallback price of 1 is given even though B has a higher level.
    EXPECT_EQ(UpgradeConfiguration::CostForUpgrade("B", 2), 1);
    EXPECT_EQ(UpgradeConfiguration::CostForUpgrade("B", 4), 70);
    EXPECT_EQ(UpgradeConfiguration::MaxLevelForUpgrade("C"), 0);
    // Loading again replaces the table.
    ASSERT_EQ(ConfigurationLoader::LoadConfig("CLv1:2"), "");
    EXPECT_EQ(UpgradeConfiguration::MaxLevelForUpgrade("A"), 0);
    EXPECT_EQ(UpgradeConfiguration::MaxLevelForUpgrade("C"), 1);
}

TEST(UpgradeConfigurationTest, TheDefaultTableGivesEveryKindOneLevelAtOneHoney) {
    const std::string text = ConfigurationLoader::GenerateDefaultConfig();
    EXPECT_TRUE(text.starts_with("BeeKeeperUpgradeInfoLv1:1,\nConcurrentHivesUpgradeInfoLv1:1,\n"));
    EXPECT_TRUE(text.ends_with("\nUnlockBeekeeperUpgradesUpgradeInfoLv1:1,"));
    ASSERT_EQ(ConfigurationLoader::LoadConfig(text), "");
    // Together with the loop below, the count shows that the table holds nothing beyond one entry
    // for each kind.
    EXPECT_EQ(UpgradeConfiguration::UpgradeCostDictionary().size(), 26u);
    for (const std::string_view kind : game::UpgradeInfoKinds()) {
        EXPECT_EQ(UpgradeConfiguration::MaxLevelForUpgrade(kind), 1) << kind;
        // A missing level is also priced 1, so this check alone could not tell an entry from a
        // gap. The level count above it does that.
        EXPECT_EQ(UpgradeConfiguration::CostForUpgrade(kind, 0), 1) << kind;
    }
}

// The copies are removed only from the front, so the "Lv" after the x stays. An empty prefix
// returns the text unchanged, a case that needs its own rule because it matches at every position
// without shortening anything.
TEST(UpgradeConfigurationTest, TrimStartRemovesEveryLeadingCopy) {
    EXPECT_EQ(game::TrimStart("LvLvLv3", "Lv"), "3");
    EXPECT_EQ(game::TrimStart("xLv3", "Lv"), "xLv3");
    EXPECT_EQ(game::TrimStart("Lv3", ""), "Lv3");
}

}  // namespace

namespace {

TEST(UpgradeConfigurationTest, TheShippedTableReadsCleanlyAndPricesEveryKind) {
    engine::AssetLoader assets;
    assets.SetRoot(COMBWRIGHT_ASSETS_DIR);
    const std::optional<std::string> text = assets.ReadText("upgradeconfig.txt");
    // The text is dereferenced on the next line, so a missing file has to end the test here.
    ASSERT_TRUE(text.has_value());
    ASSERT_EQ(ConfigurationLoader::LoadConfig(*text), "");
    // Every kind of the catalogue has its levels, each dearer than the one before.
    for (const game::UpgradeKind& kind : game::UpgradeKinds()) {
        const int levels = UpgradeConfiguration::MaxLevelForUpgrade(kind.ClassName);
        EXPECT_GE(levels, 1) << kind.ClassName;
        // Level 0 has no predecessor, so a kind with one level makes no comparison. A gap in the
        // numbering would be priced 1 and fail against an earlier price of 1 or more.
        for (int level = 1; level < levels; ++level)
            EXPECT_GT(UpgradeConfiguration::CostForUpgrade(kind.ClassName, level),
                      UpgradeConfiguration::CostForUpgrade(kind.ClassName, level - 1))
                << kind.ClassName << " level " << level + 1;
    }
}

}  // namespace
