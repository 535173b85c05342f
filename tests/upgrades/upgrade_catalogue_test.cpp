// The lab's catalogue: levels read from the run, the highest level from the price table, prices
// with the category's discount, what a purchase does, and the categories opening in a chain.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "record/game_loader.h"
#include "record/save_data.h"
#include "upgrades/upgrade_catalogue.h"
#include "upgrades/upgrade_configuration.h"
#include "upgrades/upgrade_helper.h"

using game::UpgradeInfo;

namespace {

// Gives each test a fresh default save and a small price table. An UpgradeInfo reads its level and
// prices through that shared state, so the tests can change the save directly and see the result
// through an info made earlier.
class UpgradeCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Replacing the whole save keeps levels bought in one test from reaching the next.
        game::GameLoader::GameSaveData() =
            std::make_unique<game::SaveData>(game::SaveData::Default());
        // Each entry is a class name, "Lv" and the level, then the price. The highest level listed
        // is also the highest that can be bought. An empty result means the table was accepted,
        // and the ASSERT keeps the test body from running without prices.
        ASSERT_EQ(game::ConfigurationLoader::LoadConfig(
                      "HiveSpaceUpgradeInfoLv1:10,HiveSpaceUpgradeInfoLv2:25,"
                      "WaxMergeLevelUpgradeInfoLv1:5,WaxMergeLevelUpgradeInfoLv2:40,"
                      "SwarmMaxUpgradeInfoLv1:100,RecipePointsUpgradeInfoLv1:3,"
                      "RecipePointsUpgradeInfoLv2:6,UnlockWorkerUpgradesUpgradeInfoLv1:2"),
                  "");
    }
    // The row is dereferenced straight after the check, so `className` has to be one the catalogue
    // contains.
    static UpgradeInfo Kind(const char* className) {
        const game::UpgradeKind* kind = game::FindUpgradeKind(className);
        EXPECT_NE(kind, nullptr) << className;
        return UpgradeInfo(*kind);
    }
    // Refers into the live save, so a write through it is seen by the next level or price that is
    // read.
    game::UpgradeData& Upgrades() {
        return game::GameLoader::GameSaveData()->CurrentRunData.UpgradeData;
    }
};

TEST_F(UpgradeCatalogueTest, TheCatalogueListsTwentyKindsByCategory) {
    std::vector<std::string> titles;
    for (const game::UpgradeKind& kind : game::UpgradeKinds())
        titles.emplace_back(kind.Title);
    // ASSERT, since front() and back() below need a list that is not empty.
    ASSERT_EQ(titles.size(), 20u);
    EXPECT_EQ(titles.front(), "Wax Merge Level");
    EXPECT_EQ(titles.back(), "A new Flower Seed");
    const game::UpgradableTraits hive{game::UpgradeCategory::Hive};
    const std::vector<UpgradeInfo> kinds = hive.Initialize();
    ASSERT_EQ(kinds.size(), 6u);
    EXPECT_EQ(kinds.front().Title(), "Max Merge level of House");
    EXPECT_EQ(kinds.back().Title(), "Hive Space");
    // A category may have no kinds at all, and it then gives an empty list.
    EXPECT_TRUE(game::UpgradableTraits{game::UpgradeCategory::QueenBee}.Initialize().empty());
}

TEST_F(UpgradeCatalogueTest, LevelsClimbToTheTablesHighestAndNoFurther) {
    const UpgradeInfo space = Kind("HiveSpaceUpgradeInfo");
    EXPECT_EQ(space.DisplayName(), "Hive Space lv.0");
    EXPECT_EQ(space.MaxLevel(), 2);
    // The price is that of the next level, not the current one: at level 0 it is the Lv1 entry,
    // 10, and after one purchase the Lv2 entry, 25.
    EXPECT_EQ(space.GetCost(), 10);
    space.OnClick();
    EXPECT_EQ(Upgrades().HiveUpgrades.MaximumHiveHexSize.Level, 1);
    EXPECT_EQ(space.GetCost(), 25);
    space.OnClick();
    EXPECT_EQ(space.DisplayName(), "Hive Space lv.2");
    EXPECT_FALSE(space.HasMoreUpgrades());
    EXPECT_FALSE(space.CanPurchase());
    space.OnClick();  // at the highest level a click buys nothing
    EXPECT_EQ(space.GetLevel(), 2);
    // A table shortened under a bought level: still nothing more to buy.
    Upgrades().HiveUpgrades.MaximumHiveHexSize.Level = 5;
    // Level 5 is above the table's 2, so the check has to be "at or above the highest". A test for
    // equality alone would offer more levels here.
    EXPECT_FALSE(space.HasMoreUpgrades());
    EXPECT_FALSE(space.CanPurchase());
}

TEST_F(UpgradeCatalogueTest, TheResourceAndWorkerBeeDiscountsLowerTheirOwnPricesOnly) {
    // Nothing below is handed this helper, so prices have to find it through shared state. The
    // bonuses are written straight into it, which spares the test from planting flowers.
    game::UpgradeHelper* helper = game::UpgradeHelper::Create(&Upgrades());
    helper->Bonus.ResourceUpgradeCostReductionPercent = 50;
    helper->Bonus.BeeUpgradeCostReductionPercent = 25;
    // The wax merge level starts at 1, so its next level is the second: 40 less half.
    EXPECT_EQ(Kind("WaxMergeLevelUpgradeInfo").GetCost(), 20);
    // The swarm size takes the bee discount: 100 less 25% is 75.
    EXPECT_EQ(Kind("SwarmMaxUpgradeInfo").GetCost(), 75);
    // Hive Space belongs to neither discounted category and stays at its full 10, even with both
    // discounts set.
    EXPECT_EQ(Kind("HiveSpaceUpgradeInfo").GetCost(), 10);
}

