// The garden round a live hive: its plan, the pollen flowers' life, lakes and the trees that
// count them, walks around what stands in the way, and that nothing of it counts for the hive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "garden/flower_script.h"
#include "garden/garden_ground.h"
#include "garden/garden_layout.h"
#include "garden/garden_things.h"
#include "garden/outside_map_script.h"
#include "hive/building.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/input_manager.h"
#include "hive/level_manager.h"
#include "hive/resource_manager.h"
#include "hivescene/hive_snapshot.h"
#include "tests/support/stand_in_hive.h"

using namespace game;

namespace {

class GardenTest : public testing_support::StandInHiveTest {
protected:
    void SetUp() override {
        StandInHiveTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this test
        // the code below would go on with a hive that was not fully set up.
        if (HasFatalFailure())
            return;
        garden = manager->Garden;
        ASSERT_NE(garden, nullptr);
        map = garden->Map.Get();
        ASSERT_NE(map, nullptr);
    }

    // The result is dereferenced at once, so the pair must name a cell of the map: column first,
    // then row.
    HexTile& Cell(int i, int j) { return *map->FindHex(i, j); }
    // The first walker of class T.
    template <class T>
    T* Walker() {
        // A handle that yields null is passed over, because dynamic_cast of null is null.
        for (const auto& w : garden->Walkers())
            if (auto* t = dynamic_cast<T*>(w.Get()))
                return t;
        return nullptr;
    }
    FlowerScript* FirstFlower() {
        return garden->Flowers().empty() ? nullptr : garden->Flowers().front().Get();
    }
    int Wax() { return manager->ResourceManager->RawResources.BeesWax; }
    // Asks the physics for the colliders at the thing's own position and looks for its handle
    // among them, so it tells whether a press there could reach the thing.
    bool HitTestFinds(const engine::Object& thing) {
        std::vector<engine::ColliderHit> hits;
        engine.Physics().CollidersAt(thing.Position().XY(), hits);
        return std::any_of(hits.begin(), hits.end(), [&](const engine::ColliderHit& h) {
            return h.userData == thing.GetHandle().Raw();
        });
    }

    OutsideMapScript* garden = nullptr;
    HexMapScript* map = nullptr;
};

TEST_F(GardenTest, TheGardenIsLaidOutRoundTheHive) {
    EXPECT_TRUE(GardenPlanProblems(GardenPlan()).empty());
    // The hive box and the hedge are not the garden's; the comb keeps only its own cells.
    EXPECT_EQ(Cell(kGardenCols / 2, kGardenRows / 2).CurrentState, HexState::Invisible);
    EXPECT_EQ(Cell(0, 0).CurrentState, HexState::Invisible);
    EXPECT_EQ(Cell(1, 1).CurrentState, HexState::Idle);
    const HexMapScript* comb = manager->LevelManager->InsideHexMap;
    for (const HexTile* cell : comb->ActiveHexes)
        EXPECT_EQ(cell->ParentMap.Get(), comb);
    // Honey room equals the number of comb cells, so a garden cell counted by mistake would show
    // up here.
    EXPECT_EQ(manager->ResourceManager->HoneyMax, static_cast<int>(comb->ActiveHexes.size()));
    ASSERT_NE(Walker<BeeKeeper>(), nullptr);
    ASSERT_NE(Walker<HumanGardener>(), nullptr);
    EXPECT_EQ(Walker<BeeKeeper>()->SelectedDescription(), "Tends to the bees");
    EXPECT_EQ(Walker<HumanGardener>()->SelectedName(), "Gardener lv.1");
    EXPECT_GT(garden->MaxLakes, 0);
    EXPECT_FALSE(garden->Flowers().empty());
}

// The open hive box holds the comb and its building sites with a little room, and no more: it
// grows and moves with the comb instead of standing as large as the comb could ever be.
TEST_F(GardenTest, TheHiveBoxHoldsTheCombAtItsOwnSizeAndGrowsWithIt) {
    GardenGround* ground = engine.FindFirst<GardenGround>();
    ASSERT_NE(ground, nullptr);
    HexMapScript* comb = manager->LevelManager->InsideHexMap;
    // How far the farthest corner of a revealed cell or building site lies from the box's
    // centre, measured the way the box's flat-topped hexagon is (its apothem).
    auto farthestCorner = [&] {
        float farthest = 0.0f;
        auto take = [&](const HexTile& cell) {
            for (const engine::Vec2 corner :
                 HexCorners(cell.Position().XY(), comb->xOffset / std::sqrt(3.0f))) {
                const engine::Vec2 d = corner - ground->HiveCentre;
                farthest = std::max(farthest, std::max(std::abs(d.y), 0.8660254f * std::abs(d.x) +
                                                                          0.5f * std::abs(d.y)));
            }
        };
        for (const HexTile* cell : comb->ActiveHexes) {
            take(*cell);
            for (const HexTile* n : cell->GetNeighbors())
                if (n && n->CurrentState == HexState::Scaffolding)
                    take(*n);
        }
        return farthest;
    };
    struct Stage {
        const char* what;
        void (*grow)(HexMapScript&);
    };
    const Stage stages[] = {
        {"the start ring", [](HexMapScript&) {}},
        {"grown round",
         [](HexMapScript& m) { m.RevealRing(*m.FindHex(m.Cols / 2, m.Rows / 2), 8); }},
        {"grown far to one side",
         [](HexMapScript& m) {
             for (int i = m.Cols / 2; i > 2; --i) {
                 HexTile* cell = m.FindHex(i, m.Rows / 2);
                 cell->SetToShowing();
                 cell->EnableNeighborsForBuild();
             }
         }},
    };
    float before = 0.0f;
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.what);
        stage.grow(*comb);
        engine.Frame();
        ground->FitBoxToComb();  // as every drawing of the ground does
        const float apothem = ground->HiveBoxRadius * 0.8660254f;
        EXPECT_NEAR(farthestCorner(), apothem - GardenGround::kBoxRoom, 1e-3);
        EXPECT_GT(ground->HiveBoxRadius, before);
        before = ground->HiveBoxRadius;
    }
}

