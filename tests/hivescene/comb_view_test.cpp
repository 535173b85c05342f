// The hive camera as the player finds it when a hive opens: the whole revealed comb framed in
// the band between the HUD's resource bar and its selection panel, for a new hive and for a
// restored one, and the pan bounds still reaching the comb once it has grown in the open hive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/input_manager.h"
#include "hive/level_manager.h"
#include "hive/pinch_zoom.h"
#include "hivescene/comb_view.h"
#include "tests/support/saved_hive.h"
#include "ui/shared_ui.h"

using namespace game;

namespace {

// A record of a grown comb off to one side of its throne at (22, 22): every cell within
// `radius` steps, and an arm reaching left to column 4.
HiveProgress LopsidedComb(int radius) {
    HiveProgress p;
    for (int j = 0; j < kFieldSize; ++j)
        for (int i = 0; i < kFieldSize; ++i)
            if (HexMapScript::HexWalkDistance(i, j, 22, 22) <= radius ||
                (j == 22 && i >= 4 && i < 22))
                p.ActiveHexes.push_back({i, j, 0.0f});
    p.Buildings.push_back({22, 22, "Throne", 1, 100.0f, ""});
    p.Bees.push_back({"QueenBee", 1, "0a000000-0000-4000-8000-000000000001", 1});
    p.Resources = {10, 3, 0};
    return p;
}

class CombViewTest : public testing_support::SavedHiveTest {
protected:
    HexMapScript& Map() { return *Manager().LevelManager->InsideHexMap; }
    PinchZoom& Camera() { return *Manager().Input->PinchZoom; }
    // The revealed cells whose centre is not on screen inside the HUD's free band.
    std::vector<std::string> CellsOutsideTheBand() {
        const ScreenBand band = HudFreeBand(*Manager().SharedUI);
        const engine::Camera& camera = engine.MainCamera();
        std::vector<std::string> outside;
        for (const HexTile* cell : Map().ActiveHexes) {
            const engine::Vec2 p = camera.WorldToScreen(cell->Position().XY());
            if (p.x < 0.0f || p.x > engine::kReferenceWidth || p.y < band.top || p.y > band.bottom)
                outside.push_back(std::to_string(cell->CoordI) + "," +
                                  std::to_string(cell->CoordJ));
        }
        return outside;
    }
};

TEST_F(CombViewTest, TheFreeBandLiesBetweenTheResourceBarAndTheSelectionPanel) {
    Open();
    const ScreenBand band = HudFreeBand(*Manager().SharedUI);
    EXPECT_FLOAT_EQ(band.top, 286.0f);
    EXPECT_FLOAT_EQ(band.bottom, 1290.0f);
    EXPECT_FLOAT_EQ(Camera().FreeBand.top, band.top);
    EXPECT_FLOAT_EQ(Camera().FreeBand.bottom, band.bottom);
}

TEST_F(CombViewTest, AGrownCombOpensWithEveryCellInTheFreeBand) {
    struct Case {
        const char* what;
        int startingHexes;   // a new hive's research
        int restoredRadius;  // a stored comb instead, when above 0
    };
    const Case cases[] = {
        {"a new hive's start ring", 0, 0},
        {"a new hive with the widest start ring", 5, 0},
        {"a restored comb grown lopsided", 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Save().CurrentRunData.UpgradeData.HiveUpgrades.StartingHexes.Level = c.startingHexes;
        Save().CurrentRunData.UpgradeData.HiveUpgrades.MaximumHiveHexSize.Level = 10;
        if (c.restoredRadius > 0) {
            SaveRecord(LopsidedComb(c.restoredRadius), std::chrono::seconds{0});
        } else {
            Hive() = HiveData::NewHiveData(Save());
            Hive().Name = "Hive 1";
        }
        Open();
        ASSERT_EQ(SceneName(), "GameScene");
        const size_t revealed = Map().ActiveHexes.size();
        if (c.startingHexes == 5) {
            EXPECT_GE(revealed, 127u);
        }
        if (c.restoredRadius > 0) {
            EXPECT_GE(revealed, 200u);
        }
        EXPECT_EQ(CellsOutsideTheBand(), std::vector<std::string>{});
    }
}

TEST_F(CombViewTest, CellsRevealedInTheOpenHiveCanBePannedIntoTheFreeBand) {
    Open();
    engine::Camera& camera = engine.MainCamera();
    Camera().KeepCamInBound();
    // The comb grows far past its start ring while the hive is open.
    HexTile* centre = Map().FindHex(Map().Cols / 2, Map().Rows / 2);
    Map().RevealRing(*centre, 9);
    const ScreenBand band = Camera().FreeBand;
    for (const HexTile* cell : Map().ActiveHexes) {
        const engine::Vec2 p = cell->Position().XY();
        const engine::Vec2 wanted{p.x, p.y + band.MiddleBelowCentre(camera)};
        camera.position = wanted;
        Camera().KeepCamInBound();
        ASSERT_NEAR(camera.position.x, wanted.x, 1e-4) << cell->CoordI << "," << cell->CoordJ;
        ASSERT_NEAR(camera.position.y, wanted.y, 1e-4) << cell->CoordI << "," << cell->CoordJ;
    }
}

}  // namespace
