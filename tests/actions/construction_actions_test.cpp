// Construction by hand in a live hive: expanding the comb, putting up buildings, and the prices
// that grow with what the hive has bought.
#include "actions/construction_actions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "hive/building.h"
#include "tests/hive/inhabited_hive.h"
#include "upgrades/upgrade_helper.h"

using namespace game;

namespace {

// Actions are run through SpendAndExecute against a live hive, and the tests compare the wax left,
// the purchase counters and the site the bee was given. Prices follow the counters, so a test sets
// a counter first and then reads or pays the price. The requirement lists are checked alongside,
// since they carry the reason a greyed-out action shows.
class ConstructionActionsTest : public testing_support::InhabitedHiveTest {
protected:
    void SetUp() override {
        InhabitedHiveTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // code would go on to use a hive that was not set up.
        if (HasFatalFailure())
            return;
        // A round stock makes each charge readable as the difference from 100.
        resources->RawResources.BeesWax = 100;
    }
    // A reference into the open hive's own record: writing through it changes the next price an
    // action works out.
    Purchases& Bought() { return manager->ActiveHive()->PurchasesMade; }
    UpgradeData& Upgrades() { return manager->SaveData()->CurrentRunData.UpgradeData; }
};

TEST_F(ConstructionActionsTest, ExpansionIsChargedThePriceReadBeforeItsCounterGrows) {
    // At the edge of the comb, where the scaffolds are within reach.
    HexTile& edge = *map->ActiveHexes.back();
    auto* first = NewBee<WorkerBee>(edge);
    BuildHexAction expand(first);
    EXPECT_EQ(expand.ActionCost().CostType, CostType::Wax);
    EXPECT_EQ(expand.ActionCost().Amount, 5);
    ASSERT_TRUE(SpendAndExecute(expand, *resources));
    EXPECT_EQ(resources->RawResources.BeesWax, 95);
    EXPECT_EQ(Bought().HexCreated, 1);
    EXPECT_EQ(first->BeeState, BeeState::Occupied);
    // Starting the action hands the bee its scaffold, and the scaffold points back to the bee.
    auto* site = dynamic_cast<Scaffold*>(first->Buildable.Get());
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->BuildingBee, first);

    // Four built: 7 now, 8 once this one has started; a second bee takes another scaffold.
    Bought().HexCreated = 4;
    auto* second = NewBee<WorkerBee>(edge);
    BuildHexAction again(second);
    ASSERT_TRUE(SpendAndExecute(again, *resources));
    // 95 - 7 = 88. Reading the price after the counter had moved to 5 would charge 8 and leave 87.
    EXPECT_EQ(resources->RawResources.BeesWax, 88);
    EXPECT_EQ(Bought().HexCreated, 5);
    EXPECT_EQ(again.ActionCost().Amount, 8);
    EXPECT_NE(second->Buildable.Get(), site);
}

TEST_F(ConstructionActionsTest, TheCombMayReachItsLargestSizeButNotPassIt) {
    Upgrades().HiveUpgrades.MaximumHiveHexSize.Level = 0;
    // Leave the first 50 revealed cells and offer the cells around them for building.
    const std::vector<HexTile*> beyond(map->ActiveHexes.begin() + 50, map->ActiveHexes.end());
    // The surplus cells were copied out beforehand because hiding a cell shrinks ActiveHexes,
    // which would upset a loop running over it.
    for (HexTile* cell : beyond)
        cell->SetInvisible();
    // Loops over a copy, so the walk does not depend on ActiveHexes staying unchanged while
    // neighbours are enabled.
    for (HexTile* cell : std::vector<HexTile*>(map->ActiveHexes))
        cell->EnableNeighborsForBuild();
    ASSERT_EQ(map->ActiveHexes.size(), 50u);
    auto* bee = NewBee<WorkerBee>(*map->ActiveHexes.back());
    BuildHexAction expand(bee);
    auto lines = expand.Requirements();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Message, "Bee is Ready");
    EXPECT_EQ(lines[2].Message, "Does not Exceed Maximum Hex per Hive (50/50)");
    // 50 of 50 still passes: the line tells whether the comb is within its limit now, so one more
    // cell may be started.
    EXPECT_TRUE(lines[2].Fulfilled);
    ASSERT_TRUE(SpendAndExecute(expand, *resources));
    // Finishing reveals the 51st cell and frees the bee, so the refusal below cannot be put down
    // to a busy bee.
    bee->FinishBuild();

    // The list is a snapshot with its counts already written into the text, so it has to be asked
    // for again.
    lines = expand.Requirements();
    EXPECT_EQ(lines[2].Message, "Does not Exceed Maximum Hex per Hive (51/50)");
    EXPECT_FALSE(lines[2].Fulfilled);
    EXPECT_TRUE(lines[0].Fulfilled);
    EXPECT_FALSE(expand.CanUse());
}

TEST_F(ConstructionActionsTest, BuildingPlacesALevelOneSiteNearTheBeeAndCountsIt) {
    auto* bee = NewBee<WorkerBee>(*Centre());
    auto build = BuildPermanentAction::ForKind(bee, "House");
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(build->ActionName(), "Build House");
    EXPECT_EQ(build->Property(), "HousePurchased");
    // Set after the action was made: the price must come from the counter at the time of paying,
    // not of construction.
    Bought().HousePurchased = 2;
    ASSERT_TRUE(SpendAndExecute(*build, *resources));
    // 1.07^2 x 10 = 11.449, cut to 11, and 100 - 11 = 89. The counter goes up to 3 only after
    // that.
    EXPECT_EQ(resources->RawResources.BeesWax, 89) << "trunc(1.07^2 x 10) = 11";
    EXPECT_EQ(Bought().HousePurchased, 3);
    auto* house = dynamic_cast<House*>(bee->Buildable.Get());
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->Level, 1);
    EXPECT_EQ(house->BuildingState, BuildingState::UnderConstruction);
    EXPECT_EQ(house->LivingHex.Get(), Centre());
    EXPECT_EQ(bee->BeeState, BeeState::Occupied);

    // The busy bee cannot start another, and nothing is charged.
    EXPECT_FALSE(build->CanUse());
    // Called directly, without the spending helper in front, so DoAction itself must refuse and
    // leave the counter alone.
    EXPECT_FALSE(build->DoAction());
    EXPECT_EQ(Bought().HousePurchased, 3);
}

