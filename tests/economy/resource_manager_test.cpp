// The capacities a hive's buildings add: only finished, live buildings count, a merging honey
// jar keeps its honey, and the starting upgrades come first.
#include <gtest/gtest.h>

#include <vector>

#include "core/game_manager.h"
#include "economy/level_manager.h"
#include "economy/resource_manager.h"
#include "engine/engine.h"
#include "hive/building.h"
#include "map/hex_map_script.h"
#include "map/hex_tile.h"
#include "tests/support/stand_in_hive.h"

using namespace game;

namespace {

// Zeroes the three starting upgrades so that each test can write a capacity as the bare hive's
// amount plus what its buildings add.
class BuildingEffectTest : public testing_support::StandInHiveTest {
protected:
    void SetUp() override {
        StandInHiveTest::SetUp();
        HiveUpgradeCategoryData& hive =
            manager->SaveData()->CurrentRunData.UpgradeData.HiveUpgrades;
        hive.StartingResourcesWax.Level = 0;
        hive.StartingResourcesBeeBread.Level = 0;
        hive.StartingResourcesNectar.Level = 0;
        // Capacities are stored numbers and do not follow the upgrade levels by themselves, so
        // they are recounted after the change.
        Recount();
    }
    ResourceManager& Resources() { return *manager->ResourceManager; }
    void Recount() { Resources().UpdateBuildingEffect(); }
    // Puts a new building on the first free cell in the list. With no free cell the test is marked
    // as failed but still gets a valid pointer, so the caller does not dereference null.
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
    // Finishing the house changes its state only. The capacity moves with the next recount, which
    // adds the 16 of a level 3 house.
    house->ForceComplete();
    EXPECT_EQ(Resources().PopulationMax, 3);  // nothing counts per frame
    Recount();
    EXPECT_EQ(Resources().PopulationMax, 3 + 16);
}

TEST_F(BuildingEffectTest, StorageBuildingsAddToTheirCapacity) {
    Place<Bank>(2);
    Place<Bank>(1);
    Place<Bakery>(3);
    Place<Flower>(4);
    Place<Flower>(1, BuildingState::UnderConstruction);
    Recount();
    // The banks add 20 at level 2 and 5 at level 1, the bakery 100 at level 3 and the flower 250
    // at level 4. The unfinished flower adds nothing.
    EXPECT_EQ(Resources().WaxMax, 20 + 20 + 5);
    EXPECT_EQ(Resources().BreadMax, 5 + 100);
    EXPECT_EQ(Resources().NectarMax, 20 + 250);
}

TEST_F(BuildingEffectTest, TheStartingUpgradeComesBeforeTheBanks) {
    // Level 2 raises the bare 20 to 60 and the bank adds 20, which gives 80. Setting the upgraded
    // amount after counting the banks would lose their share.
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
    // Both buildings stay on the map and only the flag changes. The bank's 75 drops out at the
    // recount, while the level 4 jar keeps its 45 beside the 150 of the level 7 jar.
    bank->IsMerging = true;
    jar->IsMerging = true;
    Recount();
    EXPECT_EQ(Resources().WaxMax, 20);
    EXPECT_EQ(Resources().HoneyCount(), 45 + 150);
    // Trashing recounts by itself and the jar is gone from the honey.
    jar->Trash();
    EXPECT_EQ(Resources().HoneyCount(), 150);
}

}  // namespace
