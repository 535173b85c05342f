// Prices, requirement lines, the default usability rule, the run-and-charge contract, and the
// resource manager's checks, spending and collecting.
#include <gtest/gtest.h>

#include <vector>

#include "economy/action_framework.h"
#include "hive/hex_map_script.h"
#include "hive/level_manager.h"
#include "hive/resource_manager.h"
#include "hivescene/game_manager.h"
#include "record/game_loader.h"
#include "tests/support/stand_in_hive.h"
#include "ui/tips.h"
#include "upgrades/upgrade_helper.h"

namespace {

using game::CostType;
using game::ResourceCost;

class HiveFixture : public testing_support::StandInHiveTest {
protected:
    void SetUp() override {
        StandInHiveTest::SetUp();
        // The manager exists only once the base SetUp has run. The pointer is borrowed from it and
        // is not freed here.
        resources = manager->ResourceManager;
        resources->WaxMax = 20;
        resources->BreadMax = 5;
        resources->NectarMax = 20;
    }
    game::ResourceManager* resources = nullptr;
};

TEST_F(HiveFixture, RequirementLinesSayWhetherThePriceCanBePaid) {
    // The order is wax, bread, nectar. With 12 wax the limit falls between the cases for 12 and
    // 13, so "at least" is checked to include equality.
    resources->RawResources = {12, 2, 0};
    manager->SaveData()->PremiumCurrency = 0;
    struct Case {
        ResourceCost cost;
        bool fulfilled;
        const char* message;
    };
    // An amount of 0 or the kind NoType gives "No Cost" whatever is in stock. Otherwise the line
    // reads the same whether it is fulfilled or not; only the flag differs. It uses the short kind
    // name, "Wax" and not "Bees Wax".
    const Case cases[] = {
        {{CostType::Wax, 0}, true, "No Cost"},
        {{CostType::NoType, 5}, true, "No Cost"},
        {ResourceCost::Free(), true, "No Cost"},
        {{CostType::Wax, 12}, true, "Have at least 12 Wax"},
        {{CostType::Wax, 13}, false, "Have at least 13 Wax"},
        {{CostType::Bread, 3}, false, "Have at least 3 Bread"},
        {{CostType::Nectar, 1}, false, "Have at least 1 Nectar"},
        // Crystals come from the open hive's save game.
        {{CostType::Premium, 1}, false, "Have at least 1 Premium"},
    };
    for (const Case& c : cases) {
        const game::ActionRequirement r = c.cost.HaveEnoughResourceRequiremnt();
        EXPECT_EQ(r.Fulfilled, c.fulfilled) << c.message;
        EXPECT_EQ(r.Message, c.message);
    }
    // Only the save game's crystals change here, and the same price turns from unpayable to
    // payable.
    manager->SaveData()->PremiumCurrency = 1;
    const game::ActionRequirement crystals =
        ResourceCost{CostType::Premium, 1}.HaveEnoughResourceRequiremnt();
    EXPECT_TRUE(crystals.Fulfilled);
    EXPECT_EQ(crystals.Message, "Have at least 1 Premium");
}

// NoType does have an entry, with an empty display name. That differs from a value outside the
// enum, which has no entry and gives null.
TEST(CostTypeTest, EachKindHasItsNameAndItsDisplayName) {
    struct Case {
        CostType type;
        const char* name;
        const char* display;
    };
    for (const Case& c :
         {Case{CostType::NoType, "NoType", ""}, Case{CostType::Wax, "Wax", "Bees Wax"},
          Case{CostType::Bread, "Bread", "Bee Bread"},
          Case{CostType::Premium, "Premium", "Premium"},
          Case{CostType::Nectar, "Nectar", "Nectar"}}) {
        EXPECT_EQ(game::CostTypeName(c.type), c.name);
        const auto* info =
            game::EnumHelper::GetAttributeOfType<game::CostTypeInformationAttribute>(c.type);
        // An ASSERT, because the entry is dereferenced on the next line.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->ResourceName, c.display);
    }
    EXPECT_EQ(game::EnumHelper::GetAttributeOfType<game::CostTypeInformationAttribute>(
                  static_cast<CostType>(9)),
              nullptr);
}

// An action whose price grows with each run, like building the next cell.
struct CountingAction : game::CostedAction {
    std::string ActionName() const override { return "Expand"; }
    // The price depends on built, so it is 5 before the first success and 6 after it. Reading it
    // after the run would charge one wax too much.
    ResourceCost ActionCost() override { return {CostType::Wax, 5 + built}; }
    // runs counts each attempt and built only the successes. A failed run therefore leaves the
    // price unchanged but can still be told from an action that was never started.
    bool DoAction() override {
        ++runs;
        if (!succeed)
            return false;
        ++built;
        return true;
    }
    std::vector<game::ActionRequirement> Requirements() override { return requirements; }
    int built = 0;
    int runs = 0;
    bool succeed = true;
    std::vector<game::ActionRequirement> requirements;
};

TEST_F(HiveFixture, ActionsAreChargedThePriceReadBeforeTheyRanAndOnlyOnSuccess) {
    resources->RawResources = {20, 0, 0};
    // Declared before sub and so destroyed after it, since the callback holds a reference to this
    // vector.
    std::vector<std::pair<CostType, int>> spent;
    auto sub = manager->LevelManager->OnResourceSpent.Subscribe(
        [&](CostType t, int a) { spent.emplace_back(t, a); });

    CountingAction action;  // no requirements: the default rule makes it usable
    EXPECT_TRUE(action.CanUse());
    EXPECT_TRUE(game::SpendAndExecute(action, *resources));
    EXPECT_EQ(resources->RawResources.BeesWax, 15);  // 5, not the 6 it costs now

    // The action does run, which takes runs to 2, but its false result means that no wax is taken
    // and nothing is announced.
    action.succeed = false;
    EXPECT_FALSE(game::SpendAndExecute(action, *resources));
    EXPECT_EQ(resources->RawResources.BeesWax, 15);
    EXPECT_EQ(action.runs, 2);

    // One unfulfilled line is enough to block the action. The 15 wax in stock would cover the
    // price of 6, so it is the flag in the list that decides here, not the stock.
    action.requirements = {{true, "Bee is Ready"}, {false, "Have at least 6 Wax"}};
    EXPECT_FALSE(action.CanUse());
    EXPECT_FALSE(game::SpendAndExecute(action, *resources));
    EXPECT_EQ(action.runs, 2);  // not run at all
    // One entry for three attempts: neither the failed nor the refused one announced any spending.
    EXPECT_EQ(spent, (std::vector<std::pair<CostType, int>>{{CostType::Wax, 5}}));
}

// The stock is kept between 0 and the capacity, while listeners hear the amount that was passed
// in, even when less or nothing was added.
TEST_F(HiveFixture, CollectingClampsToTheCapacityAndAnnouncesTheAmountAskedFor) {
    resources->RawResources = {10, 0, 0};
    std::vector<std::pair<CostType, int>> collected;
    auto sub = manager->LevelManager->OnResourceCollected.Subscribe(
        [&](CostType t, int a) { collected.emplace_back(t, a); });
    // 10 + 15 = 25 is cut to the capacity of 20, and 15 is announced.
    resources->CollectResource(CostType::Wax, 15);
    EXPECT_EQ(resources->RawResources.BeesWax, 20);
    EXPECT_TRUE(resources->ResourceIsFull(CostType::Wax));
    resources->RawResources.BeeBread = -3;  // spent without a check
    // -3 + 1 = -2 is raised to 0, so collecting also repairs a stock that had gone negative.
    resources->CollectResource(CostType::Bread, 1);
    EXPECT_EQ(resources->RawResources.BeeBread, 0);
    resources->CollectResource(CostType::Nectar, -5);
    EXPECT_EQ(resources->RawResources.Nectar, 0);
    // Crystals live in the save game and not in RawResources. The check is relative because this
    // test does not set the starting amount.
    const int crystals = manager->SaveData()->PremiumCurrency;
    resources->CollectResource(CostType::Premium, 7);
    EXPECT_EQ(manager->SaveData()->PremiumCurrency, crystals + 7);
    // NoType has no stock to change, yet the call still reaches the listeners, as the last entry
    // below shows.
    resources->CollectResource(CostType::NoType, 3);
    EXPECT_EQ(collected, (std::vector<std::pair<CostType, int>>{{CostType::Wax, 15},
                                                                {CostType::Bread, 1},
                                                                {CostType::Nectar, -5},
                                                                {CostType::Premium, 7},
                                                                {CostType::NoType, 3}}));
    // Neither kind has a capacity to reach, so neither counts as full.
    EXPECT_FALSE(resources->ResourceIsFull(CostType::Premium));
    EXPECT_FALSE(resources->ResourceIsFull(CostType::NoType));
}

TEST_F(HiveFixture, NothingCostsNothingAndFreeSpendingIsStillAnnounced) {
    // Empty stocks show that a price of 0 is payable for each kind, with no need to own any of it.
    resources->RawResources = {0, 0, 0};
    for (CostType t :
         {CostType::NoType, CostType::Wax, CostType::Bread, CostType::Premium, CostType::Nectar})
        EXPECT_TRUE(resources->CanPurchase({t, 0}));
    int announced = 0;
    auto sub =
        manager->LevelManager->OnResourceSpent.Subscribe([&](CostType, int) { ++announced; });
    resources->Spend(ResourceCost::Free());
    EXPECT_EQ(announced, 1);
    // The limit is strict: 2 of 3 leaves room for one more, 3 of 3 does not.
    resources->Population = 2;
    resources->PopulationMax = 3;
    EXPECT_TRUE(resources->CanCreateDrone());
    resources->Population = 3;
    EXPECT_FALSE(resources->CanCreateDrone());
}

}  // namespace