TEST_F(UpgradeCatalogueTest, EachFlowerSeedBoughtAddsASeedAndOpensTheItemsTab) {
    const UpgradeInfo seed = Kind("RecipePointsUpgradeInfo");
    // The table has a Lv1 and a Lv2 for this kind, so both clicks are real purchases.
    seed.OnClick();
    seed.OnClick();
    const game::SaveData& save = *game::GameLoader::GameSaveData();
    // Buying has an effect beyond the level: the seeds are counted on the save itself, while the
    // level sits in the run's upgrade data.
    EXPECT_EQ(save.SeedCount, 2);
    EXPECT_TRUE(save.FeatureProgress.ShowItem);
    EXPECT_EQ(save.CurrentRunData.UpgradeData.FlowerUpgrades.SeedCountUpgradeInfo.Level, 2);
}

TEST_F(UpgradeCatalogueTest, CategoriesOpenInAChain) {
    using game::UpgradeCategory;
    // The upgrades are fetched anew on every call, so the same question can be asked before and
    // after an unlock.
    const auto open = [&](UpgradeCategory c) {
        return game::UpgradableTraits{c}.Unlocked(Upgrades());
    };
    EXPECT_TRUE(open(UpgradeCategory::Resource));
    EXPECT_FALSE(open(UpgradeCategory::WorkerBee));
    // This link is opened by a real purchase, since the table prices it. The later unlocks have no
    // price here, so their levels are set by hand.
    Kind("UnlockWorkerUpgradesUpgradeInfo").OnClick();
    EXPECT_TRUE(open(UpgradeCategory::WorkerBee));
    EXPECT_FALSE(open(UpgradeCategory::Hive));
    Upgrades().WorkerBeeUpgrades.UnlockHiveUpgrades.Level = 1;
    EXPECT_TRUE(open(UpgradeCategory::Hive));
    EXPECT_FALSE(open(UpgradeCategory::BeeKeeper));
    Upgrades().WorkerBeeUpgrades.UnlockBeekeeperUpgrades.Level = 1;
    EXPECT_TRUE(open(UpgradeCategory::BeeKeeper));
    // With the whole chain open, these two categories are still closed: none of the unlocks above
    // leads to them.
    EXPECT_FALSE(open(UpgradeCategory::QueenBee));
    EXPECT_FALSE(open(UpgradeCategory::Flower));
}

TEST_F(UpgradeCatalogueTest, AKindWithoutItsOwnIconShowsThePlaceholder) {
    const UpgradeInfo space = Kind("HiveSpaceUpgradeInfo");
    engine::PictureLibrary pictures;
    EXPECT_EQ(space.GetUpgradeSprite(pictures), "UpgradeIcons/Placeholder");
    engine::Picture own;
    // The icon is looked up under "UpgradeIcons/" followed by the class name. The lookup happens
    // at each call, so the info made before the picture was added finds it.
    own.path = "UpgradeIcons/HiveSpaceUpgradeInfo";
    pictures.Add(own);
    EXPECT_EQ(space.GetUpgradeSprite(pictures), "UpgradeIcons/HiveSpaceUpgradeInfo");
}

}  // namespace

namespace {

// Gives the first row with that class name, for editing in place. Throwing on an unknown name
// makes a misspelt case fail instead of leaving the rows whole.
game::UpgradeKind& Row(std::vector<game::UpgradeKind>& kinds, std::string_view className) {
    for (game::UpgradeKind& kind : kinds)
        if (kind.ClassName == className)
            return kind;
    throw std::out_of_range(std::string(className));
}

// The catalogue's rows: the game's own are complete, and a row missing a piece is named with
// the piece, so a half-added upgrade stops the start instead of showing a card that buys nothing.
TEST(UpgradeKindRowsTest, EachMissingPieceIsNamedWithItsKind) {
    EXPECT_TRUE(game::UpgradeKindProblems(game::UpgradeKinds()).empty());
    struct Case {
        const char* what;
        // The lambdas below take `auto&`; converting them to this pointer type fixes the parameter
        // as the vector.
        void (*breakIt)(std::vector<game::UpgradeKind>&);
        std::string problem;
    };
    const Case cases[] = {
        {"title", [](auto& k) { Row(k, "NectarMergeLevelUpgradeInfo").Title = {}; },
         "upgrade kind 'NectarMergeLevelUpgradeInfo': no title"},
        {"description", [](auto& k) { Row(k, "HiveSpaceUpgradeInfo").Description = {}; },
         "upgrade kind 'HiveSpaceUpgradeInfo': no description"},
        {"trait", [](auto& k) { Row(k, "RecipePointsUpgradeInfo").Trait = nullptr; },
         "upgrade kind 'RecipePointsUpgradeInfo': no trait"},
        {"same class name",
         [](auto& k) {
             // After this two rows carry the wax merge name, and the checker must report that
             // shared name a single time.
             Row(k, "UnlockWorkerUpgradesUpgradeInfo").ClassName =
                 Row(k, "WaxMergeLevelUpgradeInfo").ClassName;
         },
         "upgrade kind 'WaxMergeLevelUpgradeInfo': named twice"},
        {"class name", [](auto& k) { Row(k, "SwarmMaxUpgradeInfo").ClassName = {}; },
         "upgrade kind without a class name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case, because the lambdas edit rows and the catalogue itself must
        // stay whole.
        std::vector<game::UpgradeKind> kinds(game::UpgradeKinds().begin(),
                                             game::UpgradeKinds().end());
        c.breakIt(kinds);
        // Comparing the full list also proves that one missing piece does not set off a second
        // complaint.
        EXPECT_EQ(game::UpgradeKindProblems(kinds), std::vector<std::string>{c.problem});
    }
}

}  // namespace
