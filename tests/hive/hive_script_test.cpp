// The hive object: the throne and houses it puts on the comb, the comb's list of revealed cells
// and the honey count; and placed things on the comb of a real hive scene.
#include <gtest/gtest.h>
#include "tests/support/small_comb.h"

#include <algorithm>

#include "engine/engine.h"
#include "hive/hex_map_script.h"
#include "hive/hive_script.h"
#include "hive/level_manager.h"
#include "hivescene/game_manager.h"
#include "record/game_loader.h"
#include "tests/hive/placed_kinds.h"
#include "tests/support/fresh_run.h"
#include "ui/tips.h"

using namespace game;
using game::testing::TestHouse;
using game::testing::TestStone;

namespace {

class HiveScriptTest : public testing_support::SmallCombTest {
protected:
    void SetUp() override {
        SmallCombTest::SetUp();
        map = NewMap(6, 6);
        hive = scene->Create<HiveScript>();
        hive->HiveHexMap = map;
    }

    HexMapScript* map = nullptr;
    HiveScript* hive = nullptr;
};

TEST_F(HiveScriptTest, HexRevealedListsEachCoordinateOnce) {
    HexMapSettings settings;
    settings.MaxCols = 6;
    settings.Rows = 6;
    auto* other = scene->Create<HexMapScript>(settings);
    hive->HexRevealed(*map->FindHex(2, 2));
    hive->HexRevealed(*map->FindHex(2, 2));
    hive->HexRevealed(*other->FindHex(2, 2));  // same coordinates, another map
    hive->HexRevealed(*map->FindHex(3, 2));
    EXPECT_EQ(map->ActiveHexes, (std::vector<HexTile*>{map->FindHex(2, 2), map->FindHex(3, 2)}));
    EXPECT_TRUE(other->ActiveHexes.empty());
}

TEST_F(HiveScriptTest, ARevealOfAnotherMapStaysOutOfTheComb) {
    // A garden's cells live in the same scene as the comb; were they listed with the comb's,
    // they would count as honey cells and be stored as comb cells.
    HexMapSettings settings;
    settings.MaxCols = 4;
    settings.Rows = 4;
    auto* garden = scene->Create<HexMapScript>(settings);
    HexTile& outside = *garden->FindHex(1, 1);
    outside.SetToShowing();
    EXPECT_TRUE(map->ActiveHexes.empty());
    EXPECT_EQ(garden->ActiveHexes, (std::vector<HexTile*>{&outside}));
    HexTile& comb = *map->FindHex(1, 1);
    comb.SetToShowing();
    EXPECT_EQ(map->ActiveHexes, (std::vector<HexTile*>{&comb}));
    EXPECT_EQ(hive->HoneyCount(), 1);
}

TEST_F(HiveScriptTest, HoneyCountCountsRevealedCellsOnly) {
    EXPECT_EQ(hive->HoneyCount(), 0);
    map->FindHex(1, 1)->SetToShowing();
    map->FindHex(2, 1)->SetToShowing();
    map->FindHex(3, 1)->SetToShowing();
    map->FindHex(4, 4)->EnableForBuild();
    EXPECT_EQ(hive->HoneyCount(), 3);
    map->FindHex(2, 1)->SetInvisible();
    EXPECT_EQ(hive->HoneyCount(), 2);
}

TEST_F(HiveScriptTest, TheThroneStandsFinishedOnItsCellUnderTheContainer) {
    EXPECT_EQ(hive->AddThrone(*map->FindHex(2, 2)), nullptr);  // no template: nothing is made
    auto* container = scene->Create<engine::Object>();
    container->localPosition = {10.0f, 0.0f, 0.0f};
    hive->BuildingContainer = container;
    hive->ThroneTemplate.Make = [](engine::Scene& s) -> Permanent* {
        auto* throne = s.Create<TestStone>();
        throne->SetBuildingState(BuildingState::UnderConstruction);
        return throne;
    };
    HexTile& cell = *map->FindHex(2, 2);
    cell.SetToShowing();
    Permanent* throne = hive->AddThrone(cell);
    ASSERT_NE(throne, nullptr);
    EXPECT_EQ(throne->GetBuildingState(), BuildingState::Complete);
    EXPECT_EQ(throne->Parent(), container);
    EXPECT_EQ(throne->Position(), cell.Position());
    EXPECT_EQ(throne->LivingHex.Get(), &cell);
    EXPECT_EQ(cell.ZonedPermanent.Get(), throne);
    EXPECT_FALSE(cell.Placable());
}

// Placed things on the comb of a hive scene as the game builds it.
class HiveSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::ResetRun();
        engine.Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
        TipHelper::DEBUG_SHOWTIPS() = false;
        engine.RegisterScene("GameScene", BuildGameScene);
        engine.LoadScene("GameScene");
        engine.RunFrames(2);
        comb = Game::Manager->LevelManager->InsideHexMap;
        hive = engine.ActiveScene()->Create<HiveScript>();
        hive->HiveHexMap = comb;
        hive->ThroneTemplate = MakeTemplate<TestStone, Permanent>();
        hive->HouseTemplate = MakeTemplate<TestHouse, Permanent>();
        centre = comb->FindHex(comb->Cols / 2, comb->Rows / 2);
    }
    void TearDown() override { testing_support::ResetRun(); }

    engine::NullPlatform platform;
    engine::Engine engine{platform};
    HexMapScript* comb = nullptr;
    HiveScript* hive = nullptr;
    HexTile* centre = nullptr;
};

TEST_F(HiveSceneTest, AThingPushedOffAFullRingGoesToTheNextRing) {
    ASSERT_FALSE(comb->ActiveHexes.empty());
    EXPECT_EQ(hive->HoneyCount(), static_cast<int>(comb->ActiveHexes.size()));
    Permanent* throne = hive->AddThrone(*centre);
    ASSERT_NE(throne, nullptr);
    const auto ring = centre->GetNeighbors();
    std::vector<Permanent*> houses;
    for (HexTile* hex : ring) {
        ASSERT_EQ(hex->CurrentState, HexState::Idle);
        houses.push_back(hive->AddHouse(*hex));
    }

    // The dragged house's own cell is still taken while the throne looks for room.
    houses[0]->SetHoveringHex(centre);
    houses[0]->UnGrabbed();
    HexTile* pushedTo = throne->LivingHex.Get();
    ASSERT_NE(pushedTo, nullptr);
    EXPECT_EQ(HexMapScript::HexWalkDistance(*centre, *pushedTo), 2);
    EXPECT_EQ(pushedTo->ZonedPermanent.Get(), throne);
    EXPECT_EQ(centre->ZonedPermanent.Get(), houses[0]);
    EXPECT_TRUE(ring[0]->Placable());
    engine.RunFrames(10);
    EXPECT_EQ(throne->Position(), pushedTo->Position());

    // Trashing in a hive has the hive recount; the cell is free at once.
    houses[1]->Trash();
    EXPECT_TRUE(ring[1]->Placable());
    engine.Frame();
    EXPECT_EQ(engine.ActiveScene()->Count<TestHouse>(), 5u);
}

}  // namespace
