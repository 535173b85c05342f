// One cell: reveal, hide, offering for building, zoning, the placement tests, and its picture.
#include <gtest/gtest.h>
#include "tests/support/small_comb.h"

#include <algorithm>
#include <map>

#include "engine/engine.h"
#include "hive/hex_map_script.h"
#include "tests/hive/placed_kinds.h"

using namespace game;

namespace {

// Never returns by itself, so the count stops growing only when something stops the routine. It
// writes through the caller's pointer, so the counted variable must outlive the routine.
engine::Routine CountFrames(int* n) {
    for (;;) {
        ++*n;
        co_await engine::NextFrame{};
    }
}

class HexTileTest : public testing_support::SmallCombTest {
protected:
    // Six columns by five rows: valid cells run from (0, 0) to (5, 4), and each one starts hidden.
    void SetUp() override {
        SmallCombTest::SetUp();
        map = NewMap(6, 5);
    }
    // The coordinates must lie inside the field, because the result of FindHex is dereferenced
    // directly.
    HexTile& At(int i, int j) { return *map->FindHex(i, j); }
    // Counts entries instead of testing membership, so a cell listed twice shows up as 2.
    long Listed(const HexTile& hex) {
        return std::count(map->ActiveHexes.begin(), map->ActiveHexes.end(), &hex);
    }
    // One thing to stand on the cells.
    Permanent* SomePermanent() {
        // Made on first use and then kept, so repeated calls within a test give the same pointer
        // and can be compared with ZonedPermanent.
        if (!permanent)
            permanent = scene->Create<game::testing::TestStone>();
        return permanent;
    }

    HexMapScript* map = nullptr;
    Permanent* permanent = nullptr;
};

TEST_F(HexTileTest, RevealIsListedOnceAndDestroysTheScaffold) {
    HexTile& hex = At(2, 2);
    hex.EnableForBuild();
    // A handle and not a raw pointer, because the scaffold is looked at again after the frame that
    // removes it.
    engine::Handle<Scaffold> scaffold = hex.Scaffold();
    ASSERT_TRUE(scaffold);
    hex.SetToShowing();
    // The second reveal must change nothing; a plain append to ActiveHexes would make Listed
    // return 2.
    hex.SetToShowing();
    EXPECT_EQ(hex.CurrentState, HexState::Idle);
    EXPECT_TRUE(hex.HexCanvasShown());
    EXPECT_EQ(Listed(hex), 1);
    EXPECT_EQ(map->ActiveHexes.size(), 1u);
    EXPECT_EQ(hex.Scaffold(), nullptr);
    // Destruction is marked at once, but the object can still be reached until the frame has run.
    // Only after that does the handle turn false.
    EXPECT_TRUE(scaffold->IsDestroyed());
    engine.Frame();
    EXPECT_FALSE(scaffold);
}

TEST_F(HexTileTest, RevealOnAZonedCellResetsOnlyTheZonedState) {
    HexTile& hex = At(1, 1);
    hex.SetToShowing();
    hex.ZonedBy(SomePermanent(), true);
    hex.SetToShowing();
    EXPECT_EQ(hex.CurrentZonedState, ZonedState::UnZoned);
    // Revealing again resets the state but leaves the pointer, so ZonedPermanent alone does not
    // tell whether a cell is zoned.
    EXPECT_EQ(hex.ZonedPermanent, SomePermanent());
    EXPECT_EQ(Listed(hex), 1);
}

TEST_F(HexTileTest, HidingLeavesTheListAndKeepsTheScaffold) {
    HexTile& shown = At(1, 1);
    shown.SetToShowing();
    HexTile& other = At(3, 3);
    other.SetToShowing();
    HexTile& hidden = At(4, 4);
    hidden.EnableForBuild();
    Scaffold* scaffold = hidden.Scaffold();

    hidden.SetInvisible();  // not listed: the list is untouched
    EXPECT_EQ(map->ActiveHexes, (std::vector<HexTile*>{&shown, &other}));
    EXPECT_EQ(hidden.CurrentState, HexState::Invisible);
    EXPECT_EQ(hidden.Scaffold(), scaffold);

    // Zoned first, so that the last check sees hiding clear the zoned state and not merely find it
    // clear.
    shown.ZonedBy(SomePermanent(), false);
    shown.SetInvisible();
    EXPECT_EQ(map->ActiveHexes, (std::vector<HexTile*>{&other}));
    EXPECT_FALSE(shown.HexCanvasShown());
    EXPECT_EQ(shown.CurrentZonedState, ZonedState::UnZoned);
}

TEST_F(HexTileTest, HidingStopsTheCellsRoutines) {
    HexTile& hex = At(2, 3);
    hex.SetToShowing();
    int frames = 0;
    hex.StartRoutine(CountFrames(&frames));
    engine.RunFrames(2);
    // The count is compared with this snapshot, so the test does not depend on how many steps the
    // routine makes in the first two frames.
    const int before = frames;
    hex.SetInvisible();
    engine.RunFrames(3);
    EXPECT_EQ(frames, before);
}

TEST_F(HexTileTest, OfferingForBuildOnlyTouchesHiddenCells) {
    HexTile& hex = At(3, 2);
    hex.EnableForBuild();
    ASSERT_EQ(hex.CurrentState, HexState::Scaffolding);
    Scaffold* first = hex.Scaffold();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ParentHex.Get(), &hex);
    // The scaffold hangs beside the cell under the same parent, not under the cell itself.
    EXPECT_EQ(first->Parent(), hex.Parent());
    EXPECT_EQ(first->Position(), hex.Position());
    hex.EnableForBuild();
    EXPECT_EQ(hex.Scaffold(), first);
    EXPECT_EQ(scene->Count<Scaffold>(), 1u);

