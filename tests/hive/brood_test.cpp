// Eggs and larvae in a live hive: growth and hatching of the egg, the larva's double tap, own
// hatch, trash and population room.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/hive/inhabited_hive.h"

using namespace game;

namespace {

// The fixture adds nothing to its base, which supplies the planted eggs, the larvae and the
// counts. Hatching and trashing destroy the object under test, so the tests follow it through an
// engine handle and read the result from its cell or from the scene's list of bees.
class BroodTest : public testing_support::InhabitedHiveTest {};

TEST_F(BroodTest, EggGrowsAndBecomesAWorkerLarvaOnceGrown) {
    engine.Time().SetTimeScale(0.0f);  // frames add no growth: each case sets it
    struct Case {
        float grown;
        float scale;
        bool hatched;
    };
    // The scale runs from 0.1 to 1 with growth: 0.1 + 0.9 * grown / 10. At 5 this gives 0.55 and
    // at 9.99 it gives 0.9991. Reaching the maximum exactly is enough to hatch.
    const Case cases[] = {
        {0.0f, 0.1f, false}, {5.0f, 0.55f, false}, {9.99f, 0.9991f, false}, {10.0f, 1.0f, true}};
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grown);
        HiveHex* cell = Neighbor(*Centre(), k++);
        Egg* egg = merges->PlantEgg(*cell);
        ASSERT_NE(egg, nullptr);
        egg->GestationTimeMax = 10.0f;
        egg->GestationTime = c.grown;
        engine::Handle<Egg> handle = egg;
        engine.Frame();
        if (!c.hatched) {
            ASSERT_TRUE(handle);
            EXPECT_NEAR(egg->localScale.x, c.scale, 1e-4f);
            EXPECT_EQ(cell->ZonedPermanent.Get(), static_cast<Permanent*>(egg));
            continue;
        }
        // The egg is gone from here on, so the rest is read from the cell, which the larva has
        // taken over.
        EXPECT_FALSE(handle);
        auto* larva = dynamic_cast<WorkerBeeLarvae*>(cell->ZonedPermanent.Get());
        ASSERT_NE(larva, nullptr);
        EXPECT_EQ(larva->GetSupplyCost(), 1);
        EXPECT_EQ(larva->LivingHex.Get(), static_cast<HexTile*>(cell));
    }
}

TEST_F(BroodTest, EggCannotBeTouchedMovedOrTrashed) {
    // No frame runs in this test, so the object checked is certainly still an egg.
    Egg* egg = merges->PlantEgg(*Centre());
    ASSERT_NE(egg, nullptr);
    EXPECT_FALSE(egg->CanGrab());
    EXPECT_FALSE(egg->Draggable());
    EXPECT_FALSE(egg->CanTrash());
    EXPECT_TRUE(egg->Actions().empty());
    EXPECT_EQ(egg->TrashTime(), 1.5f);
}

TEST_F(BroodTest, DoubleTapHatchesALarvaIntoItsCaste) {
    struct Case {
        LarvaeScript* larva;
        std::string_view caste;  // empty: the double tap does nothing
    };
    const Case cases[] = {
        {NewLarva<WorkerBeeLarvae>(*Neighbor(*Centre(), 0)), WorkerBee::kKind},
        {NewLarva<ConstructionBeeLarvae>(*Neighbor(*Centre(), 1)), ConstructionBee::kKind},
        {NewLarva<BakerBeeLarvae>(*Neighbor(*Centre(), 2)), BakerBee::kKind},
        {NewLarva<NurseryBeeLarvae>(*Neighbor(*Centre(), 3)), NurseryBee::kKind},
        {NewLarva<GardenerBeeLarvae>(*Neighbor(*Centre(), 4)), GardenerBee::kKind},
        {NewLarva<QueenLarvae>(*Neighbor(*Centre(), 5)), {}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.larva, nullptr);
        SCOPED_TRACE(std::string(c.larva->KindText()));
        HexTile* cell = c.larva->LivingHex.Get();
        engine::Handle<LarvaeScript> handle = c.larva;
        // The bees are counted anew in each round, because those hatched in earlier rounds stay in
        // the hive.
        const size_t beesBefore = scene->Count<InsideBee>();
        c.larva->DoubleClicked();
        engine.Frame();
        if (c.caste.empty()) {
            EXPECT_TRUE(handle);
            EXPECT_EQ(scene->Count<InsideBee>(), beesBefore);
            continue;
        }
        EXPECT_FALSE(handle);
        ASSERT_EQ(scene->Count<InsideBee>(), beesBefore + 1);
        // The new bee is expected at the end of the list: with three bees before, it is at index
        // 3. The count check above keeps the index in range.
        InsideBee* bee = scene->All<InsideBee>()[beesBefore];
        EXPECT_EQ(bee->KindText(), c.caste);
        EXPECT_EQ(bee->Level, 1);
        // The larva held the cell but the bee does not, so something can be placed there right
        // after hatching.
        EXPECT_TRUE(cell->Placable());
    }
}