namespace {

TEST_F(HiveFixture, CapacitiesOfABareHiveFollowTheHiveUpgrades) {
    game::UpgradeData& upgrades = manager->SaveData()->CurrentRunData.UpgradeData;
    upgrades = game::UpgradeData::Default();
    // 20, 5 and 20 are also what SetUp assigned, so these first checks cannot show that the
    // recount wrote them. The raised levels further down do.
    resources->UpdateBuildingEffect();
    EXPECT_EQ(resources->WaxMax, 20);
    EXPECT_EQ(resources->BreadMax, 5);
    EXPECT_EQ(resources->NectarMax, 20);
    EXPECT_EQ(resources->PopulationMax, 3);
    // The revealed cells (this stand-in hive opened with every upgrade at 5: a ring of 6).
    EXPECT_EQ(resources->HoneyMax,
              static_cast<int>(manager->LevelManager->InsideHexMap->ActiveHexes.size()));
    // A centre cell with six full rings around it has 1 + 3 * 6 * 7 = 127 cells. Putting the
    // upgrades back to their defaults does not hide cells that are already revealed.
    EXPECT_EQ(resources->HoneyMax, 127);
    EXPECT_EQ(resources->CoinMax, 1000);
    EXPECT_EQ(resources->RoyalJellyMax, 10);
    // The results fit a fixed step per level: wax 20 + 2 * 20 = 60, bread 5 + 1 * 5 = 10, nectar
    // 20 + 3 * 20 = 80.
    upgrades.HiveUpgrades.StartingResourcesWax.Level = 2;
    upgrades.HiveUpgrades.StartingResourcesBeeBread.Level = 1;
    upgrades.HiveUpgrades.StartingResourcesNectar.Level = 3;
    resources->RawResources.BeesWax = 500;
    resources->UpdateBuildingEffect();
    EXPECT_EQ(resources->WaxMax, 60);
    EXPECT_EQ(resources->BreadMax, 10);
    EXPECT_EQ(resources->NectarMax, 80);
    EXPECT_EQ(resources->RawResources.BeesWax, 500);  // recounting does not clamp
}

TEST_F(HiveFixture, PopulationIsAnnouncedOnlyWhenItChanges) {
    int announced = 0;
    auto sub = resources->PopulationChanged.Subscribe([&](int) { ++announced; });
    // The queen was counted while the hive opened, before the subscription, so both recounts find
    // the same 1 and stay silent.
    resources->UpdatePopulation();
    resources->UpdatePopulation();
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(resources->Population, 1) << "the new hive's queen";
}

}  // namespace