TEST_F(GardenTest, APlanThatCannotBeLaidOutIsNamed) {
    const std::vector<std::string_view> plan = GardenPlan();
    // Copied into strings because the plan is handed out as views, which cannot be edited.
    const std::vector<std::string> rows(plan.begin(), plan.end());
    struct Case {
        const char* what;
        void (*spoil)(std::vector<std::string>&);
        const char* problem;
    };
    // The plan is listed from the top while the map counts rows from the bottom, so r[k] is row 40
    // - k: r[3] is row 37 and r[39] is row 1. A cell takes two characters, so cutting two leaves
    // 30 of 31 cells. Odd rows have no leading blank, so r[39][2 * 3] is cell 3.
    const Case cases[] = {
        {"a short row", [](std::vector<std::string>& r) { r[3].resize(r[3].size() - 2); },
         "row 37 has 30 cells, not 31"},
        {"a tree in the hedge", [](std::vector<std::string>& r) { r[0][1] = 'T'; },
         "cell (0, 40) is in the hedge"},
        {"lawn in the hive box",
         [](std::vector<std::string>& r) {
             // The middle row's middle cell (row 20 is even: one blank, then a cell every two).
             r[20][1 + 2 * 15] = '.';
         },
         "cell (15, 20): the hive box is the cells within 9 steps of the middle"},
        {"a second gardener", [](std::vector<std::string>& r) { r[39][2 * 2] = 'G'; },
         "the plan has 1 beekeeper(s) and 2 gardener(s), not one each"},
        {"an unknown mark", [](std::vector<std::string>& r) { r[39][2 * 3] = '?'; },
         "cell (3, 1): unknown mark '?'"},
    };
    for (const Case& c : cases) {
        // Each case spoils a fresh copy, so the faults do not add up from case to case.
        std::vector<std::string> spoilt = rows;
        c.spoil(spoilt);
        const auto problems =
            GardenPlanProblems(std::vector<std::string_view>(spoilt.begin(), spoilt.end()));
        // Only the expected problem is looked for, as one change may raise others beside it.
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end())
            << c.what << ": " << (problems.empty() ? "no problem" : problems.front());
    }
}

