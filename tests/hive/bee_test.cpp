// Bees in a live hive: where they fly next, what they do on arrival, producing and building,
// sleep, grabbing and trashing, the castes' own work and the hive adding a bee.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "hive/hive_script.h"
#include "tests/hive/inhabited_hive.h"

using namespace game;
using game::testing::TestHouse;

namespace {

// Fixture for tests that drive bees in a populated hive. A test either steps the engine, so that
// the bee's own frame behaviour runs, or calls the bee directly with Interact, Build or DoAction.
// It then compares three views of the result: what the cell holds, which job the bee's Buildable
// handle names, and the bee's state.
class BeeTest : public testing_support::InhabitedHiveTest {
protected:
    // Runs frames until the bee has ended its flight; false if it never arrives.
    bool RunUntilArrived(InsideBee& bee, int maxFrames = 240) {
        // The limit keeps a bee that never lands from hanging the test. At 60 frames to the
        // second, the default of 240 allows four seconds of flight.
        for (int k = 0; k < maxFrames && bee.movingToward; ++k)
            engine.Frame();
        // A bee that has no target at the start counts as arrived without a single frame, so set
        // movingToward before calling this.
        return !bee.movingToward;
    }

    // The cells picked by `times` fresh decisions of `bee` from where it is now.
    std::set<HexTile*> Picks(InsideBee& bee, int times, bool keepLast = false) {
        // A set drops repeated picks, so the result tells which cells can be chosen but not how
        // often.
        std::set<HexTile*> picked;
        const engine::Handle<HexTile> last = bee.lastInteracted;
        for (int k = 0; k < times; ++k) {
            // Clearing the target makes each round report its own decision. A DoAction that chose
            // nothing puts a null into the set instead of repeating the previous pick.
            bee.movingToward = nullptr;
            // With keepLast the bee decides from the same last cell in every round. Without it the
            // bee has no last cell and must choose by its position, as a new bee does.
            bee.lastInteracted = keepLast ? last : engine::Handle<HexTile>();
            // No frame runs between the decisions, so the bee does not fly off toward one pick
            // before the next is made.
            bee.DoAction();
            picked.insert(bee.movingToward.Get());
        }
        return picked;
    }

    // A house site of `work` seconds on `cell`.
    TestHouse* NewSite(HexTile& cell, float work = 10.0f) {
        auto* site = scene->Create<TestHouse>();
        cell.ZonedBy(site, true);
        // The work is counted in the units a bee adds at one per second in live play, so 10 means
        // ten seconds at the site.
        site->BuildTimeMax = work;
        return site;
    }
};

TEST_F(BeeTest, ProducersPlantAnItemOfTheirLevelAndWorkOnIt) {
    HiveHex* centre = Centre();
    HiveHex* occupied = Neighbor(*centre, 0);
    PutStone(*occupied);
    struct Case {
        InsideBee* bee;
        HiveHex* cell;
        std::string_view item;
    };
    // Every bee gets a cell of its own, neighbours 1 to 3, because a planted item occupies its
    // cell. Neighbour 0 already holds the stone that all three must refuse.
    const Case cases[] = {
        {NewBee<WorkerBee>(*centre, 2), Neighbor(*centre, 1), HiveBeesWax::kKind},
        {NewBee<ConstructionBee>(*centre, 2), Neighbor(*centre, 2), HiveNectar::kKind},
        {NewBee<BakerBee>(*centre, 2), Neighbor(*centre, 3), HiveBeeBread::kKind},
    };
    for (const Case& c : cases) {
        InsideBee* bee = c.bee;
        SCOPED_TRACE(std::string(bee->KindText()));
        // The refusal is tested while the bee still has no job, so the empty Buildable afterwards
        // shows that a refused cell starts nothing.
        EXPECT_FALSE(bee->Interact(*occupied));
        EXPECT_FALSE(bee->Buildable);

        ASSERT_TRUE(bee->Interact(*c.cell));
        // The cast gives null for an empty cell and also for a placed thing that is no hive item,
        // so the next check covers both.
        auto* item = dynamic_cast<HiveItem*>(c.cell->ZonedPermanent.Get());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->KindText(), c.item);
        EXPECT_EQ(item->Level, 2);
        EXPECT_EQ(item->BuildingState, BuildingState::UnderConstruction);
        EXPECT_EQ(bee->Buildable.Get(), static_cast<IBuildable*>(item));
        // Production is not an order: the bee stays free for the player.
        EXPECT_EQ(bee->BeeState, BeeState::Ready);
    }
}

