// The capacities a hive's buildings add: only finished, live buildings count, a merging honey
// jar keeps its honey, and the starting upgrades come first; stored levels, supplies and stocks
// at the ends of the int range stop there instead of overflowing.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/engine.h"
#include "hive/building.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/level_manager.h"
#include "hive/resource_manager.h"
#include "hivescene/game_manager.h"
#include "tests/support/stand_in_hive.h"

using namespace game;

namespace {

class BuildingEffectTest : public testing_support::StandInHiveTest {
protected:
    // The base class has to set up first, since it provides the manager used here. With the three
    // starting upgrades at level 0, a test sees the bare capacities plus whatever it adds, and the
    // recount brings the manager in line with the changed levels.
    void SetUp() override {
        StandInHiveTest::SetUp();
        HiveUpgradeCategoryData& hive =
            manager->SaveData()->CurrentRunData.UpgradeData.HiveUpgrades;
        hive.StartingResourcesWax.Level = 0;
        hive.StartingResourcesBeeBread.Level = 0;
        hive.StartingResourcesNectar.Level = 0;
        Recount();
    }
    ResourceManager& Resources() { return *manager->ResourceManager; }
    void Recount() { Resources().UpdateBuildingEffect(); }
    // Puts the building on the first free active cell, as its position does not matter to the
    // capacities. It does not recount, so a test calls Recount() after placing.
    template <class T>
    T* Place(int level, BuildingState state = BuildingState::Complete) {
        T* t = engine.ActiveScene()->Create<T>();
        t->Level = level;
        t->BuildingState = state;
        for (HexTile* hex : manager->LevelManager->InsideHexMap->ActiveHexes)
            if (hex->Placable()) {
                hex->ZonedBy(t, true);
                return t;
            }
        // Fails the test but still returns the building, so the caller can go on without a null
        // pointer.
        ADD_FAILURE() << "no free cell";
        return t;
    }
};

TEST_F(BuildingEffectTest, ABareHiveHasTheStartingCapacities) {
    EXPECT_EQ(Resources().WaxMax, 20);
    EXPECT_EQ(Resources().BreadMax, 5);
    EXPECT_EQ(Resources().NectarMax, 20);
    EXPECT_EQ(Resources().PopulationMax, 3);
    EXPECT_EQ(Resources().HoneyCount(), 0);
}

TEST_F(BuildingEffectTest, AHouseCountsOnceCompleteAndRecounted) {
    auto* house = Place<House>(3, BuildingState::UnderConstruction);
    Recount();
    EXPECT_EQ(Resources().PopulationMax, 3);
    // Completing the house changes its state but not the capacity, which stays at 3 until the next
    // recount.
    house->ForceComplete();
    EXPECT_EQ(Resources().PopulationMax, 3);  // nothing counts per frame
    Recount();
    // A house of level n adds 4^(n-1) room, so level 3 gives 4^2 = 16.
    EXPECT_EQ(Resources().PopulationMax, 3 + 16);
}

TEST_F(BuildingEffectTest, StorageBuildingsAddToTheirCapacity) {
    Place<Bank>(2);
    Place<Bank>(1);
    Place<Bakery>(3);
    Place<Flower>(4);
    Place<Flower>(1, BuildingState::UnderConstruction);
    Recount();
    EXPECT_EQ(Resources().WaxMax, 20 + 20 + 5);
    EXPECT_EQ(Resources().BreadMax, 5 + 100);
    // The flower still under construction adds nothing; the 250 comes from the level 4 one alone.
    EXPECT_EQ(Resources().NectarMax, 20 + 250);
}

TEST_F(BuildingEffectTest, TheStartingUpgradeComesBeforeTheBanks) {
    // Written after SetUp() has cleared the levels; it takes effect at the recount below.
    manager->SaveData()->CurrentRunData.UpgradeData.HiveUpgrades.StartingResourcesWax.Level = 2;
    Place<Bank>(2);
    Recount();
    EXPECT_EQ(Resources().WaxMax, 80);
}

TEST_F(BuildingEffectTest, AMergingBankStopsCountingAMergingJarDoesNot) {
    auto* bank = Place<Bank>(3);
    auto* jar = Place<HoneyJar>(4);
    Place<HoneyJar>(7);
    Recount();
    EXPECT_EQ(Resources().WaxMax, 20 + 75);
    EXPECT_EQ(Resources().HoneyCount(), 45 + 150);
    bank->IsMerging = true;
    jar->IsMerging = true;
    Recount();
    EXPECT_EQ(Resources().WaxMax, 20);
    // The level 4 jar holds 45 and the level 7 jar 150. The merging jar still counts, while the
    // merging bank's 75 has gone from the wax.
    EXPECT_EQ(Resources().HoneyCount(), 45 + 150);
    // Trashing recounts by itself and the jar is gone from the honey.
    jar->Trash();
    // No recount is called here on purpose. The jar was already merging when it was trashed, so
    // IsMerging cannot be what removes its 45; trashing has to count separately.
    EXPECT_EQ(Resources().HoneyCount(), 150);
}

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST_F(BuildingEffectTest, CapacitiesStopAtTheEndsOfTheRangeWhateverTheStoredLevels) {
    struct Placed {
        enum { House, Bakery, Bank } kind;
        int level;
    };
    struct Case {
        const char* name;
        int upgradeLevel;
        std::vector<Placed> buildings;
        // Bread comes before wax here, unlike in the checks of the other tests, and the rows below
        // are filled in this order.
        int populationMax, breadMax, waxMax, nectarMax;
    };
    // Two houses of level 17 would each give 4^16 = 2^32, already past an int. In the row of least
    // levels, wax with a bank ends at the same kMin + 20 as nectar without a building, so a
    // building of that level adds nothing and the fall comes from the upgrade. Population has no
    // upgrade and stays at 3 in the last row.
    const Case cases[] = {
        // One house of level 31 gives 4^30 room, more than an int holds.
        {"a house of level 31", 0, {{Placed::House, 31}}, kMax, 5, 20, 20},
        {"two houses of level 17", 0, {{Placed::House, 17}, {Placed::House, 17}}, kMax, 5, 20, 20},
        {"a bakery of level 40", 0, {{Placed::Bakery, 40}}, 3, kMax, 20, 20},
        {"levels of the least int",
         kMin,
         {{Placed::House, kMin}, {Placed::Bakery, kMin}, {Placed::Bank, kMin}},
         3,
         kMin + 5,
         kMin + 20,
         kMin + 20},
        {"upgrade levels of the most int", kMax, {}, 3, kMax, kMax, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HiveUpgradeCategoryData& hive =
            manager->SaveData()->CurrentRunData.UpgradeData.HiveUpgrades;
        hive.StartingResourcesWax.Level = c.upgradeLevel;
        hive.StartingResourcesBeeBread.Level = c.upgradeLevel;
        hive.StartingResourcesNectar.Level = c.upgradeLevel;
        std::vector<Building*> placed;
        for (const Placed& b : c.buildings) {
            switch (b.kind) {
                case Placed::House:
                    placed.push_back(Place<House>(b.level));
                    break;
                case Placed::Bakery:
                    placed.push_back(Place<Bakery>(b.level));
                    break;
                case Placed::Bank:
                    placed.push_back(Place<Bank>(b.level));
                    break;
            }
        }
        Recount();
        EXPECT_EQ(Resources().PopulationMax, c.populationMax);
        EXPECT_EQ(Resources().BreadMax, c.breadMax);
        EXPECT_EQ(Resources().WaxMax, c.waxMax);
        EXPECT_EQ(Resources().NectarMax, c.nectarMax);
        // Trashing frees the cells and takes the buildings out of the count, so the next case
        // starts from a bare hive; the upgrade levels are overwritten at its start.
        for (Building* b : placed)
            b->Trash();
    }
}

TEST_F(BuildingEffectTest, SpendingAndCollectingStopAtTheEndsOfTheRange) {
    struct Case {
        const char* name;
        int stock;
        bool spend;
        ResourceCost cost;
        int wantStock;
    };
    // Spending a negative amount adds to the stock, so kMax less kMin has to stop at kMax.
    // Negating kMin would itself overflow an int, so the amount cannot simply be turned round
    // first. The last two rows cross the end by a few: kMax - 1 + 5 and kMin + 1 - 5.
    const Case cases[] = {
        {"spend the most from the least", kMin, true, {CostType::Wax, kMax}, kMin},
        {"spend the least from the most", kMax, true, {CostType::Nectar, kMin}, kMax},
        {"collect crystals past the most", kMax - 1, false, {CostType::Premium, 5}, kMax},
        {"spend crystals past the least", kMin + 1, true, {CostType::Premium, 5}, kMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A reference, so that the start value is written to the real stock and the result read
        // back from it. Crystals live in the save data, the others in RawResources. A cost type
        // other than Premium or Wax falls through to nectar, so a new one needs its own branch.
        int& stock = c.cost.CostType == CostType::Premium ? manager->SaveData()->PremiumCurrency
                     : c.cost.CostType == CostType::Wax   ? Resources().RawResources.BeesWax
                                                          : Resources().RawResources.Nectar;
        stock = c.stock;
        if (c.spend)
            Resources().Spend(c.cost);
        else
            Resources().CollectResource(c.cost.CostType, c.cost.Amount);
        EXPECT_EQ(stock, c.wantStock);
    }
}

}  // namespace