TEST_F(GardenTest, SetupScalesPollenByAWholeFactorOfTheLevel) {
    struct Case {
        int level;
        float afterOne, afterTwo;
    };
    // trunc(1.15^(level - 1)): 1 up to level 5, 2 at levels 6 and 7, 3 at level 9.
    const Case cases[] = {{1, 3, 3}, {5, 3, 3}, {6, 6, 12}, {7, 6, 12}, {9, 9, 27}};
    // Setup multiplies whatever PollenMax holds already, so calls compound: at level 9 the factor
    // is 3, and 3 becomes 9 and then 27.
    for (const Case& c : cases) {
        auto* flower = manager->GetScene().Create<FlowerScript>();
        flower->PollenMax = 3.0f;
        flower->Level = c.level;
        flower->Setup();
        EXPECT_EQ(flower->PollenMax, c.afterOne) << "level " << c.level;
        EXPECT_EQ(flower->CurrentPollen, c.afterOne) << "level " << c.level;
        flower->Setup();
        EXPECT_EQ(flower->PollenMax, c.afterTwo) << "level " << c.level;
        flower->Destroy();
    }
    // A new flower sets up twice: once, then again as it is shown.
    HexTile& free = Cell(3, 3);
    ASSERT_TRUE(free.Placable());
    FlowerScript* grown = garden->AddFlower(free, 6, engine::kNoPicture);
    // Run first so that both setups are done: level 6 has factor 2, and 3 becomes 6 and then 12.
    engine.RunFrames(1);
    EXPECT_EQ(grown->PollenMax, 12.0f);
    EXPECT_FALSE(free.Placable());
}

TEST_F(GardenTest, TapsUseAFlowerUpAndItGivesOneWaxThenRests) {
    FlowerScript* flower = FirstFlower();
    ASSERT_NE(flower, nullptr);
    // A rest of two seconds, so that the test can see it end.
    flower->ExhaustTime = 2;
    const int wax = Wax();
    ASSERT_EQ(flower->CurrentPollen, 3.0f);
    EXPECT_TRUE(HitTestFinds(*flower));
    flower->Grabbed();
    flower->Clicked();  // the click of the same tap takes nothing more
    EXPECT_EQ(flower->CurrentPollen, 2.0f);
    flower->Grabbed();
    flower->Grabbed();
    // Three grabs have taken 3 down to 0; the wax and the rest are looked for after the flower has
    // had a frame to act on being empty.
    engine.RunFrames(1);
    EXPECT_EQ(Wax(), wax + 1);
    EXPECT_TRUE(flower->IsExhausted);
    EXPECT_FALSE(flower->CanGrab());
    EXPECT_EQ(flower->ImageColor, flower->ExhaustedColor);
    EXPECT_FALSE(HitTestFinds(*flower));
    flower->Grabbed();  // resting: nothing to take
    // One second is inside the two-second rest; the next 1.2 make 2.2, just past its end.
    RunSeconds(1.0);
    EXPECT_EQ(Wax(), wax + 1);
    RunSeconds(1.2);
    EXPECT_FALSE(flower->IsExhausted);
    EXPECT_EQ(flower->CurrentPollen, 3.0f);
    EXPECT_EQ(flower->ImageColor, engine::Color::White());
    EXPECT_TRUE(HitTestFinds(*flower));
    // Waking up refills the pollen but gives no second wax.
    EXPECT_EQ(Wax(), wax + 1);
}

TEST_F(GardenTest, AFlowerKeptEmptyGivesOneWaxPerRest) {
    FlowerScript* flower = FirstFlower();
    ASSERT_NE(flower, nullptr);
    flower->ExhaustTime = 2;
    const int wax = Wax();
    // Five seconds with its pollen held at 0: it gives at 0 s, 2 s and 4 s.
    for (int frame = 0; frame < 5 * 60; ++frame) {
        // Set again before each frame because the flower refills when its rest ends; emptied at
        // once, it gives wax and rests anew.
        flower->CurrentPollen = 0.0f;
        engine.RunFrames(1);
    }
    EXPECT_EQ(Wax(), wax + 3);
}