    HexTile& revealed = At(0, 0);
    revealed.SetToShowing();
    revealed.EnableForBuild();
    EXPECT_EQ(revealed.CurrentState, HexState::Idle);
    EXPECT_EQ(revealed.Scaffold(), nullptr);
    EXPECT_EQ(scene->Count<Scaffold>(), 1u);

    // A hidden cell that kept its scaffold gets no second one.
    hex.SetInvisible();
    // Hiding kept the scaffold, so this offer has to find and reuse it. Creating one
    // unconditionally would leave two scaffolds on one cell.
    hex.EnableForBuild();
    EXPECT_EQ(hex.CurrentState, HexState::Scaffolding);
    EXPECT_EQ(hex.Scaffold(), first);
    EXPECT_EQ(scene->Count<Scaffold>(), 1u);
}

TEST_F(HexTileTest, ScaffoldTemplateOfTheCellIsUsed) {
    struct MarkedScaffold : Scaffold {};
    HexTile& hex = At(1, 3);
    // The factory belongs to the single cell and must be set before EnableForBuild, which is where
    // the scaffold gets made. MarkedScaffold adds nothing but a type that dynamic_cast can
    // recognise.
    hex.MakeScaffold = [](engine::Scene& s) -> Scaffold* { return s.Create<MarkedScaffold>(); };
    hex.EnableForBuild();
    EXPECT_NE(dynamic_cast<MarkedScaffold*>(hex.Scaffold()), nullptr);
}

TEST_F(HexTileTest, NeighboursOfferedForBuildOnlyWhenHidden) {
    // All six neighbours of (2, 2) exist in a 6 by 5 field, so the links below can be followed
    // without null checks.
    HexTile& centre = At(2, 2);  // even row
    centre.SetToShowing();
    centre.Left->SetToShowing();
    centre.DownRight->EnableForBuild();
    centre.EnableNeighborsForBuild();
    EXPECT_EQ(centre.Left->CurrentState, HexState::Idle);
    EXPECT_EQ(centre.Left->Scaffold(), nullptr);
    for (HexTile* n : {centre.Right, centre.UpLeft, centre.UpRight, centre.DownLeft})
        EXPECT_EQ(n->CurrentState, HexState::Scaffolding) << n->Name();
    // Four new scaffolds plus the one DownRight already had. Left is revealed and adds none.
    EXPECT_EQ(scene->Count<Scaffold>(), 5u);
    // At a corner the missing links are skipped.
    At(0, 0).EnableNeighborsForBuild();
    // (1, 0) is the Right link of the corner; Left, DownLeft and DownRight are null there.
    EXPECT_EQ(At(1, 0).CurrentState, HexState::Scaffolding);
}