TEST_F(BeeTest, ProducedItemIsFinishedAfterItsProductionTime) {
    HiveHex* cell = Centre();
    // The bee starts on the very cell it will work on, which keeps travel out of the measured
    // time.
    auto* bee = NewBee<WorkerBee>(*cell);
    ASSERT_TRUE(bee->Interact(*cell));
    auto* item = dynamic_cast<HiveItem*>(cell->ZonedPermanent.Get());
    ASSERT_NE(item, nullptr);
    int completions = 0;
    // The subscription is held in a variable so that it lasts to the end of the test. It is
    // declared after completions and is therefore destroyed before the counter its callback refers
    // to.
    engine::Subscription sub = levels->OnBuildingComplete.Subscribe(
        [&](IBuildable* done) { completions += done == item; });
    // The two runs bracket the finish. With a BuildTimeMax of 10 the state is read at 9.5 seconds
    // and again at 10.5, which leaves room for frame rounding on both sides.
    RunSeconds(item->BuildTimeMax - 0.5f);
    EXPECT_EQ(item->BuildingState, BuildingState::UnderConstruction);
    RunSeconds(1.0);
    EXPECT_EQ(item->BuildingState, BuildingState::Complete);
    // Frames go on for about half a second after the finish, so a count of one also shows that the
    // event is not raised again.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(bee->Buildable);
}

TEST_F(BeeTest, GrabbedProducerLosesItsItemAndStartsIdle) {
    HiveHex* cell = Centre();
    auto* bee = NewBee<WorkerBee>(*cell);
    ASSERT_TRUE(bee->Interact(*cell));
    engine::Handle<Permanent> item = cell->ZonedPermanent;
    ASSERT_TRUE(item);
    // The last cell is set by hand so that finding it empty after the grab proves that Grabbed
    // clears it.
    bee->lastInteracted = static_cast<HexTile*>(cell);

    bee->Grabbed();
    EXPECT_TRUE(bee->GrabbedByPlayer);
    EXPECT_FALSE(bee->Buildable);
    EXPECT_FALSE(bee->lastInteracted);
    // The cell is free as soon as Grabbed returns, before any frame. The item's own handle is read
    // only after frames have run.
    EXPECT_TRUE(cell->Placable());
    // Twice the waiting time would make a free bee decide on the next frame. A held bee must reset
    // the count and stay without a target instead.
    bee->IdleTime = bee->WaitTime * 2;
    const engine::Vec3 heldAt = bee->Position();
    RunSeconds(1.0);
    EXPECT_FALSE(item);
    EXPECT_EQ(bee->IdleTime, 0.0f);
    EXPECT_FALSE(bee->movingToward);
    EXPECT_EQ(bee->Position(), heldAt);

    // Release does not send the bee off at once. Its idle time was held at zero, so it has to wait
    // its full WaitTime before it decides.
    bee->UnGrabbed();
    EXPECT_FALSE(bee->GrabbedByPlayer);
    EXPECT_FALSE(bee->movingToward);
}

TEST_F(BeeTest, SleepingBeeIsFrozenAndWakingCancelsItsJob) {
    HiveHex* cell = Neighbor(*Centre(), 1);
    auto* bee = NewBee<WorkerBee>(*Centre());
    ASSERT_TRUE(bee->Interact(*cell));  // the item is one cell away from the bee
    engine::Handle<Permanent> item = cell->ZonedPermanent;
    const engine::Vec3 before = bee->Position();

    bee->SetSleep(true);
    EXPECT_EQ(bee->BeeSleepState, SleepSate::Sleeping);
    EXPECT_NE(bee->ImageColor, engine::Color::White());
    EXPECT_TRUE(bee->SleepParticles);
    // An awake bee could add up to two units of work in this time. Progress of exactly zero, with
    // the job still held, shows that sleep pauses the work and does not drop it.
    RunSeconds(2.0);
    EXPECT_EQ(bee->Position(), before);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->BuildTime, 0.0f);
    EXPECT_EQ(bee->Buildable.Get(), static_cast<IBuildable*>(item.Get()));

    bee->SetSleep(true);  // already asleep: nothing changes
    EXPECT_EQ(bee->BeeSleepState, SleepSate::Sleeping);

    bee->SetSleep(false);
    // The item and the particles are checked through handles, so a frame runs first to let the
    // destroyed objects go.
    engine.Frame();
    EXPECT_EQ(bee->BeeSleepState, SleepSate::Awake);
    EXPECT_EQ(bee->ImageColor, engine::Color::White());
    EXPECT_FALSE(bee->SleepParticles);
    EXPECT_FALSE(bee->Buildable);
    EXPECT_FALSE(item);
    EXPECT_TRUE(cell->Placable());
}