TEST_F(GardenTest, ADestroyedLakeFreesItsCellAndTreesCountTheLakesBesideThem) {
    // A free cell with two free neighbours, away from the plan's things.
    HexTile& home = Cell(3, 3);
    ASSERT_TRUE(home.Placable());
    HexTile* left = home.Left;
    HexTile* upLeft = home.UpLeft;
    ASSERT_TRUE(left->Placable() && upLeft->Placable());
    Permanent* lake = garden->AddPermanent(*left, garden->LakeTemplate);
    garden->AddPermanent(*upLeft, garden->LakeTemplate);
    // AddHiveItem returns a more general type, and the cast also proves that what the garden puts
    // on this cell is a tree. It stands complete at once, with no building time.
    auto* tree = dynamic_cast<Tree*>(garden->AddHiveItem(home));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->BuildingState, BuildingState::Complete);
    engine.RunFrames(1);
    EXPECT_EQ(tree->AdjacentLakes, 2);

    lake->Destroy();
    // The lake's object is gone straight after Destroy, while the cell is looked at only after a
    // frame.
    EXPECT_EQ(lake->Object(), nullptr);
    engine.RunFrames(1);
    EXPECT_EQ(left->CurrentZonedState, ZonedState::UnZoned);
    EXPECT_EQ(left->ZonedPermanent.Get(), nullptr);
    // The count is asked for outright, so nothing is claimed here about when a tree counts by
    // itself. Of the two lakes the one at upLeft remains.
    tree->CountLakes();
    EXPECT_EQ(tree->AdjacentLakes, 1);
}

TEST_F(GardenTest, TheGardenerWalksRoundALakeOneCellAtATime) {
    auto* gardener = Walker<HumanGardener>();
    ASSERT_NE(gardener, nullptr);
    HexTile* start = gardener->LivingHex.Get();
    // Lakes straight across the way to the target, two cells to the right.
    HexTile& target = *start->Right->Right;
    ASSERT_TRUE(target.Placable());
    HexTile* wall = start->Right;
    ASSERT_TRUE(wall->Placable() && wall->UpRight->Placable() && wall->DownRight->Placable());
    // The wall and the cells up-left and down-left of it are the three neighbours on the
    // gardener's right-hand side, so the way must begin by going round. A cell that is already
    // taken blocks the way without a lake.
    for (HexTile* cell : {wall, wall->UpLeft, wall->DownLeft})
        if (cell->Placable())
            garden->AddPermanent(*cell, garden->LakeTemplate);
    ASSERT_TRUE(gardener->WalkTo(target));
    // Copied before the first step, because the route ahead is compared whole once the walk is
    // over.
    const std::vector<HexTile*> ahead(gardener->RouteAhead().begin(), gardener->RouteAhead().end());
    // The straight way would be two cells, so a detour has at least three.
    ASSERT_GE(ahead.size(), 3u);
    EXPECT_EQ(ahead.back(), &target);
    std::vector<HexTile*> stood;
    // The limit of 600 frames, ten seconds at 60 a second, makes a walk that never ends fail
    // instead of hang.
    for (int frame = 0; frame < 10 * 60 && gardener->Walking(); ++frame) {
        engine.RunFrames(1);
        HexTile* now = gardener->LivingHex.Get();
        // A cell is noted only when the gardener's cell changes, since one step lasts several
        // frames.
        if (stood.empty() || stood.back() != now) {
            // Each step is to a neighbour, never onto water, and the cell left is free again.
            if (!stood.empty()) {
                const auto n = stood.back()->GetNeighbors();
                EXPECT_NE(std::find(n.begin(), n.end(), now), n.end());
                EXPECT_TRUE(stood.back()->Placable());
            }
            EXPECT_NE(now->ZonedPermanent.Get(), nullptr);
            stood.push_back(now);
        }
    }
    EXPECT_FALSE(gardener->Walking());
    EXPECT_EQ(gardener->LivingHex.Get(), &target);
    // The cells stood on are the promised route in the same order, with none skipped or added.
    EXPECT_EQ(stood, ahead);
    // The cell is bookkeeping; this checks that the figure itself has arrived at the middle of it.
    EXPECT_NEAR((gardener->Position().XY() - target.Position().XY()).Length(), 0.0f, 0.01f);
}