// One cell condition with the expected answers. In the rows below a cell is placable only when it
// is revealed and unzoned, and blocked is the exact opposite.
struct PlacementCase {
    const char* name;
    HexState state;
    bool zoned;
    bool placable;
    bool blocked;
};

TEST_F(HexTileTest, PlacableAndBlockedFollowStateAndZoning) {
    const PlacementCase cases[] = {
        {"revealed, empty", HexState::Idle, false, true, false},
        {"revealed, zoned", HexState::Idle, true, false, true},
        {"scaffolding", HexState::Scaffolding, false, false, true},
        {"hidden", HexState::Invisible, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HexTile& hex = At(4, 1);
        // Every row reuses the same cell, so it has to be hidden first. After the zoned row it
        // would still be Idle, and EnableForBuild leaves an Idle cell as it is, so the scaffolding
        // row would test the wrong state.
        hex.SetInvisible();
        if (c.state == HexState::Idle)
            hex.SetToShowing();
        if (c.state == HexState::Scaffolding)
            hex.EnableForBuild();
        if (c.zoned)
            hex.ZonedBy(SomePermanent(), true);
        EXPECT_EQ(hex.Placable(), c.placable);
        EXPECT_EQ(hex.Blocked(), c.blocked);
        // Also clears ZonedPermanent, so the occupant of one row does not carry over into the
        // next.
        hex.UnZone();
    }
}

TEST_F(HexTileTest, ZoningAndUnzoning) {
    HexTile& a = At(1, 2);
    HexTile& b = At(2, 2);
    a.SetToShowing();
    b.SetToShowing();
    a.ZonedBy(SomePermanent(), true);
    EXPECT_EQ(a.CurrentZonedState, ZonedState::Zoned);
    EXPECT_EQ(a.ZonedPermanent, SomePermanent());
    // Moving is the caller's UnZone on the old cell, then ZonedBy on the new one.
    b.ZonedBy(SomePermanent(), false);
    // Zoning the new cell does not release the old one: until UnZone runs, both cells hold the
    // same permanent.
    EXPECT_EQ(a.CurrentZonedState, ZonedState::Zoned);
    a.UnZone();
    EXPECT_EQ(a.CurrentZonedState, ZonedState::UnZoned);
    EXPECT_EQ(a.ZonedPermanent, nullptr);
    EXPECT_TRUE(a.Placable());
    // Releasing the old cell must not touch the new one, even though both were zoned by the same
    // permanent.
    EXPECT_FALSE(b.Placable());
}

// Drawing: the camera looks at the centre of a new hive.
class HiveHexDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene's builder is empty, so the combs and scaffolds counted in these tests come
        // from the map created below.
        engine.RegisterScene("GameScene", [](engine::Scene&) {});
        engine.LoadScene("GameScene");
        engine.Frame();
        map = engine.ActiveScene()->Create<HexMapScript>();
        // The cast is unchecked and relies on the map building its cells as HiveHex. Start radius
        // 1 gives seven revealed cells and twelve scaffolds.
        centre = static_cast<HiveHex*>(map->EnableStartHexes(1));
        engine.MainCamera().position = centre->Position().XY();
        engine.MainCamera().orthographicSize = 4.0f;
    }
    // Tallies the picture commands of the last frame only, so a frame must run after each change
    // before the tally means anything.
    std::map<engine::PictureId, int> PicturesDrawn() {
        std::map<engine::PictureId, int> n;
        for (const auto& c : engine.LastFrame().Commands())
            if (c.kind == engine::DrawCommand::Kind::Picture)
                ++n[c.picture];
        return n;
    }
    engine::PictureId Id(const char* path) { return engine.Pictures().Find(path); }

    engine::NullPlatform platform;
    engine::Engine engine{platform};
    HexMapScript* map = nullptr;
    HiveHex* centre = nullptr;
};