// Unlike production, an ordered build makes the bee Occupied. That state blocks grabbing,
// trashing, sleep and further orders until the site is complete.
TEST_F(BeeTest, OrderedBuildKeepsTheBeeOccupiedUntilFinished) {
    auto* bee = NewBee<WorkerBee>(*Centre());
    TestHouse* site = NewSite(*Neighbor(*Centre(), 2), 1.0f);
    bee->Build(site, true);
    EXPECT_EQ(bee->BeeState, BeeState::Occupied);
    EXPECT_EQ(site->BuildingBee, bee);
    EXPECT_FALSE(bee->CanGrab());
    EXPECT_FALSE(bee->CanTrash());
    EXPECT_FALSE(bee->AvailibleToBuild().Fulfilled);
    // The message names the condition that is needed, not the present state, so it reads the same
    // although the condition is not met.
    EXPECT_EQ(bee->AvailibleToBuild().Message, "Bee is Ready");
    // The toggle must have no effect here. A bee that fell asleep would stop working, and the site
    // could not complete in the run below.
    bee->ToggleSleep();
    EXPECT_EQ(bee->BeeSleepState, SleepSate::Awake);

    IBuildable* completed = nullptr;
    engine::Subscription sub =
        levels->OnBuildingComplete.Subscribe([&](IBuildable* done) { completed = done; });
    // The site needs one second of work, so the second one is there for the flight to the
    // neighbouring cell.
    RunSeconds(2.0);
    EXPECT_EQ(completed, static_cast<IBuildable*>(site));
    EXPECT_EQ(site->BuildingState, BuildingState::Complete);
    // Completion undoes the link from both ends: the site forgets its bee and the bee becomes
    // Ready again.
    EXPECT_EQ(site->BuildingBee, nullptr);
    EXPECT_EQ(bee->BeeState, BeeState::Ready);
    EXPECT_TRUE(bee->CanGrab());
    EXPECT_TRUE(bee->AvailibleToBuild().Fulfilled);
}

TEST_F(BeeTest, BeeWhoseSiteVanishesIsFreeAgain) {
    auto* bee = NewBee<WorkerBee>(*Centre());
    TestHouse* site = NewSite(*Neighbor(*Centre(), 2));
    bee->Build(site, true);
    // The site goes without the bee being told, so the bee has to notice the lost job by itself.
    // Two frames leave time for the removal and for the bee's own update.
    site->Destroy();
    engine.RunFrames(2);
    EXPECT_FALSE(bee->Buildable);
    EXPECT_EQ(bee->BeeState, BeeState::Ready);
    EXPECT_FALSE(bee->IsWorking());
}

TEST_F(BeeTest, ANewJobAbandonsAndTrashesTheOldOne) {
    HiveHex* cell = Centre();
    auto* bee = NewBee<WorkerBee>(*cell);
    ASSERT_TRUE(bee->Interact(*cell));
    engine::Handle<Permanent> item = cell->ZonedPermanent;
    TestHouse* site = NewSite(*Neighbor(*cell, 3));
    bee->Build(site, true);
    engine.Frame();
    EXPECT_FALSE(item);
    EXPECT_TRUE(cell->Placable());
    // Giving up the old item must not wipe the new job, so the handle has to name the house site
    // after the old cell has been freed.
    EXPECT_EQ(bee->Buildable.Get(), static_cast<IBuildable*>(site));
}

