// The game numbers: hive limit, comb size, cell and building prices and times, upgrade prices,
// fast-forward length, and the flower bonuses they follow.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "hivescene/game_manager.h"
#include "record/game_loader.h"
#include "tests/support/fresh_run.h"
#include "ui/tips.h"
#include "upgrades/common_upgrades.h"
#include "upgrades/upgrade_catalogue.h"
#include "upgrades/upgrade_helper.h"

namespace {

using game::UpgradeHelper;

TEST(UpgradeHelperTest, LevelsGiveTheHiveLimitAndTheLargestComb) {
    game::UpgradeData upgrades = game::UpgradeData::Default();
    UpgradeHelper helper(&upgrades);
    EXPECT_EQ(helper.GetMaxHex(), 50);
    EXPECT_EQ(helper.GetMaxHives(), 1);
    upgrades.HiveUpgrades.MaximumHiveHexSize.Level = 2;
    upgrades.BeeKeeperUpgrades.ConcurrentHives.Level = 3;
    EXPECT_EQ(helper.GetMaxHex(), 150);
    EXPECT_EQ(helper.GetMaxHives(), 4);
    EXPECT_EQ(UpgradeHelper::GetStartingPopulation(), 3);
}

TEST(UpgradeHelperTest, StoredLevelsAtTheEndsOfTheRangeGiveTheNearestNumber) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    game::UpgradeData upgrades = game::UpgradeData::Default();
    UpgradeHelper helper(&upgrades);
    upgrades.HiveUpgrades.MaximumHiveHexSize.Level = kMax;
    upgrades.BeeKeeperUpgrades.ConcurrentHives.Level = kMax;
    EXPECT_EQ(helper.GetMaxHex(), kMax);
    EXPECT_EQ(helper.GetMaxHives(), kMax);
    upgrades.HiveUpgrades.MaximumHiveHexSize.Level = kMin;
    EXPECT_EQ(helper.GetMaxHex(), kMin + 50);
    UpgradeHelper::Create(&upgrades)->Bonus.FastForwardTimeBonusMinutes = kMax;
    EXPECT_FLOAT_EQ(UpgradeHelper::GetFastForwardTime(60),
                    60.0f + 60.0f * static_cast<float>(kMax));
    testing_support::ResetRun();
}

TEST(UpgradeHelperTest, BonusesLowerPricesAndTimesInSinglePrecisionTruncated) {
    game::UpgradeData upgrades = game::UpgradeData::Default();
    UpgradeHelper helper(&upgrades);
    EXPECT_EQ(helper.GetBuildCost(12, game::BuildBonus::House),
              12);  // no flowers: every factor is 1
    helper.Bonus.HouseBuildCostReductionPercent = 10;
    EXPECT_EQ(helper.GetBuildCost(11, game::BuildBonus::House), 9);
    EXPECT_EQ(helper.GetBuildCost(10, game::BuildBonus::House), 9);
    helper.Bonus.HouseBuildCostReductionPercent = 20;  // two flowers of the kind
    EXPECT_EQ(helper.GetBuildCost(10, game::BuildBonus::House), 8);
    helper.Bonus.BankBuildCostReductionPercent = 50;
    EXPECT_EQ(helper.GetBuildCost(15, game::BuildBonus::Bank), 7);
    EXPECT_EQ(helper.GetBuildCost(15, game::BuildBonus::None), 15);  // bakeries have no reduction
    helper.Bonus.HouseBuildTimeReductionPercent = 10;
    EXPECT_FLOAT_EQ(helper.GetBuildTime(30, game::BuildBonus::House), 27.0f);
    EXPECT_FLOAT_EQ(helper.GetBuildTime(30, game::BuildBonus::None), 30.0f);
    helper.Bonus.HexBuildTimeReductionPercent = 25;
    EXPECT_FLOAT_EQ(helper.GetHexBuildTime(8), 6.0f);
}

TEST(UpgradeHelperTest, HousePricesGrowSevenPercentPerHouse) {
    game::UpgradeData upgrades = game::UpgradeData::Default();
    UpgradeHelper helper(&upgrades);
    // The construction price of the n-th house: the reduction of the truncated 1.07^n x 10.
    std::vector<int> prices;
    for (int n = 0; n < 6; ++n)
        prices.push_back(
            helper.GetBuildCost(static_cast<float>(static_cast<int>(std::pow(1.07, n) * 10.0)),
                                game::BuildBonus::House));
    EXPECT_EQ(prices, (std::vector<int>{10, 10, 11, 12, 13, 14}));
}

TEST(UpgradeHelperTest, UpgradePricesFollowTheirGroupsReduction) {
    game::UpgradeData upgrades = game::UpgradeData::Default();
    UpgradeHelper helper(&upgrades);
    helper.Bonus.ResourceUpgradeCostReductionPercent = 10;
    helper.Bonus.BeeUpgradeCostReductionPercent = 30;
    const game::UpgradeInfo resource(*game::FindUpgradeKind("WaxMergeLevelUpgradeInfo"));
    const game::UpgradeInfo bee(*game::FindUpgradeKind("SwarmMaxUpgradeInfo"));
    const game::UpgradeInfo other(*game::FindUpgradeKind("HiveSpaceUpgradeInfo"));
    EXPECT_EQ(helper.UpgradeCostFor(&resource, 55), 49);
    EXPECT_EQ(helper.UpgradeCostFor(&bee, 55), 38);
    EXPECT_EQ(helper.UpgradeCostFor(&other, 55), 55);
    EXPECT_EQ(helper.UpgradeCostFor(nullptr, 55), 55);
}