TEST_F(GardenTest, TheBeekeeperIsDraggedToAnotherGardenCellAndALakeStays) {
    auto* keeper = Walker<BeeKeeper>();
    ASSERT_NE(keeper, nullptr);
    HexTile* home = keeper->LivingHex.Get();
    HexTile& target = *home->Left->Left;
    ASSERT_TRUE(target.Placable());
    RunSeconds(1.0);  // the curtain opens before anything can be pressed
    engine::Camera& camera = engine.MainCamera();
    camera.position = keeper->Position().XY();
    camera.orthographicSize = 8.0f;
    // Presses at one world point, holds still for 30 frames, half a second at 60 a second, then
    // moves and lets go. The points are turned into screen places with the camera as it stands at
    // the call, so the camera must be set before dragging.
    auto drag = [&](engine::Vec2 from, engine::Vec2 to) {
        engine.Input().MovePointer(camera.WorldToScreen(from));
        engine.Input().PressPointer(camera.WorldToScreen(from));
        engine.RunFrames(30);
        engine.Input().MovePointer(camera.WorldToScreen(to));
        engine.RunFrames(2);
        engine.Input().ReleasePointer();
        engine.RunFrames(2);
    };
    drag(home->Position().XY(), target.Position().XY());
    EXPECT_EQ(keeper->LivingHex.Get(), &target);
    EXPECT_EQ(target.ZonedPermanent.Get(), keeper);
    EXPECT_TRUE(home->Placable());

    // A lake is selected by a press but does not move.
    HexTile& water = *target.Left;
    ASSERT_TRUE(water.Placable());
    Permanent* lake = garden->AddPermanent(water, garden->LakeTemplate);
    // Centred on the lake first, so that both ends of the second drag lie near the middle of the
    // view.
    camera.position = water.Position().XY();
    drag(water.Position().XY(), water.Left->Position().XY());
    EXPECT_EQ(lake->LivingHex.Get(), &water);
    EXPECT_EQ(water.ZonedPermanent.Get(), lake);
}

TEST_F(GardenTest, AWayThatDoesNotExistIsRefused) {
    auto* keeper = Walker<BeeKeeper>();
    ASSERT_NE(keeper, nullptr);
    // A free cell ringed by lakes.
    HexTile& island = Cell(3, 3);
    ASSERT_TRUE(island.Placable());
    for (HexTile* n : island.GetNeighbors())
        garden->AddPermanent(*n, garden->LakeTemplate);
    // The island itself is free, so the refusal comes from the search finding no way in, not from
    // the target being taken.
    EXPECT_FALSE(keeper->WalkTo(island));
    EXPECT_FALSE(keeper->Walking());
    // Water, a flower's cell and the hive box cannot be walked onto either.
    EXPECT_FALSE(keeper->WalkTo(*island.Left));
    EXPECT_FALSE(keeper->WalkTo(*FirstFlower()->Cell.Get()));
    EXPECT_FALSE(keeper->WalkTo(Cell(kGardenCols / 2, kGardenRows / 2)));

    // Sent there by a tap, it stays, and the player is told.
    manager->Input->InvokeSelect(keeper);
    ASSERT_EQ(garden->SelectedWalker(), keeper);
    garden->OnEmptyTap(island.Position().XY());
    EXPECT_FALSE(keeper->Walking());
    engine.RunFrames(1);
    bool told = false;
    // Searches all texts of the scene, as the test has no handle on the one that carries the
    // message.
    for (engine::Text* t : manager->GetScene().All<engine::Text>())
        told = told || t->text == "No way there";
    EXPECT_TRUE(told);
}

TEST_F(GardenTest, WhatStandsInTheGardenCountsForNothingInTheHive) {
    const int population = manager->ResourceManager->PopulationMax;
    Building* house = garden->AddHouse(Cell(3, 3));
    ASSERT_NE(house, nullptr);
    EXPECT_TRUE(house->InGarden());
    // Recomputed outright, so that the house would have raised the limit if it were counted.
    manager->ResourceManager->UpdateBuildingEffect();
    EXPECT_EQ(manager->ResourceManager->PopulationMax, population);
    HiveProgress progress;
    // The time passed in is a blank one, as only the stored cells and buildings are looked at.
    CaptureHive(*manager, progress, engine::LocalDateTime{});
    // Garden cells are hex tiles like the comb's, so equal counts show that none slipped into the
    // record.
    EXPECT_EQ(progress.ActiveHexes.size(), manager->LevelManager->InsideHexMap->ActiveHexes.size());
    for (const auto& b : progress.Buildings)
        EXPECT_NE(b.buildingType, "Tree") << "a garden tree was stored with the hive";
    // Neither the house just added nor anything from the plan is stored.
    EXPECT_EQ(progress.Buildings.size(), 1u);  // the throne
}

}  // namespace
