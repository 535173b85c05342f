// The hive camera as the player finds it: the whole revealed comb framed in the band between
// the HUD's resource bar and its selection panel when a hive opens (new or restored) and again
// as the comb grows in the open hive, the pan bounds reaching every cell, the HUD's button out
// to the garden and back, and a tap on empty ground that puts the selection panel away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garden/garden_things.h"
#include "garden/outside_map_script.h"
#include "hive/bee_castes.h"
#include "hive/building.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/input_manager.h"
#include "hive/level_manager.h"
#include "hive/pinch_zoom.h"
#include "hive/scaffold.h"
#include "hivescene/comb_view.h"
#include "tests/support/saved_hive.h"
#include "ui/garden_button.h"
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
    // Opens the hive and waits for the curtain to open.
    void OpenAndLook() {
        Open();
        engine.RunFrames(70);
    }
    // Finishes the building site standing highest up, as its worker would.
    void FinishHighestScaffold() {
        Scaffold* highest = nullptr;
        for (Scaffold* s : engine.ActiveScene()->All<Scaffold>()) {
            const HexTile* cell = s->ParentHex.Get();
            if (s->IsDestroyed() || !cell || cell->CurrentState != HexState::Scaffolding)
                continue;
            if (!highest || s->Position().y > highest->Position().y)
                highest = s;
        }
        ASSERT_NE(highest, nullptr);
        highest->FinishConstruction();
    }
    [[nodiscard]] CameraView Now() {
        const engine::Camera& camera = engine.MainCamera();
        return {camera.position, camera.orthographicSize};
    }
    void PressAt(engine::Vec2 screen) {
        engine.Input().MovePointer(screen);
        engine.Input().PressPointer(screen);
        engine.Frame();
    }
    void MoveTo(engine::Vec2 screen) {
        engine.Input().MovePointer(screen);
        engine.Frame();
    }
    void Release() {
        engine.Input().ReleasePointer();
        engine.Frame();
    }
    void TapAt(engine::Vec2 screen) {
        PressAt(screen);
        Release();
    }
    void Tap(const engine::Object& thing) {
        TapAt(engine.MainCamera().WorldToScreen(thing.Position().XY()));
    }
    void Tap(engine::Widget& widget) {
        engine.UI().Layout();
        TapAt(widget.ScreenRect().Center());
    }
    // The queen asleep beside the throne, out of the way of taps.
    void ParkQueen() {
        auto* queen = engine.FindFirst<QueenBee>();
        ASSERT_NE(queen, nullptr);
        queen->SetSleep(true);
        queen->SetPosition(engine.FindFirst<Throne>()->Position() + engine::Vec3{1.0f, 0.0f, 0.0f});
        engine.Frame();
    }
};

TEST_F(CombViewTest, TheFreeBandLiesBetweenTheResourceBarAndTheGoalStripOverThePanel) {
    Open();
    const ScreenBand band = HudFreeBand(*Manager().SharedUI);
    EXPECT_FLOAT_EQ(band.top, 286.0f);
    EXPECT_FLOAT_EQ(band.bottom, 1212.0f);  // the goal strip's top, just above the panel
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

TEST_F(CombViewTest, ExpansionsPastTheViewEaseTheCameraOutUntilEveryCellIsInTheBand) {
    OpenAndLook();
    const CameraView opened = Now();
    ASSERT_EQ(CellsOutsideTheBand(), std::vector<std::string>{});
    // The comb grows upwards, one finished building site at a time, towards the resource bar.
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        FinishHighestScaffold();
        engine.RunFrames(30);  // half a second
        EXPECT_EQ(CellsOutsideTheBand(), std::vector<std::string>{});
    }
    EXPECT_GT(engine.MainCamera().orthographicSize, opened.size);
    // Grown round by a wide ring at once.
    HexTile* centre = Map().FindHex(Map().Cols / 2, Map().Rows / 2);
    Map().RevealRing(*centre, 6);
    engine.RunFrames(30);
    EXPECT_EQ(CellsOutsideTheBand(), std::vector<std::string>{});
}

