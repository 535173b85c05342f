// Scaffolds on a live hive: the work needed is passed strictly, progress survives the bee
// leaving, finishing reveals the cell and offers its neighbours, and the fill shows the work.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/level_manager.h"
#include "hive/scaffold.h"
#include "hivescene/game_manager.h"
#include "tests/support/stand_in_hive.h"
#include "ui/dialogs.h"

using namespace game;

namespace {

class ScaffoldTest : public testing_support::StandInHiveTest {
protected:
    void SetUp() override {
        StandInHiveTest::SetUp();
        auto all = engine.ActiveScene()->All<Scaffold>();
        ASSERT_FALSE(all.empty());
        scaffold = all[0];
        cell = scaffold->ParentHex.Get();
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(cell->CurrentState, HexState::Scaffolding);
    }
    // The pointers lead into the last frame's command list, so read them before running another
    // frame.
    std::vector<const engine::DrawCommand*> FillsDrawn() {
        const engine::PictureId fill = engine.Pictures().Find(Scaffold::kFillPicture);
        std::vector<const engine::DrawCommand*> found;
        for (const auto& c : engine.LastFrame().Commands())
            if (c.kind == engine::DrawCommand::Kind::Picture && c.picture == fill)
                found.push_back(&c);
        return found;
    }

    Scaffold* scaffold = nullptr;
    HexTile* cell = nullptr;
};

TEST_F(ScaffoldTest, FinishedOnlyOncePastTheWorkNeeded) {
    scaffold->BuildTimeMax = 10.0f;
    EXPECT_FALSE(scaffold->BuildTick(9.5f));
    // 9.5 + 0.5 is exactly the 10 needed and still counts as unfinished; the comparison is strict,
    // so the next 0.01 tips it over.
    EXPECT_FALSE(scaffold->BuildTick(0.5f));
    EXPECT_TRUE(scaffold->BuildTick(0.01f));
}

TEST_F(ScaffoldTest, ABeeCalledAwayLeavesItsProgressAndTrashingChangesNothing) {
    auto* bee = reinterpret_cast<InsideBee*>(0x10);  // only compared, never followed
    scaffold->StartConstruction(bee);
    EXPECT_EQ(scaffold->GetBuildingBee(), bee);
    scaffold->BuildTick(4.0f);
    scaffold->CancelConstruction();
    EXPECT_EQ(scaffold->GetBuildingBee(), nullptr);
    EXPECT_FLOAT_EQ(scaffold->GetConstructionProgess(), 4.0f);
    scaffold->Trash();
    // A frame runs so that a destruction put off by Trash would show in the checks below.
    engine.Frame();
    EXPECT_FALSE(scaffold->IsDestroyed());
    EXPECT_EQ(cell->Scaffold(), scaffold);
    EXPECT_FLOAT_EQ(scaffold->BuildTime, 4.0f);
}

TEST_F(ScaffoldTest, FinishingRevealsTheCellOffersItsNeighboursAndSaysExpand) {
    // A reference, so its size after finishing can be set against the count copied here.
    auto& active = manager->LevelManager->InsideHexMap->ActiveHexes;
    const size_t revealed = active.size();
    // Gathered before finishing, since finishing changes these states; the neighbour list may hold
    // null entries.
    std::vector<HexTile*> hidden;
    for (HexTile* n : cell->GetNeighbors())
        if (n && n->CurrentState == HexState::Invisible)
            hidden.push_back(n);
    ASSERT_FALSE(hidden.empty());

    scaffold->FinishConstruction();
    engine.Frame();
    EXPECT_EQ(cell->CurrentState, HexState::Idle);
    // Only the finished cell joins the active ones; its neighbours get scaffolds but stay out of
    // the count.
    EXPECT_EQ(active.size(), revealed + 1);
    EXPECT_EQ(cell->Scaffold(), nullptr);
    for (HexTile* n : hidden) {
        EXPECT_EQ(n->CurrentState, HexState::Scaffolding);
        ASSERT_NE(n->Scaffold(), nullptr);
        EXPECT_EQ(n->Scaffold()->ParentHex.Get(), n);
    }
    bool expand = false;
    for (TextFloat* t : engine.ActiveScene()->All<TextFloat>())
        expand = expand || (t->FloatText && t->FloatText->text == "Expand");
    EXPECT_TRUE(expand);
}

TEST_F(ScaffoldTest, TheFillShowsTheShareOfWorkDoneAndNothingBeforeWorkStarts) {
    // With the camera on the scaffold, an empty list cannot come from the cell being out of view.
    engine.MainCamera().position = scaffold->Position().XY();
    engine.Frame();
    EXPECT_TRUE(FillsDrawn().empty());

    scaffold->BuildTimeMax = 8.0f;
    // 2 of 8 units of work give a fill of 0.25.
    scaffold->BuildTick(2.0f);
    engine.Frame();
    auto fills = FillsDrawn();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->fill, engine::FillMethod::Radial360);
    EXPECT_FLOAT_EQ(fills[0]->fillAmount, 0.25f);
    const engine::Vec2 centre = engine.MainCamera().WorldToScreen(scaffold->Position().XY());
    EXPECT_NEAR(fills[0]->rect.Center().x, centre.x, 0.5f);
    EXPECT_NEAR(fills[0]->rect.Center().y, centre.y, 0.5f);
}

}  // namespace