TEST_F(ConstructionActionsTest, AFullCombGreysBuildingOutWithItsReasonAndChargesNothing) {
    auto* bee = NewBee<WorkerBee>(*Centre());
    auto build = BuildPermanentAction::ForKind(bee, "House");
    ASSERT_NE(build, nullptr);
    // Usable at first, which pins the later refusal on the filled cells.
    EXPECT_TRUE(build->CanUse());
    EXPECT_EQ(build->Requirements().back().Message, "A Free Cell to Build On");
    for (HexTile* cell : map->ActiveHexes)
        if (!cell->ZonedPermanent.Get())
            PutStone(*cell);
    // The same action object is asked again, so the free cell must be looked up on each call. The
    // entry is copied and does not depend on the returned list living on.
    const ActionRequirement room = build->Requirements().back();
    EXPECT_EQ(room.Message, "A Free Cell to Build On");
    EXPECT_FALSE(room.Fulfilled);
    EXPECT_FALSE(build->CanUse());
    EXPECT_FALSE(SpendAndExecute(*build, *resources));
    EXPECT_EQ(resources->RawResources.BeesWax, 100);
    EXPECT_EQ(Bought().HousePurchased, 0);
}

TEST_F(ConstructionActionsTest, EachKindIsPricedByItsOwnCounter) {
    auto* bee = NewBee<NurseryBee>(*Centre());
    constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* kind;
        // A pointer to member lets each row name the counter that should drive its price.
        int Purchases::*counter;
        int n;
        int houseBonus;
        CostType type;
        int32_t amount;
    };
    // A house after 5 costs 10 x 1.07^5 = 14.03, cut to 14; the 50 percent bonus halves a house to
    // 5 but leaves a bakery at 10. Crystals cost 10^(n+1): 8 gives 1000000000, 9 would give 10^10
    // and is held at the top, and 400 would give 10^401, more than a double can hold.
    const Case cases[] = {
        {"House", &Purchases::HousePurchased, 0, 0, CostType::Wax, 10},
        {"House", &Purchases::HousePurchased, 5, 0, CostType::Wax, 14},
        {"House", &Purchases::HousePurchased, 0, 50, CostType::Wax, 5},
        {"Bakery", &Purchases::BakeryPurchased, 0, 50, CostType::Wax, 10},
        {"Bank", &Purchases::BankPurchased, 3, 0, CostType::Wax, 12},
        {"HoneyJar", &Purchases::HoneyJarPurchased, 1, 0, CostType::Nectar, 10},
        {"Flower", &Purchases::FlowerPurchased, 5, 0, CostType::Nectar, 21},
        {"Crystal", &Purchases::CrystalsCreated, 0, 0, CostType::Nectar, 10},
        {"Crystal", &Purchases::CrystalsCreated, 1, 0, CostType::Nectar, 100},
        {"Crystal", &Purchases::CrystalsCreated, 2, 0, CostType::Nectar, 1000},
        {"Crystal", &Purchases::CrystalsCreated, 8, 50, CostType::Nectar, 1000000000},
        {"Crystal", &Purchases::CrystalsCreated, 9, 0, CostType::Nectar, kTop},
        {"Crystal", &Purchases::CrystalsCreated, 400, 0, CostType::Nectar, kTop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " after " + std::to_string(c.n));
        // Clears the previous row's counter, so a price that followed the wrong one would show.
        Bought() = Purchases{};
        Bought().*c.counter = c.n;
        // Written for every row, zero included, because the helper is shared and would carry a 50
        // into the next row.
        UpgradeHelper::Instance()->Bonus.HouseBuildCostReductionPercent = c.houseBonus;
        auto build = BuildPermanentAction::ForKind(bee, c.kind);
        ASSERT_NE(build, nullptr);
        const ResourceCost price = build->ActionCost();
        EXPECT_EQ(price.CostType, c.type);
        EXPECT_EQ(price.Amount, c.amount);
    }
    // An unknown kind yields null, so callers must test the result before using it.
    EXPECT_EQ(BuildPermanentAction::ForKind(bee, "Throne"), nullptr);
}

TEST(ConstructionPriceTest, PricesOutsideTheIntegerRangeAreHeldAtTheTop) {
    constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(ClampedPrice(2147483647.9), kTop);
    EXPECT_EQ(ClampedPrice(1e300), kTop);
    EXPECT_EQ(ClampedPrice(std::numeric_limits<double>::infinity()), kTop);
    // NaN compares false with everything, so a plain "greater than the top" test would let it
    // through to the integer conversion.
    EXPECT_EQ(ClampedPrice(std::numeric_limits<double>::quiet_NaN()), kTop);
    // Fractions are cut off, not rounded.
    EXPECT_EQ(ClampedPrice(12.9), 12);
    // A house counter far past any game still gives a price, not an overflow.
    EXPECT_GT(GrowingBuildPrice("Bakery", 10.0, 5000), 2'000'000'000);
}

}  // namespace