TEST(UpgradeHelperTest, FastForwardGainsTheBonusMinutes) {
    game::UpgradeData upgrades = game::UpgradeData::Default();
    UpgradeHelper::Create(&upgrades)->Bonus.FastForwardTimeBonusMinutes = 1;
    EXPECT_FLOAT_EQ(UpgradeHelper::GetFastForwardTime(60), 120.0f);
    UpgradeHelper::Reset();
    EXPECT_FLOAT_EQ(UpgradeHelper::GetFastForwardTime(60), 60.0f);
}

TEST(UpgradeHelperTest, IdleHiveActivityAddsAQuarterOfTheRoundsAwayPerLevel) {
    EXPECT_EQ(UpgradeHelper::IdleRounds(100), 100) << "without a helper";
    game::UpgradeData upgrades = game::UpgradeData::Default();
    UpgradeHelper::Create(&upgrades);
    constexpr int64_t kMost = int64_t{1} << 62;
    struct Case {
        int level;
        int64_t rounds, expected;
    };
    const Case cases[] = {
        {0, 100, 100},  {1, 100, 125},     {2, 100, 150},       {5, 100, 225},
        {1, 3, 3},      {3, 7, 12},        {1, 0, 0},           {2, -5, -5},
        {-4, 100, 100}, {5, kMost, kMost}, {1 << 30, 10, 2510}, {1000, kMost / 2, kMost},
    };
    for (const Case& c : cases) {
        upgrades.FlowerUpgrades.IdleActionPerTime.Level = c.level;
        EXPECT_EQ(UpgradeHelper::IdleRounds(c.rounds), c.expected)
            << "level " << c.level << ", " << c.rounds << " rounds";
    }
    UpgradeHelper::Reset();
}

TEST(UpgradeHelperTest, CellPricesGrowTenPercentPerCellBuilt) {
    testing_support::ResetRun();
    game::TipHelper::DEBUG_SHOWTIPS() = false;
    engine::NullPlatform platform;
    engine::Engine engine(platform);
    engine.Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
    engine.RegisterScene("GameScene", game::BuildGameScene);
    engine.LoadScene("GameScene");
    engine.RunFrames(2);
    ASSERT_NE(UpgradeHelper::Instance(), nullptr);
    ASSERT_NE(game::Game::Manager->ActiveHive(), nullptr);
    // Past some 220 cells the price no longer fits: it stays at the largest.
    const std::pair<int, int> cases[] = {
        {0, 5},
        {1, 5},
        {2, 6},
        {3, 6},
        {4, 7},
        {5, 8},
        {10, 12},
        {20, 33},
        {250, std::numeric_limits<int>::max()},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}};
    for (auto [built, price] : cases) {
        EXPECT_EQ(UpgradeHelper::Instance()->GetBuildHexCost(built), price) << built;
    }
    UpgradeHelper::Instance()->Bonus.HexBuildCostReductionPercent = 10;
    EXPECT_EQ(UpgradeHelper::Instance()->GetBuildHexCost(10), 11);
    testing_support::ResetRun();
}

struct TestFlower : game::CollectibleItemDefinition {
    std::string_view KindName() const override { return "TestFlower"; }
    void ApplyBonus(game::UpgradeEffect& bonus) const override {
        bonus.HouseBuildCostReductionPercent += 10;
    }
};

TEST(UpgradeHelperTest, OwnedFlowersAddTheirBonusesAndAnUnknownKindStopsTheRestore) {
    auto& kinds = game::UpgradeUtil::PossibleItems();
    const auto saved = kinds;
    kinds.clear();
    game::UpgradeUtil::RegisterItemKind("TestFlower",
                                        [] { return std::make_shared<TestFlower>(); });

    testing_support::ResetRun();
    game::GameLoader::GameSaveData() = std::make_unique<game::SaveData>(game::SaveData::Default());
    auto& items = game::GameLoader::GameSaveData()->Items;
    items.push_back({"TestFlower", "id-1", "12/17/2026 16:01:04 +00:00"});
    items.push_back({"TestFlower", "id-2", "12/17/2026 16:01:04 +00:00"});
    items.push_back({"Gone", "id-3", ""});
    items.push_back({"TestFlower", "id-4", ""});

    engine::NullPlatform platform;
    engine::Engine engine(platform);
    engine.RegisterScene("S", [](engine::Scene&) {});
    engine.LoadScene("S");
    engine.Frame();
    auto* common = engine.ActiveScene()->Create<game::CommonUpgrades>();
    common->RestoreItems();
    ASSERT_EQ(common->ActiveItems.size(), 2u);
    EXPECT_EQ(common->ActiveItems[1].ID, "id-2");
    UpgradeHelper* helper =
        UpgradeHelper::Create(&game::GameLoader::GameSaveData()->CurrentRunData.UpgradeData);
    helper->RecalculateBonuses();
    EXPECT_EQ(helper->Bonus.HouseBuildCostReductionPercent, 20);
    helper->RecalculateBonuses();  // sums anew, never on top of the last sum
    EXPECT_EQ(helper->Bonus.HouseBuildCostReductionPercent, 20);

    testing_support::ResetRun();
    kinds = saved;
}

}  // namespace