TEST_F(BeeTest, FullQueenLaysOnlyOnAnEmptyCellWhileThereIsRoom) {
    struct Case {
        const char* name;
        bool occupied;
        bool room;
        bool lays;
    };
    const Case cases[] = {
        {"empty cell, room", false, true, true},
        {"occupied cell", true, true, false},
        {"population at its maximum", false, false, false},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HiveHex* cell = Neighbor(*Centre(), k++);
        auto* queen = NewBee<QueenBee>(*cell);
        // A full queen goes straight to laying. With less in her, the call would count as a meal
        // and return true even where no egg can be laid.
        queen->FullNess = queen->FullNessMax;
        if (c.occupied)
            PutStone(*cell);
        // The count is refreshed in each round because the bees of earlier rounds are still in the
        // hive. The maximum is then set to leave exactly one place or none: with 8 counted, 9 or
        // 8.
        resources->UpdatePopulation();
        resources->PopulationMax = resources->Population + (c.room ? 1 : 0);
        EXPECT_EQ(queen->Interact(*cell), c.lays);
        EXPECT_EQ(dynamic_cast<Egg*>(cell->ZonedPermanent.Get()) != nullptr, c.lays);
        EXPECT_EQ(queen->FullNess, queen->FullNessMax);  // laying does not empty her
    }
}

TEST_F(BeeTest, QueenEatsUntilFullThenLays) {
    HiveHex* cell = Centre();
    auto* queen = NewBee<QueenBee>(*cell);
    // The high maximum makes sure that lack of room is not what keeps her from laying.
    resources->PopulationMax = 100;
    int meals = 0;
    // Interact returns true for a meal and for laying alike, so the cell tells them apart: it is
    // still unzoned after a meal. If three meals fill her, the fourth call lays and is not
    // counted. The limit of ten ends the loop if she never lays.
    while (meals < 10 && cell->CurrentZonedState == ZonedState::UnZoned) {
        EXPECT_TRUE(queen->Interact(*cell));
        if (cell->CurrentZonedState == ZonedState::UnZoned)
            ++meals;
    }
    EXPECT_EQ(meals, QueenBee::kFullNessMax / QueenBee::kFullNessPerEat);
    EXPECT_NE(dynamic_cast<Egg*>(cell->ZonedPermanent.Get()), nullptr);
    EXPECT_EQ(queen->GetProgress(), queen->GetMax());
}