TEST_F(BroodTest, MergingLarvaCannotBeTouched) {
    auto* larva = NewLarva<WorkerBeeLarvae>(*Centre());
    EXPECT_TRUE(larva->CanGrab());
    EXPECT_FALSE(larva->Draggable());
    larva->IsMerging = true;
    EXPECT_FALSE(larva->CanGrab());
    // A merging larva takes up no population room, even before it is removed.
    EXPECT_EQ(larva->GetSupplyCost(), 0);
}

TEST_F(BroodTest, TrashingALarvaFreesItsRoomAtOnce) {
    HiveHex* cell = Centre();
    auto* larva = NewLarva<BakerBeeLarvae>(*cell, 9);
    resources->UpdatePopulation();
    const int before = resources->Population;
    larva->Trash();
    // No frame has run since the trash, so the count has to drop by the full cost of 9 within the
    // call itself.
    EXPECT_EQ(resources->Population, before - 9);
    EXPECT_TRUE(cell->Placable());
}

TEST_F(BroodTest, OwnHatchFreesTheCell) {
    struct Case {
        LarvaeScript* larva;
        std::string_view caste;  // empty: no bee, the after-hatch action runs instead
    };
    // The first two larvae cost 4 places each, yet the bees they become cost 1. The worker larva,
    // which a double tap turns into a bee, gives none when it hatches on its own.
    const Case cases[] = {
        {NewLarva<HarvestQueenLarvae>(*Neighbor(*Centre(), 0), 4), HarvestQueen::kKind},
        {NewLarva<MilitaryQueenLarvae>(*Neighbor(*Centre(), 1), 4), MilitaryQueen::kKind},
        {NewLarva<WorkerBeeLarvae>(*Neighbor(*Centre(), 2)), {}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.larva, nullptr);
        SCOPED_TRACE(std::string(c.larva->KindText()));
        HexTile* cell = c.larva->LivingHex.Get();
        // The position is copied now because the larva no longer exists when the bee is compared
        // with it.
        const engine::Vec3 at = c.larva->Position();
        engine::Handle<LarvaeScript> handle = c.larva;
        int afterHatch = 0;
        c.larva->PostHatchAction = [&afterHatch] { ++afterHatch; };
        const size_t beesBefore = scene->Count<InsideBee>();
        c.larva->Hatch();
        engine.Frame();
        EXPECT_FALSE(handle);
        EXPECT_TRUE(cell->Placable());
        if (c.caste.empty()) {
            EXPECT_EQ(afterHatch, 1);
            EXPECT_EQ(scene->Count<InsideBee>(), beesBefore);
            continue;
        }
        ASSERT_EQ(scene->Count<InsideBee>(), beesBefore + 1);
        InsideBee* bee = scene->All<InsideBee>()[beesBefore];
        EXPECT_EQ(bee->KindText(), c.caste);
        EXPECT_EQ(bee->Level, 1);
        EXPECT_EQ(bee->SupplyCost, 1);
        EXPECT_EQ(bee->Position().XY(), at.XY());
    }
}

TEST_F(BroodTest, QueenLarvaNeverHatches) {
    HiveHex* cell = Centre();
    auto* larva = NewLarva<QueenLarvae>(*cell, 81);
    engine::Handle<LarvaeScript> handle = larva;
    // Both ways of hatching are tried before the frame, so a removal requested by either one would
    // show in the checks below.
    larva->Hatch();
    larva->DoubleClicked();
    engine.Frame();
    EXPECT_TRUE(handle);
    EXPECT_TRUE(larva->Actions().empty());
    EXPECT_EQ(cell->ZonedPermanent.Get(), static_cast<Permanent*>(larva));
    EXPECT_EQ(larva->GetSupplyCost(), 81);
}

}  // namespace
