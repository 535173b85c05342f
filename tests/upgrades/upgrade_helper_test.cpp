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

// The comb limit is 50 cells plus 50 per level, so level 2 gives 150. The hive limit is one more
// than its level, so level 3 gives 4.
TEST(UpgradeHelperTest, LevelsGiveTheHiveLimitAndTheLargestComb) {
    game::UpgradeData upgrades = game::UpgradeData::Default();
    // The helper keeps the pointer and reads the levels at each call, which is why the changes
    // below take effect without making a new helper.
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
    // The result is kMin + 50 and not kMin, which fits a product of level and 50 that is held at
    // the lowest int before the base of 50 is added.
    EXPECT_EQ(helper.GetMaxHex(), kMin + 50);
    UpgradeHelper::Create(&upgrades)->Bonus.FastForwardTimeBonusMinutes = kMax;
    // The bonus is multiplied as a float, since 60 times the largest int would not fit an int.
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
    // 11 x 0.9 is 9.9, and the fraction is cut off, not rounded, which leaves 9.
    EXPECT_EQ(helper.GetBuildCost(11, game::BuildBonus::House), 9);
    // This case depends on single precision. The float nearest 0.9 lies slightly below it, and the
    // product rounds back to exactly 9 as a float. Carried out in double with that same factor it
    // would stay just under 9 and be cut to 8.
    EXPECT_EQ(helper.GetBuildCost(10, game::BuildBonus::House), 9);
    helper.Bonus.HouseBuildCostReductionPercent = 20;  // two flowers of the kind
    EXPECT_EQ(helper.GetBuildCost(10, game::BuildBonus::House), 8);
    helper.Bonus.BankBuildCostReductionPercent = 50;
    // 15 x 0.5 is 7.5, cut to 7. The bank has a reduction of its own, so the 20 percent set for
    // houses plays no part.
    EXPECT_EQ(helper.GetBuildCost(15, game::BuildBonus::Bank), 7);
    EXPECT_EQ(helper.GetBuildCost(15, game::BuildBonus::None), 15);  // bakeries have no reduction
    helper.Bonus.HouseBuildTimeReductionPercent = 10;
    // Times stay floats and are not cut to whole numbers. Their reduction is a separate field from
    // the one for prices.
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
    // The growth is cut to a whole number before the reduction is applied: 10 x 1.07 is 10.7 and
    // gives 10, and 10 x 1.07^2 is 11.449 and gives 11. No bonus is set, so the factor is 1 and
    // the growth alone shows.
    for (int n = 0; n < 6; ++n)
        prices.push_back(
            helper.GetBuildCost(static_cast<float>(static_cast<int>(std::pow(1.07, n) * 10.0)),
                                game::BuildBonus::House));
    EXPECT_EQ(prices, (std::vector<int>{10, 10, 11, 12, 13, 14}));
}

TEST(UpgradeHelperTest, UpgradePricesFollowTheirGroupsReduction) {
    game::UpgradeData upgrades = game::UpgradeData::Default();
    UpgradeHelper helper(&upgrades);
    // The two percentages differ, so a price that used the wrong group's reduction would be seen.
    helper.Bonus.ResourceUpgradeCostReductionPercent = 10;
    helper.Bonus.BeeUpgradeCostReductionPercent = 30;
    const game::UpgradeInfo resource(*game::FindUpgradeKind("WaxMergeLevelUpgradeInfo"));
    const game::UpgradeInfo bee(*game::FindUpgradeKind("SwarmMaxUpgradeInfo"));
    const game::UpgradeInfo other(*game::FindUpgradeKind("HiveSpaceUpgradeInfo"));
    // 55 x 0.9 is 49.5 and is cut to 49. In the same way 55 x 0.7 is 38.5 and gives 38. A kind in
    // neither group, or no upgrade at all, pays the full price.
    EXPECT_EQ(helper.UpgradeCostFor(&resource, 55), 49);
    EXPECT_EQ(helper.UpgradeCostFor(&bee, 55), 38);
    EXPECT_EQ(helper.UpgradeCostFor(&other, 55), 55);
    EXPECT_EQ(helper.UpgradeCostFor(nullptr, 55), 55);
}

TEST(UpgradeHelperTest, FastForwardGainsTheBonusMinutes) {
    game::UpgradeData upgrades = game::UpgradeData::Default();
    UpgradeHelper::Create(&upgrades)->Bonus.FastForwardTimeBonusMinutes = 1;
    // The argument is in seconds and the bonus in minutes, so one bonus minute adds 60.
    EXPECT_FLOAT_EQ(UpgradeHelper::GetFastForwardTime(60), 120.0f);
    UpgradeHelper::Reset();
    // With no helper there is no bonus to read, and the time comes back unchanged.
    EXPECT_FLOAT_EQ(UpgradeHelper::GetFastForwardTime(60), 60.0f);
}

