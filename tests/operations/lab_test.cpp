// The lab's operations: opening the lab for a honey and buying a level of research, each done or
// refused with its reason, and only a done one changes the run and marks it for the save.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "operations/lab.h"
#include "record/game_loader.h"
#include "upgrades/upgrade_catalogue.h"
#include "upgrades/upgrade_configuration.h"
#include "upgrades/upgrade_helper.h"

using namespace game;

namespace {

// A loaded save game, nothing marked changed, and a small price table.
SaveData& FreshSave() {
    // The order matters. The new save must exist before UpgradeHelper gets an address inside it,
    // and WriteIfChanged runs last, after all the setup, because the refused cases expect
    // Changed() to be false and would otherwise see a mark left by an earlier case.
    GameLoader::SetStore(nullptr);
    GameLoader::GameSaveData() = std::make_unique<SaveData>(SaveData::Default());
    // Assigning the new save destroyed the one before it, so the helper must be given the new
    // UpgradeData for every case; an address from the earlier save would dangle.
    UpgradeHelper::Create(&GameLoader::GameSaveData()->CurrentRunData.UpgradeData);
    // The number after Lv is the level being bought: the wax kind costs 5 from level 0 to 1 and 8
    // from 1 to 2, and the recipe kind has a single level for 3. The purchase cases below rest on
    // these prices.
    EXPECT_EQ(ConfigurationLoader::LoadConfig(
                  "WaxMergeLevelUpgradeInfoLv1:5,WaxMergeLevelUpgradeInfoLv2:8,"
                  "RecipePointsUpgradeInfoLv1:3"),
              "");
    GameLoader::WriteIfChanged();
    return *GameLoader::GameSaveData();
}

UpgradeInfo Kind(std::string_view className) {
    const UpgradeKind* kind = FindUpgradeKind(className);
    EXPECT_NE(kind, nullptr) << className;
    return UpgradeInfo(*kind);
}

TEST(LabOperationsTest, UnlockLabTakesOneHoneyOnceAndIsRefusedOtherwise) {
    struct Case {
        const char* name;
        bool started;
        int32_t honey;
        LabUnlock::Why why;
        int32_t honeyAfter;
    };
    // Opening costs one honey, so 7 leaves 6. A lab already open is refused with all 7 honey kept.
    const Case cases[] = {
        {"one honey opens it", false, 1, LabUnlock::Why::Done, 0},
        {"more honey keeps the rest", false, 7, LabUnlock::Why::Done, 6},
        {"no honey", false, 0, LabUnlock::Why::NoHoney, 0},
        {"open already", true, 7, LabUnlock::Why::AlreadyOpen, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData& save = FreshSave();
        save.CurrentRunData.UpgradeData.LabStarted = c.started;
        save.CurrentRunData.CurrentHoney = c.honey;
        const LabUnlock result = UnlockLab(save);
        EXPECT_EQ(result.Result, c.why);
        const bool done = c.why == LabUnlock::Why::Done;
        EXPECT_EQ(result.Done(), done);
        EXPECT_EQ(result.HoneySpent, done ? kLabUnlockHoney : 0);
        EXPECT_EQ(save.CurrentRunData.CurrentHoney, c.honeyAfter);
        // True after a refusal too when the lab was open before; only the case without honey ends
        // with it closed.
        EXPECT_EQ(save.CurrentRunData.UpgradeData.LabStarted, c.started || done);
        EXPECT_EQ(GameLoader::Changed(), done);
    }
}

TEST(LabOperationsTest, BuyUpgradeTakesThePriceRaisesTheLevelOrSaysWhyNot) {
    struct Case {
        const char* name;
        const char* kind;
        int level;
        int32_t honey;
        UpgradePurchase::Why why;
        int32_t spent;
        int levelAfter;
        int seedsGiven;
    };
    // With level 1 and 20 honey the second price applies: 8 is taken, 12 stay and the level
    // becomes 2, while 7 honey is refused. A stored level of 9 has no next price, so it counts as
    // bought out and stays 9 rather than being pulled back to 2.
    const Case cases[] = {
        {"first level", "WaxMergeLevelUpgradeInfo", 0, 5, UpgradePurchase::Why::Done, 5, 1, 0},
        {"next level at its own price", "WaxMergeLevelUpgradeInfo", 1, 20,
         UpgradePurchase::Why::Done, 8, 2, 0},
        {"a level that brings a seed", "RecipePointsUpgradeInfo", 0, 3, UpgradePurchase::Why::Done,
         3, 1, 1},
        {"a honey short", "WaxMergeLevelUpgradeInfo", 1, 7, UpgradePurchase::Why::NoHoney, 0, 1, 0},
        {"every level bought", "WaxMergeLevelUpgradeInfo", 2, 100, UpgradePurchase::Why::BoughtOut,
         0, 2, 0},
        {"a stored level past the table", "WaxMergeLevelUpgradeInfo", 9, 100,
         UpgradePurchase::Why::BoughtOut, 0, 9, 0},
        {"a kind without prices", "NectarMergeLevelUpgradeInfo", 0, 100,
         UpgradePurchase::Why::BoughtOut, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData& save = FreshSave();
        save.CurrentRunData.UpgradeData.LabStarted = true;
        save.CurrentRunData.CurrentHoney = c.honey;
        const UpgradeInfo kind = Kind(c.kind);
        // Sets the level through the kind itself, the same place GetLevel() reads it from after
        // the purchase.
        kind.SaveDataProperty()->Level = c.level;
        // Read before the purchase, so the check is on the seeds gained and does not depend on how
        // many a default save holds.
        const int32_t seeds = save.SeedCount;

        const UpgradePurchase result = BuyUpgrade(save, kind);
        EXPECT_EQ(result.Result, c.why);
        EXPECT_EQ(result.Done(), c.why == UpgradePurchase::Why::Done);
        EXPECT_EQ(result.HoneySpent, c.spent);
        // A refusal still reports the level held, not zero.
        EXPECT_EQ(result.Level, c.levelAfter);
        EXPECT_EQ(kind.GetLevel(), c.levelAfter);
        EXPECT_EQ(save.CurrentRunData.CurrentHoney, c.honey - c.spent);
        EXPECT_EQ(save.SeedCount, seeds + c.seedsGiven);
        EXPECT_EQ(GameLoader::Changed(), result.Done());
    }
}

}  // namespace
