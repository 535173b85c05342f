// The bee commands in a live hive: hatching a larva, and the queen's Sleep All and Wake All.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/bee_commands.h"
#include "tests/hive/inhabited_hive.h"

using namespace game;
using game::testing::TestHouse;

namespace {

// Each test puts bees or a larva into a live hive, drives an action directly through CanUse and
// DoAction, and reads the outcome from the creatures themselves. Payment is not exercised here.
class BeeCommandsTest : public testing_support::InhabitedHiveTest {};

TEST_F(BeeCommandsTest, HatchGivesALevelOneBeeThatKeepsTheLarvasRoom) {
    HiveHex* cell = Centre();
    // The 3 is the room the larva takes, so the level-one bee below must cost 3 supply as well.
    auto* larva = NewLarva<ConstructionBeeLarvae>(*cell, 3);  // evolved from three
    // Moved off its starting spot, so a bee placed at the cell's own position would fail the check
    // against `at`.
    larva->SetPosition(larva->Position() + engine::Vec3{0.1f, 0.2f, 0.0f});
    const engine::Vec3 at = larva->Position();
    // The handle can still be tested once the larva is gone, which the raw pointer cannot.
    engine::Handle<LarvaeScript> handle = larva;
    InsideBee* announced = nullptr;
    engine::Subscription sub =
        levels->OnBeeHatched.Subscribe([&](InsideBee* bee) { announced = bee; });

    HatchAction hatch(larva, merges->GetBeeTemplate<ConstructionBee>());
    EXPECT_EQ(hatch.ActionName(), "Hatch");
    EXPECT_EQ(hatch.ActionCost().Amount, 0);
    EXPECT_TRUE(hatch.CanUse());
    ASSERT_TRUE(hatch.DoAction());

    ASSERT_NE(announced, nullptr);
    EXPECT_NE(dynamic_cast<ConstructionBee*>(announced), nullptr);
    EXPECT_EQ(announced->Level, 1);
    EXPECT_EQ(announced->GetSupplyCost(), 3);
    EXPECT_EQ(announced->Position(), at);
    EXPECT_NE(announced->ID, Identity{});
    // Were both still counted, this would read 6.
    EXPECT_EQ(resources->Population, 3);  // the larva no longer counts
    EXPECT_TRUE(larva->FlaggedForDestroy);
    EXPECT_TRUE(cell->Placable());
    // The flagged larva is still readable up to here; after this frame the handle tests false, and
    // a repeated hatch has to refuse.
    engine.Frame();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(hatch.DoAction());  // nothing left to hatch
}

TEST_F(BeeCommandsTest, QueenOffersSleepAllThenWakeAll) {
    auto* queen = NewBee<QueenBee>(*Centre());
    const ActionList actions = queen->Actions();
    std::vector<std::string> names;
    for (const auto& action : actions)
        names.push_back(action->ActionName());
    EXPECT_EQ(names, (std::vector<std::string>{"Sleep All", "Wake All"}));
    for (const auto& action : actions) {
        const auto requirements = action->Requirements();
        ASSERT_EQ(requirements.size(), 1u);
        EXPECT_EQ(requirements[0].Message, "No Cost");
        EXPECT_TRUE(requirements[0].Fulfilled);
    }
}

TEST_F(BeeCommandsTest, SleepAllSkipsBusyBees) {
    auto* queen = NewBee<QueenBee>(*Centre());
    auto* worker = NewBee<WorkerBee>(*Centre());
    auto* busy = NewBee<ConstructionBee>(*Centre());
    auto* site = scene->Create<TestHouse>();
    Neighbor(*Centre(), 0)->ZonedBy(site, true);
    site->BuildTimeMax = 100.0f;
    // Building makes this bee busy. No frame runs in this test, so it stays so until FinishBuild.
    busy->Build(site, true);

    SleepAllAction sleepAll(queen);
    EXPECT_EQ(sleepAll.Queen(), queen);
    ASSERT_TRUE(sleepAll.CanUse());
    EXPECT_TRUE(sleepAll.DoAction());
    EXPECT_EQ(queen->BeeSleepState, SleepSate::Sleeping);
    EXPECT_EQ(worker->BeeSleepState, SleepSate::Sleeping);
    EXPECT_EQ(busy->BeeSleepState, SleepSate::Awake);
    EXPECT_TRUE(sleepAll.CanUse());  // the busy bee is still awake

    busy->FinishBuild();
    // With the third bee asleep too, nobody is left awake and the command greys out.
    busy->SetSleep(true);
    EXPECT_FALSE(sleepAll.CanUse());
}

TEST_F(BeeCommandsTest, WakeAllNeedsASleeperAndWakesBusyBeesToo) {
    auto* queen = NewBee<QueenBee>(*Centre());
    auto* busy = NewBee<WorkerBee>(*Centre());
    WakeAllAction wakeAll(queen);
    EXPECT_FALSE(wakeAll.CanUse());

    queen->SetSleep(true);
    busy->SetSleep(true);
    // Set after SetSleep to get a bee that is asleep and busy at once: Sleep All passes over busy
    // bees, Wake All must not.
    busy->BeeState = BeeState::Occupied;
    ASSERT_TRUE(wakeAll.CanUse());
    EXPECT_TRUE(wakeAll.DoAction());
    EXPECT_EQ(queen->BeeSleepState, SleepSate::Awake);
    EXPECT_EQ(busy->BeeSleepState, SleepSate::Awake);
    EXPECT_FALSE(wakeAll.CanUse());
}

}  // namespace