TEST(UpgradeHelperTest, IdleHiveActivityAddsAQuarterOfTheRoundsAwayPerLevel) {
    // This has to come before Create, because it checks that the rounds are returned unchanged
    // while no helper exists.
    EXPECT_EQ(UpgradeHelper::IdleRounds(100), 100) << "without a helper";
    game::UpgradeData upgrades = game::UpgradeData::Default();
    UpgradeHelper::Create(&upgrades);
    // The largest result. Half of it at level 1000 would grow 251-fold, beyond what 64 bits hold,
    // so the limit has to act before the multiplication can overflow.
    constexpr int64_t kMost = int64_t{1} << 62;
    struct Case {
        int level;
        int64_t rounds, expected;
    };
    // The gain is rounds x level / 4 with the fraction cut off: 7 rounds at level 3 gain 5.25,
    // giving 12. Levels below 0 count as 0, and rounds of 0 or less come back as they are. Levels
    // stop counting at 1000, so 10 rounds at level 1 << 30 gain 2500 and give 2510.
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
    // The shared helper still points at the local upgrades, so it is dropped before they go out of
    // scope.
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
    // The prices are asked of the helper that the game scene set up, with an active hive present.
    // Both are checked first so that a failed set-up ends the test instead of crashing it.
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
    // The price is 5 x 1.1^n cut to a whole number: 2 cells give 6.05 and so 6, and 10 cells give
    // 12.97 and so 12.
    for (auto [built, price] : cases) {
        EXPECT_EQ(UpgradeHelper::Instance()->GetBuildHexCost(built), price) << built;
    }
    UpgradeHelper::Instance()->Bonus.HexBuildCostReductionPercent = 10;
    // Here the cut comes after the reduction: 12.97 x 0.9 is 11.67 and gives 11. Reducing the
    // already cut 12 would give 10.8 and so 10.
    EXPECT_EQ(UpgradeHelper::Instance()->GetBuildHexCost(10), 11);
    testing_support::ResetRun();
}

// A scene with the run's CommonUpgrades and a helper over a fresh save game holding `items`.
struct OwnedFlowers {
    // The engine is built from the platform, so the platform is declared first. Members are
    // destroyed in reverse order, which lets it outlive the engine.
    engine::NullPlatform platform;
    engine::Engine engine{platform};
    game::CommonUpgrades* common = nullptr;
    UpgradeHelper* helper = nullptr;

    explicit OwnedFlowers(std::vector<game::ItemData> items) {
        // Clears what an earlier test left before the fresh save game is put in place.
        testing_support::ResetRun();
        game::GameLoader::GameSaveData() =
            std::make_unique<game::SaveData>(game::SaveData::Default());
        game::GameLoader::GameSaveData()->Items = std::move(items);
        engine.RegisterScene("S", [](engine::Scene&) {});
        engine.LoadScene("S");
        engine.Frame();
        common = engine.ActiveScene()->Create<game::CommonUpgrades>();
        // The helper points into the save game, so that save must stay in place for as long as the
        // helper is used.
        helper =
            UpgradeHelper::Create(&game::GameLoader::GameSaveData()->CurrentRunData.UpgradeData);
    }
    // A destructor's body runs before the members are destroyed, so the run is reset while the
    // engine still exists.
    ~OwnedFlowers() { testing_support::ResetRun(); }
};

TEST(UpgradeHelperTest, OwnedFlowersAddTheirBonusesAndAnUnknownKindIsSkipped) {
    const std::vector<game::ItemData> items = {
        {"Dandelion", "id-1", "12/17/2026 16:01:04 +00:00"},
        {"Gone", "id-3", "12/17/2026 16:01:04 +00:00"},
        {"Dandelion", "id-4", "12/17/2026 16:01:04 +00:00"},
    };
    // The constructor takes its own copy, which leaves `items` untouched for the comparison with
    // the saved list further down.
    OwnedFlowers run(items);
    engine::Event<> dataChanged;
    std::vector<std::string> log;
    run.common->Follow(dataChanged, [&log](std::string_view line) { log.emplace_back(line); });
    run.common->AfterLoad();
    ASSERT_EQ(run.common->ActiveItems.size(), 2u);
    EXPECT_EQ(run.common->ActiveItems[0].ID, "id-1");
    EXPECT_EQ(run.common->ActiveItems[1].ID, "id-4");
    // Each Dandelion gives 10 percent, and the unknown record adds nothing.
    EXPECT_EQ(run.helper->Bonus.HouseBuildCostReductionPercent, 20);
    EXPECT_EQ(game::GameLoader::GameSaveData()->Items, items) << "the unknown record is kept";
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Gone"), std::string::npos);

    // A flower added later counts from the next data change, and sums start anew each time;
    // the unknown record is not reported again.
    game::GameLoader::GameSaveData()->Items.push_back({"Dandelion", "id-5", ""});
    dataChanged.Invoke();
    EXPECT_EQ(run.common->ActiveItems.size(), 3u);
    // Three flowers at 10 percent each. Adding to the former sum of 20 would have given 50.
    EXPECT_EQ(run.helper->Bonus.HouseBuildCostReductionPercent, 30);
    EXPECT_EQ(log.size(), 1u);
}

// Eleven flowers at 10 percent pass 100, where 1 - 1.1 would turn a price of 100 into -10. The
// three kinds between them cover the house price, the house time and the cell time.
TEST(UpgradeHelperTest, ElevenFlowersOfAKindMakePricesAndTimesZeroNotNegative) {
    std::vector<game::ItemData> items;
    for (int i = 0; i < 11; ++i) {
        items.push_back({"Dandelion", "d" + std::to_string(i), ""});
        items.push_back({"Chamomile", "c" + std::to_string(i), ""});
        items.push_back({"BleedingHeart", "b" + std::to_string(i), ""});
    }
    OwnedFlowers run(items);
    run.common->AfterLoad();
    // The sum itself is not limited. The limit is applied in Factor, when a price or time is
    // worked out.
    EXPECT_EQ(run.helper->Bonus.HouseBuildCostReductionPercent, 110);
    EXPECT_EQ(run.helper->GetBuildCost(100, game::BuildBonus::House), 0);
    EXPECT_FLOAT_EQ(run.helper->GetBuildTime(30, game::BuildBonus::House), 0.0f);
    EXPECT_FLOAT_EQ(run.helper->GetHexBuildTime(8), 0.0f);
    EXPECT_EQ(UpgradeHelper::Factor(110), 0.0f);
    EXPECT_FLOAT_EQ(UpgradeHelper::Factor(100), 0.0f);
}

}  // namespace