TEST_F(CombViewTest, ThePlayersZoomIsKeptWhileTheCombStillFits) {
    OpenAndLook();
    // The player zooms out a few wheel notches; the next cells still fit.
    Camera().Zoom(-0.6f);
    const CameraView zoomed = Now();
    FinishHighestScaffold();
    engine.RunFrames(30);
    EXPECT_EQ(Now(), zoomed);
    EXPECT_EQ(CellsOutsideTheBand(), std::vector<std::string>{});
}

TEST_F(CombViewTest, TheGardenButtonEasesOutToTheGardenAndBackToTheComb) {
    OpenAndLook();
    GardenButton* button = Manager().SharedUI->ViewButton;
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Label->text, "Garden");
    const CameraView comb = Now();

    Tap(*button);
    engine.RunFrames(30);
    EXPECT_EQ(Now(), *Camera().GardenView());
    EXPECT_TRUE(Camera().ShowingGarden());
    EXPECT_EQ(button->Label->text, "Hive");
    // The garden's top edge is under the resource bar, its bottom edge at the screen's.
    const engine::Rect lawn = *Camera().Surroundings;
    const engine::Camera& camera = engine.MainCamera();
    EXPECT_NEAR(camera.WorldToScreen({0.0f, lawn.y + lawn.h}).y, Camera().FreeBand.top, 0.5f);
    EXPECT_NEAR(camera.WorldToScreen({0.0f, lawn.y}).y, engine::kReferenceHeight, 0.5f);
    // The wheel goes no farther out.
    engine.Input().AddScroll(-3.0f);
    engine.Frame();
    EXPECT_FLOAT_EQ(camera.orthographicSize, Camera().GardenView()->size);

    Tap(*button);
    engine.RunFrames(30);
    EXPECT_EQ(Now(), comb);
    EXPECT_EQ(button->Label->text, "Garden");
    EXPECT_EQ(CellsOutsideTheBand(), std::vector<std::string>{});
}

TEST_F(CombViewTest, ATapOnEmptyGroundClosesTheSelectionPanelWhileADragPans) {
    OpenAndLook();
    ParkQueen();
    SharedUI& hud = *Manager().SharedUI;
    Tap(*engine.FindFirst<Throne>());
    ASSERT_TRUE(hud.SelectionPanel->ActiveSelf());
    // Beside the comb, above the goal strip over the panel: nothing stands there.
    const engine::Vec2 ground{40.0f, hud.SelectionPanel->ScreenRect().y - 150.0f};

    const engine::Vec2 before = engine.MainCamera().position;
    PressAt(ground);
    for (int k = 1; k <= 6; ++k)
        MoveTo(ground + engine::Vec2{0.0f, -40.0f * k});
    Release();
    EXPECT_NE(engine.MainCamera().position, before);
    EXPECT_TRUE(hud.SelectionPanel->ActiveSelf());
    EXPECT_NE(hud.Selected(), nullptr);

    TapAt(ground);
    EXPECT_FALSE(hud.SelectionPanel->ActiveSelf());
    EXPECT_EQ(hud.Selected(), nullptr);
}

TEST_F(CombViewTest, ATapThatSendsTheSelectedGardenerOffKeepsHimSelected) {
    OpenAndLook();
    SharedUI& hud = *Manager().SharedUI;
    Tap(*hud.ViewButton);
    engine.RunFrames(30);
    HumanGardener* gardener = engine.FindFirst<HumanGardener>();
    ASSERT_NE(gardener, nullptr);
    Tap(*gardener);
    ASSERT_EQ(hud.Selected(), gardener);
    // Two cells to the right along his row is open lawn.
    const OutsideMapScript& garden = *Manager().Garden;
    const HexTile* home = gardener->LivingHex.Get();
    ASSERT_NE(home, nullptr);
    const HexTile* target = garden.Map->FindHex(home->CoordI + 2, home->CoordJ);
    ASSERT_NE(target, nullptr);
    TapAt(engine.MainCamera().WorldToScreen(target->Position().XY()));
    EXPECT_TRUE(gardener->Walking());
    EXPECT_EQ(hud.Selected(), gardener);
    EXPECT_TRUE(hud.SelectionPanel->ActiveSelf());
}

}  // namespace