TEST_F(HiveHexDrawTest, RevealedCellsAndScaffoldsDrawHiddenCellsDoNot) {
    engine.Frame();
    auto drawn = PicturesDrawn();
    EXPECT_EQ(drawn[Id(HiveHex::kCombPicture)], 7);
    EXPECT_EQ(drawn[Id(HiveHex::kScaffoldPicture)], 12);
    // Indexing a map inserts the missing key with a count of zero, so this lookup adds a third
    // entry. The size check that follows counts it: comb, scaffold and highlight, hence no other
    // picture was drawn.
    EXPECT_EQ(drawn[Id(HiveHex::kHighlightPicture)], 0);
    EXPECT_EQ(drawn.size(), 3u);

    // The centre cell is drawn at the centre of the screen, as wide as the spacing allows.
    const engine::Camera& cam = engine.MainCamera();
    for (const auto& c : engine.LastFrame().Commands())
        if (c.kind == engine::DrawCommand::Kind::Picture &&
            std::abs(c.rect.Center().x - cam.screenSize.x * 0.5f) < 0.5f &&
            std::abs(c.rect.Center().y - cam.screenSize.y * 0.5f) < 0.5f) {
            EXPECT_EQ(c.picture, Id(HiveHex::kCombPicture));
            // The picture spans the hexagon from corner to corner, which is twice its radius.
            EXPECT_NEAR(c.rect.w, 2.0f * centre->DrawRadius * cam.PixelsPerUnit(), 0.01f);
            // Flat to flat, a hexagon measures its corner width times sqrt(3)/2: radius 1 gives 2
            // and about 1.73. That must stay below the column spacing, or neighbours in a row
            // would overlap.
            EXPECT_LT(c.rect.w * std::sqrt(3.0f) / 2.0f, kHexXOffset * cam.PixelsPerUnit());
        }
}

TEST_F(HiveHexDrawTest, HighlightsDrawLighter) {
    centre->HighlightHover();
    // The two kinds of highlight are put on different cells, and both must show the same picture.
    static_cast<HiveHex*>(centre->Right)->HighlightConnected();
    engine.Frame();
    auto drawn = PicturesDrawn();
    EXPECT_EQ(drawn[Id(HiveHex::kHighlightPicture)], 2);
    // Seven revealed cells less two highlighted: the highlight picture replaces the comb picture
    // and is not laid over it.
    EXPECT_EQ(drawn[Id(HiveHex::kCombPicture)], 5);
    centre->UnHighlightHover();
    static_cast<HiveHex*>(centre->Right)->UnHighlightConnected();
    engine.Frame();
    EXPECT_EQ(PicturesDrawn()[Id(HiveHex::kHighlightPicture)], 0);
}

TEST_F(HiveHexDrawTest, SwarmedCombDrawsNothing) {
    map->Swarm();
    engine.Frame();
    // Scaffolds must be gone as well as cells, since they draw a picture of their own.
    EXPECT_TRUE(PicturesDrawn().empty());
}

TEST_F(HiveHexDrawTest, CellsFollowTheCamera) {
    // Looking well to the side of the comb: nothing of it is on screen, so nothing is sent.
    engine.MainCamera().position = centre->Position().XY() + engine::Vec2{6.0f, 0.0f};
    engine.Frame();
    // The cells are still revealed here, unlike after a swarm, so the empty tally comes from their
    // position alone.
    EXPECT_TRUE(PicturesDrawn().empty());
}

}  // namespace