TEST_F(BeeTest, NewBeeChoosesAmongTheThreeNearestCells) {
    // The centre, its right neighbour and the cell above both meet in one corner.
    HiveHex* centre = Centre();
    HiveHex* right = dynamic_cast<HiveHex*>(centre->Right);
    HiveHex* above = dynamic_cast<HiveHex*>(centre->UpRight);
    ASSERT_EQ(above, dynamic_cast<HiveHex*>(right->UpLeft));
    // On a grid of regular hexes the mean of the three centres is the corner they share. For
    // centres (0, 0), (2, 0) and (1, 1.73) it is (1, 0.58), about 1.15 from each, while the next
    // cells are about 2.31 away.
    const engine::Vec3 corner =
        (centre->Position() + right->Position() + above->Position()) * (1.0f / 3.0f);
    struct Case {
        const char* name;
        bool rightHidden;
        std::set<HexTile*> picks;
    };
    const Case cases[] = {
        {"all three revealed", false, {centre, right, above}},
        {"one of them a building site", true, {centre, above}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The state is set in both directions, so no case depends on the one before. With the
        // right cell hidden two choices remain: no fourth cell takes its place.
        right->CurrentState = c.rightHidden ? HexState::Scaffolding : HexState::Idle;
        auto* bee = NewBee<WorkerBee>(*centre);
        bee->SetPosition(corner);
        // The choice varies, so many decisions are needed to see every candidate. If three cells
        // are equally likely, 60 draws miss one of them less than once in ten billion runs.
        EXPECT_EQ(Picks(*bee, 60), c.picks);
    }
}

TEST_F(BeeTest, NextCellIsAFreeNeighbourOfTheLastCell) {
    HiveHex* centre = Centre();
    struct Case {
        const char* name;
        int stones;  // neighbours 0..stones-1 are occupied
    };
    for (const Case& c : {Case{"five of six occupied", 5}, Case{"all six occupied", 6}}) {
        SCOPED_TRACE(c.name);
        std::set<HexTile*> expected;
        for (int k = 0; k < 6; ++k) {
            HiveHex* n = Neighbor(*centre, k);
            // The second case finds the five stones of the first still in place, so only cells
            // that are still free get one.
            if (k < c.stones && n->CurrentZonedState == ZonedState::UnZoned)
                PutStone(*n);
            // With five stones only neighbour 5 is expected. With six, every neighbour is: when
            // none is free, the bee may still fly to an occupied one.
            if (k >= c.stones || c.stones == 6)
                expected.insert(n);
        }
        auto* bee = NewBee<WorkerBee>(*centre);
        bee->lastInteracted = static_cast<HexTile*>(centre);
        EXPECT_EQ(Picks(*bee, 60, true), expected);
    }
}

TEST_F(BeeTest, BoxedInBeeJumpsToAnyRevealedCell) {
    // A hidden corner of the field: no neighbour is revealed.
    HexTile* far = map->FindHex(1, 1);
    auto* bee = NewBee<WorkerBee>(*far);
    bee->lastInteracted = far;
    const std::set<HexTile*> picks = Picks(*bee, 60, true);
    const std::set<HexTile*> revealed(map->ActiveHexes.begin(), map->ActiveHexes.end());
    // std::includes needs both ranges sorted the same way, which is why the active cells are
    // copied into a set. A decision without a target would fail here too, as null is no revealed
    // cell.
    EXPECT_TRUE(std::includes(revealed.begin(), revealed.end(), picks.begin(), picks.end()));
    // More than three different cells rules out that the bee merely fell back to the three nearest
    // ones.
    EXPECT_GT(picks.size(), 3u);
}

TEST_F(BeeTest, ArrivalInteractsOnlyWithRevealedCells) {
    HexTile* site = nullptr;
    // Any building site will do, so the loop simply keeps the last one it meets.
    for (HexTile* cell : map->AllHexes)
        if (cell->CurrentState == HexState::Scaffolding)
            site = cell;
    ASSERT_NE(site, nullptr);
    struct Case {
        const char* name;
        HiveHex* target;
        int ticks;
    };
    const Case cases[] = {
        {"revealed cell", Centre(), 1},
        {"building site", dynamic_cast<HiveHex*>(site), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* bee = NewBee<WorkerBee>(*c.target);
        bee->SetPosition(c.target->Position() + engine::Vec3{0.6f, 0.0f, 0.0f});
        // The target is given by hand because the bee's own choice leaves out building sites. This
        // stands for a cell that is not revealed when the bee lands.
        bee->movingToward = c.target;
        int ticks = 0;
        engine::Subscription sub = levels->OnObjectiveTick.Subscribe([&](float) { ++ticks; });
        ASSERT_TRUE(RunUntilArrived(*bee));
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(static_cast<bool>(bee->Buildable), c.ticks == 1);
        // The cell becomes the last one even when the bee could do nothing there, so its next
        // choice starts from where it landed.
        EXPECT_EQ(bee->lastInteracted.Get(), static_cast<HexTile*>(c.target));
        // The job and the bee are removed before the next round, where a leftover worker could
        // raise ticks of its own and spoil the count.
        bee->CancelActions();
        bee->Destroy();
    }
}

TEST_F(BeeTest, DecidesOnlyOnceIdleTimeExceedsWaitTime) {
    engine.Time().SetTimeScale(0.0f);  // frames add no idle time
    auto* bee = NewBee<WorkerBee>(*Centre());
    // An idle time equal to the limit is not enough, as the comparison is strict.
    bee->IdleTime = bee->WaitTime;
    engine.Frame();
    EXPECT_FALSE(bee->movingToward);
    EXPECT_EQ(bee->IdleTime, bee->WaitTime);

    // This is the smallest float above the limit: for a WaitTime of 2 it is about 2.0000002. The
    // least possible excess must trigger the decision.
    bee->IdleTime = std::nextafter(bee->WaitTime, 100.0f);
    engine.Frame();
    EXPECT_TRUE(bee->movingToward);
    EXPECT_EQ(bee->IdleTime, 0.0f);
}

TEST_F(BeeTest, CatchUpBuildsAtLevelUnitsPerSecondButLiveWorkDoesNot) {
    struct Case {
        int level;
        float seconds;
        float progress;
        bool finished;
    };
    // Catch-up progress is level times seconds: level 3 for 2 seconds gives 6 of 10 units, and
    // level 5 gives all 10 and finishes the site.
    const Case cases[] = {{1, 2.0f, 2.0f, false}, {3, 2.0f, 6.0f, false}, {5, 2.0f, 10.0f, true}};
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        TestHouse* site = NewSite(*Neighbor(*Centre(), k++), 10.0f);
        auto* bee = NewBee<WorkerBee>(*Centre(), c.level);
        EXPECT_EQ(bee->ResumeBuild(site, c.seconds, true), c.finished);
        EXPECT_FLOAT_EQ(site->BuildTime, c.progress);
        // Catching up places the bee at the site directly, without a flight.
        EXPECT_EQ(bee->Position().XY(), site->Position().XY());
        EXPECT_EQ(bee->BeeState, BeeState::Occupied);
        if (c.finished) {
            // ResumeBuild only reports that the work is done and leaves the bee Occupied, so the
            // caller has to end the job with FinishBuild.
            bee->FinishBuild();
            continue;
        }
        engine.RunFrames(60);  // one second on the comb adds one unit, whatever the level
        // The level 3 site goes from 6 to 7 and not to 9. The tolerance covers the rounding of
        // sixty small additions.
        EXPECT_NEAR(site->BuildTime, c.progress + 1.0f, 1e-3f);
    }
}

TEST_F(BeeTest, IdleTimeGatheredOfflineAddsUpAndResets) {
    auto* bee = NewBee<WorkerBee>(*Centre());
    EXPECT_FLOAT_EQ(bee->AdvanceIdle(90.0f), 90.0f);
    // A negative step is taken off the sum: 90 minus 30 leaves 60. The returned value is the total
    // so far, not the step.
    EXPECT_FLOAT_EQ(bee->AdvanceIdle(-30.0f), 60.0f);
    bee->ResetIdleBuildTime();
    EXPECT_FLOAT_EQ(bee->AdvanceIdle(5.0f), 5.0f);
}

TEST_F(BeeTest, TrashedBeeTakesItsJobAlongAndFreesItsRoom) {
    HiveHex* cell = Centre();
    auto* bee = NewBee<WorkerBee>(*cell, 1, 2);
    resources->UpdatePopulation();
    const int before = resources->Population;
    ASSERT_TRUE(bee->Interact(*cell));
    engine::Handle<Permanent> item = cell->ZonedPermanent;
    // The raw pointer must not be used once the bee is gone, so a handle watches for its removal.
    engine::Handle<InsideBee> handle = bee;
    ASSERT_TRUE(bee->CanTrash());
    bee->Trash();
    // Both places are free before any frame has run. The bee's own cost drops to zero as well, so
    // a recount made before it is removed does not include it.
    EXPECT_EQ(resources->Population, before - 2);
    EXPECT_EQ(bee->GetSupplyCost(), 0);
    engine.Frame();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(item);
    EXPECT_TRUE(cell->Placable());

    auto* queen = NewBee<QueenBee>(*cell);
    EXPECT_FALSE(queen->CanTrash());
}

TEST_F(BeeTest, HitTestFindsTheBeeWhereItIs) {
    auto* bee = NewBee<WorkerBee>(*Centre());
    auto found = [&](engine::Vec3 at) {
        std::vector<engine::ColliderHit> hits;
        engine.Physics().CollidersAt(at.XY(), hits);
        // A hit counts only if it carries this bee's handle along with the tag and the trigger
        // flag, so another collider at the same point cannot pass for it.
        return std::any_of(hits.begin(), hits.end(), [&](const engine::ColliderHit& h) {
            return h.userData == bee->GetHandle().Raw() && h.tag == "InsideBee" && h.isTrigger;
        });
    };
    const engine::Vec3 old = bee->Position();
    bee->SetPosition(old + engine::Vec3{3.0f, 0.0f, 0.0f});
    // The frame lets the collider follow the bee to its new place. Disabling it further down works
    // without one.
    engine.Frame();
    EXPECT_TRUE(found(bee->Position()));
    EXPECT_FALSE(found(old));
    bee->DisableCollider();
    EXPECT_FALSE(found(bee->Position()));
}

TEST_F(BeeTest, BeesDrawAboveEveryPlacedThing) {
    // The lower left corner draws in front of every other placed thing.
    HexTile* front = map->FindHex(0, 0);
    auto* stone = PutStone(*front);
    // The stone's order is brought up to date by hand for its cell. The bee gets its own in the
    // frame below.
    stone->UpdateSortOrder();
    auto* bee = NewBee<WorkerBee>(*front);
    engine.Frame();
    EXPECT_GT(bee->sortingOrder, stone->sortingOrder);
}

TEST_F(BeeTest, SleepingBeeIsDrawnGrey) {
    auto* bee = NewBee<WorkerBee>(*Centre());
    engine::Camera camera;
    camera.position = bee->Position().XY();
    engine::DrawList list;
    bee->BeeImage = engine::kNoPicture;
    bee->Draw(list, camera);  // the placeholder bee
    // Without this check an empty list would pass the loop below without testing anything.
    ASSERT_GT(list.Size(), 0u);
    for (const engine::DrawCommand& command : list.Commands())
        EXPECT_NE(command.kind, engine::DrawCommand::Kind::Picture);

    constexpr engine::PictureId kPicture = 7;
    bee->BeeImage = kPicture;
    for (const bool asleep : {false, true}) {
        SCOPED_TRACE(asleep);
        bee->SetSleep(asleep);
        // Drawing adds to the list, so the command of the previous round has to go before the size
        // is checked.
        list.Clear();
        bee->Draw(list, camera);
        ASSERT_EQ(list.Size(), 1u);
        const engine::DrawCommand& picture = list.Commands()[0];
        EXPECT_EQ(picture.picture, kPicture);
        EXPECT_EQ(picture.color, asleep ? InsideBee::kSleepGrey : engine::Color::White());
    }
}

TEST_F(BeeTest, NamesCarryTheLevelOnlyForQueenAndWorker) {
    HiveHex* cell = Centre();
    EXPECT_EQ(NewBee<QueenBee>(*cell, 2)->SelectedName(), "Queen 2");
    EXPECT_EQ(NewBee<WorkerBee>(*cell, 3)->SelectedName(), "Worker 3");
    // The level is 3 here as well, which shows that the name leaves it out and does not just lack
    // one.
    EXPECT_EQ(NewBee<ConstructionBee>(*cell, 3)->SelectedName(), "Forager");
}

TEST_F(BeeTest, MilitaryQueenLaysABlueLarvaOnceHerMealsAreDone) {
    HiveHex* empty = Centre();
    HiveHex* occupied = Neighbor(*empty, 0);
    PutStone(*occupied);
    auto* queen = NewBee<MilitaryQueen>(*empty, 2);
    // The number of meals grows with the level: with a HoneyMax of 5, a level 2 queen needs 7.
    const int meals = queen->Level + queen->HoneyMax;
    for (int k = 0; k < meals; ++k)
        EXPECT_TRUE(queen->Interact(*empty));
    EXPECT_EQ(queen->HoneyCollected, meals);
    EXPECT_EQ(empty->CurrentZonedState, ZonedState::UnZoned);

    // Meals done, but the cell holds a thing: the count starts over without a larva.
    EXPECT_TRUE(queen->Interact(*occupied));
    EXPECT_EQ(queen->HoneyCollected, 0);
    EXPECT_NE(dynamic_cast<game::testing::TestStone*>(occupied->ZonedPermanent.Get()), nullptr);

    // The refused attempt used up the first round of meals, so a full second round is needed. Only
    // the call after it lays the larva.
    for (int k = 0; k < meals; ++k)
        EXPECT_TRUE(queen->Interact(*empty));
    EXPECT_TRUE(queen->Interact(*empty));
    auto* larva = dynamic_cast<MilitaryQueenLarvae*>(empty->ZonedPermanent.Get());
    ASSERT_NE(larva, nullptr);
    EXPECT_EQ(larva->LivingHex.Get(), static_cast<HexTile*>(empty));
    EXPECT_EQ(larva->ImageColor, MilitaryQueen::kLarvaTint);
    EXPECT_EQ(queen->HoneyCollected, 0);
}

TEST_F(BeeTest, HiveAddsABeeWithANewIdentityOnARevealedCell) {
    HiveScript* hive = manager->InsideHive;
    ASSERT_NE(hive, nullptr);
    auto* first = hive->AddBee<WorkerBee>(2);
    auto* second = hive->AddBee<QueenBee>(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->Level, 2);
    EXPECT_EQ(first->SupplyCost, 1);
    // A default Identity means that none was given, so this shows that AddBee assigned one.
    EXPECT_NE(first->ID, Identity{});
    EXPECT_NE(first->ID, second->ID);
    // The casts give the list one common element type, as it cannot be deduced from two different
    // pointer types.
    for (InsideBee* bee : {static_cast<InsideBee*>(first), static_cast<InsideBee*>(second)}) {
        HexTile* under = map->NearestHex(bee->Position().XY());
        ASSERT_NE(under, nullptr);
        EXPECT_EQ(under->Position(), bee->Position());
        EXPECT_EQ(under->CurrentState, HexState::Idle);
    }
}

}  // namespace
