// The hive camera: zoom limits, the camera keys, dragging on empty space, the bounds the revealed
// comb sets (as it grows, and with the HUD over part of the screen), the starting view framed in
// the free band, and the boundary that removes what enters it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "hive/comb_framing.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/pinch_zoom.h"
#include "tests/hive/placed_kinds.h"
#include "tests/support/small_comb.h"

using namespace game;

namespace {

// The reference screen is 1080 x 1920: the visible width is 0.5625 of the visible height.
constexpr float kAspect = 1080.0f / 1920.0f;
// What the hive's HUD leaves free: under the resource bar, above the selection panel.
constexpr ScreenBand kHudBand{286.0f, 1290.0f};

class PinchZoomTest : public testing_support::SmallCombTest {
protected:
    void SetUp() override {
        SmallCombTest::SetUp();
        map = NewMap(31, 31);
        pinch = scene->Create<PinchZoom>();
        pinch->hiveHexes = map;
        engine.Frame();
        camera = &engine.MainCamera();
        ASSERT_EQ(pinch->HiveCamera, camera);
    }
    void Reveal(std::initializer_list<std::pair<int, int>> cells) {
        for (auto [i, j] : cells)
            map->FindHex(i, j)->SetToShowing();
    }
    engine::Vec2 At(int i, int j) const { return map->FindHex(i, j)->Position().XY(); }
    // A large comb off to one side: a ring of `radius` round (15, 15) and an arm reaching left
    // to column 1, on a 31 x 31 field.
    void GrowLopsidedComb(int radius) {
        HexTile* centre = map->FindHex(15, 15);
        centre->SetToShowing();
        map->RevealRing(*centre, radius);
        for (int i = 1; i < 15; ++i)
            map->FindHex(i, 15)->SetToShowing();
    }
    // One frame of input handed to the camera the way the input manager does.
    void Mouse() {
        pinch->UpdateMouse();
        engine.Frame();
    }

    HexMapScript* map = nullptr;
    PinchZoom* pinch = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(PinchZoomTest, ZoomStepsFiveTimesTheIncrementWithinItsLimits) {
    struct Case {
        float size;
        float increment;
        float expected;
    };
    const Case cases[] = {
        {5.0f, 0.2f, 4.0f},     // forward zooms in
        {5.0f, -0.2f, 6.0f},    // back zooms out
        {5.0f, 10.0f, 1.0f},    // stops at the nearest
        {5.0f, -10.0f, 30.0f},  // stops at the farthest
        {0.5f, 0.0f, 1.0f},     // a size past a limit comes back with any zoom
        {31.0f, 0.0f, 30.0f},
    };
    for (const Case& c : cases) {
        camera->orthographicSize = c.size;
        pinch->Zoom(c.increment);
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.expected) << c.size << " by " << c.increment;
    }
}

TEST_F(PinchZoomTest, KeysMoveAndZoomOncePerPressWithoutLimits) {
    struct Case {
        engine::Key key;
        engine::Vec2 move;
        float zoom;
    };
    const Case cases[] = {
        {engine::Key::W, {0.0f, 0.1f}, 0.0f},  {engine::Key::S, {0.0f, -0.1f}, 0.0f},
        {engine::Key::A, {-0.1f, 0.0f}, 0.0f}, {engine::Key::D, {0.1f, 0.0f}, 0.0f},
        {engine::Key::Q, {0.0f, 0.0f}, 0.5f},  {engine::Key::E, {0.0f, 0.0f}, -0.5f},
    };
    // Nothing revealed: nothing bounds the camera.
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::KeyName(c.key));
        camera->position = {2.0f, 3.0f};
        camera->orthographicSize = c.zoom > 0 ? 30.0f : c.zoom < 0 ? 1.0f : 5.0f;
        const float size = camera->orthographicSize;
        engine.Input().PressKey(c.key);
        Mouse();
        Mouse();  // held, not pressed again
        engine.Input().ReleaseKey(c.key);
        EXPECT_NEAR(camera->position.x, 2.0f + c.move.x, 1e-5);
        EXPECT_NEAR(camera->position.y, 3.0f + c.move.y, 1e-5);
        EXPECT_FLOAT_EQ(camera->orthographicSize, size + c.zoom);
    }
    // Past the farthest limit by a key; the next wheel step starts from the limit.
    camera->orthographicSize = 30.0f;
    engine.Input().PressKey(engine::Key::Q);
    Mouse();
    ASSERT_FLOAT_EQ(camera->orthographicSize, 30.5f);
    pinch->Zoom(-0.1f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 30.0f);
}

TEST_F(PinchZoomTest, DragKeepsTheTouchedPointUnderTheFinger) {
    for (HexTile* cell : map->AllHexes)
        cell->SetToShowing();
    camera->position = At(7, 7);
    camera->orthographicSize = 3.0f;
    engine::InputState& in = engine.Input();
    const engine::Vec2 press{500.0f, 900.0f};
    const engine::Vec2 touched = camera->ScreenToWorld(press);
    in.PressPointer(press);
    Mouse();
    for (int k = 1; k <= 5; ++k) {
        const engine::Vec2 finger = press + engine::Vec2{30.0f * k, -20.0f * k};
        in.MovePointer(finger);
        Mouse();
        const engine::Vec2 under = camera->ScreenToWorld(finger);
        EXPECT_NEAR(under.x, touched.x, 1e-4);
        EXPECT_NEAR(under.y, touched.y, 1e-4);
    }
    EXPECT_NE(camera->position, At(7, 7));
    // Let go: moving the pointer no longer moves the camera.
    in.ReleasePointer();
    Mouse();
    const engine::Vec2 after = camera->position;
    in.MovePointer(press);
    Mouse();
    EXPECT_EQ(camera->position, after);
}

TEST_F(PinchZoomTest, OneCellHoldsTheCentreWithinHalfAScreenAcrossAndAQuarterUpAndDown) {
    Reveal({{7, 7}});
    const engine::Vec2 cell = At(7, 7);
    struct Case {
        float size;
        engine::Vec2 from;  // relative to the cell
        engine::Vec2 to;
    };
    // Half the visible width is size x 0.5625; a quarter of the visible height is size / 2.
    const Case cases[] = {
        {2.0f, {100.0f, 0.0f}, {2.0f * kAspect, 0.0f}},
        {2.0f, {-100.0f, 0.0f}, {-2.0f * kAspect, 0.0f}},
        {2.0f, {0.0f, 100.0f}, {0.0f, 1.0f}},
        {2.0f, {0.0f, -100.0f}, {0.0f, -1.0f}},
        {2.0f, {0.5f, -0.5f}, {0.5f, -0.5f}},
        // Zoomed out, the allowed range widens with the view.
        {8.0f, {100.0f, -100.0f}, {8.0f * kAspect, -4.0f}},
        {8.0f, {3.0f, 2.0f}, {3.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        camera->orthographicSize = c.size;
        camera->position = cell + c.from;
        pinch->KeepCamInBound();
        EXPECT_NEAR(camera->position.x, cell.x + c.to.x, 1e-4) << c.size << " " << c.from.x;
        EXPECT_NEAR(camera->position.y, cell.y + c.to.y, 1e-4) << c.size << " " << c.from.y;
    }
}

TEST_F(PinchZoomTest, OutermostColumnsAndRowsBoundTheCentre) {
    // (3,3) and (3,2) share the smallest column; the first revealed of them counts. Odd rows sit
    // half a cell to the right.
    Reveal({{3, 3}, {3, 2}, {6, 4}, {5, 6}});
    ASSERT_NE(At(3, 3).x, At(3, 2).x);
    camera->orthographicSize = 2.0f;
    const float halfWidth = 2.0f * kAspect;
    const float quarterHeight = 1.0f;
    struct Case {
        engine::Vec2 from;
        engine::Vec2 to;
    };
    const Case cases[] = {
        {{-100.0f, -100.0f}, {At(3, 3).x - halfWidth, At(3, 2).y - quarterHeight}},
        {{100.0f, 100.0f}, {At(6, 4).x + halfWidth, At(5, 6).y + quarterHeight}},
    };
    for (const Case& c : cases) {
        camera->position = c.from;
        pinch->KeepCamInBound();
        EXPECT_NEAR(camera->position.x, c.to.x, 1e-4);
        EXPECT_NEAR(camera->position.y, c.to.y, 1e-4);
    }
}

TEST_F(PinchZoomTest, SurroundingsLetTheCameraShowTheirEdgesAndNoFarther) {
    Reveal({{7, 7}});
    const engine::Vec2 cell = At(7, 7);
    // A garden 40 x 60 round the cell; with size 2 the view is 2.25 x 4 units.
    pinch->Surroundings = engine::Rect{cell.x - 20.0f, cell.y - 30.0f, 40.0f, 60.0f};
    camera->orthographicSize = 2.0f;
    const float halfWidth = 2.0f * kAspect, halfHeight = 2.0f;
    struct Case {
        engine::Vec2 from;  // relative to the cell
        engine::Vec2 to;
    };
    const Case cases[] = {
        {{100.0f, 100.0f}, {20.0f - halfWidth, 30.0f - halfHeight}},
        {{-100.0f, -100.0f}, {-20.0f + halfWidth, -30.0f + halfHeight}},
        {{5.0f, -12.0f}, {5.0f, -12.0f}},
    };
    for (const Case& c : cases) {
        camera->position = cell + c.from;
        pinch->KeepCamInBound();
        EXPECT_NEAR(camera->position.x, cell.x + c.to.x, 1e-3) << c.from.x;
        EXPECT_NEAR(camera->position.y, cell.y + c.to.y, 1e-3) << c.from.y;
    }
    // Zoomed out past the surroundings, the comb's own bounds still hold.
    camera->orthographicSize = 60.0f;
    camera->position = cell + engine::Vec2{500.0f, 0.0f};
    pinch->KeepCamInBound();
    EXPECT_NEAR(camera->position.x, cell.x + 60.0f * kAspect, 1e-3);
}

TEST_F(PinchZoomTest, StartViewCentresOnTheThroneCellWithRoomAroundTheComb) {
    HexTile* centre = map->EnableStartHexes(1);
    ASSERT_NE(centre, nullptr);
    camera->position = {50.0f, 50.0f};
    pinch->ShowStartView();
    EXPECT_EQ(camera->position, centre->Position().XY());
    const engine::Rect view = camera->WorldView();
    for (const HexTile* cell : map->ActiveHexes) {
        const engine::Vec2 p = cell->Position().XY();
        EXPECT_GE(p.x - view.x, 1.0f);
        EXPECT_GE(view.x + view.w - p.x, 1.0f);
        EXPECT_GE(p.y - view.y, 1.0f);
        EXPECT_GE(view.y + view.h - p.y, 1.0f);
    }
}

TEST_F(PinchZoomTest, StartViewFramesEveryRevealedCellInsideTheFreeBandAndNoFarther) {
    struct Case {
        const char* what;
        ScreenBand band;
        float zoomMax;
    };
    const Case cases[] = {
        {"under the HUD", kHudBand, 30.0f},
        {"the whole screen", ScreenBand{}, 30.0f},
        {"a strip at the bottom", {1300.0f, 1900.0f}, 30.0f},
        // Too large for the farthest zoom: the comb overflows the band evenly.
        {"clamped to the farthest zoom", kHudBand, 6.0f},
    };
    GrowLopsidedComb(6);
    ASSERT_GT(map->ActiveHexes.size(), 120u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pinch->zoomOutMx = c.zoomMax;
        pinch->FreeBand = c.band;
        camera->position = {-40.0f, 70.0f};
        pinch->ShowStartView();
        const float room = kFrameMargin * camera->PixelsPerUnit();
        float left = 1e9f, right = 1e9f, top = 1e9f, bottom = 1e9f;
        for (const HexTile* cell : map->ActiveHexes) {
            const engine::Vec2 p = camera->WorldToScreen(cell->Position().XY());
            left = std::min(left, p.x);
            right = std::min(right, 1080.0f - p.x);
            top = std::min(top, p.y - c.band.top);
            bottom = std::min(bottom, c.band.bottom - p.y);
        }
        if (c.zoomMax < 30.0f) {
            EXPECT_FLOAT_EQ(camera->orthographicSize, c.zoomMax);
            EXPECT_NEAR(left, right, 1.0f);
            EXPECT_NEAR(top, bottom, 1.0f);
            continue;
        }
        EXPECT_GE(left, room - 0.5f);
        EXPECT_GE(right, room - 0.5f);
        EXPECT_GE(top, room - 0.5f);
        EXPECT_GE(bottom, room - 0.5f);
        // Zoomed out no farther than the comb needs: it meets the margin on one axis, and is
        // centred on both.
        EXPECT_NEAR(std::min(left, top), room, 0.5f);
        EXPECT_NEAR(left, right, 1.0f);
        EXPECT_NEAR(top, bottom, 1.0f);
    }
    // A small comb zooms in only as far as the nearest limit, and is centred in the band.
    for (HexTile* cell : std::vector<HexTile*>(map->ActiveHexes))
        cell->SetInvisible();
    Reveal({{4, 4}});
    pinch->zoomOutMin = 4.0f;
    pinch->FreeBand = kHudBand;
    pinch->ShowStartView();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 4.0f);
    const engine::Vec2 seen = camera->WorldToScreen(At(4, 4));
    EXPECT_NEAR(seen.x, 540.0f, 1e-2);
    EXPECT_NEAR(seen.y, (kHudBand.top + kHudBand.bottom) / 2, 1e-2);
}

TEST_F(PinchZoomTest, BoundsTakeInCellsRevealedLaterAndReachEachIntoTheFreeBand) {
    // Bounds are learned from the start ring first, then the comb grows round and far left.
    HexTile* centre = map->EnableStartHexes(1);
    ASSERT_NE(centre, nullptr);
    camera->orthographicSize = 3.0f;
    pinch->KeepCamInBound();
    GrowLopsidedComb(6);

    // Every revealed cell can be brought to the middle of the band: the camera that shows it
    // there is inside the bounds. A band near the bottom edge needs more than a quarter screen.
    for (const ScreenBand band : {kHudBand, ScreenBand{1500.0f, 1900.0f}}) {
        pinch->FreeBand = band;
        for (const float size : {1.0f, 3.0f, 8.0f}) {
            camera->orthographicSize = size;
            int outside = 0;
            for (const HexTile* cell : map->ActiveHexes) {
                const engine::Vec2 p = cell->Position().XY();
                const engine::Vec2 wanted{p.x, p.y + band.MiddleBelowCentre(*camera)};
                camera->position = wanted;
                pinch->KeepCamInBound();
                outside += std::abs(camera->position.x - wanted.x) > 1e-4f ||
                           std::abs(camera->position.y - wanted.y) > 1e-4f;
                const engine::Vec2 seen = camera->WorldToScreen(p);
                EXPECT_GE(seen.y, band.top);
                EXPECT_LE(seen.y, band.bottom);
            }
            EXPECT_EQ(outside, 0) << "size " << size << " band " << band.top;
        }
    }

    // A comb hidden and revealed anew elsewhere bounds the camera by the new cells alone.
    pinch->FreeBand = ScreenBand{};
    map->Swarm();
    ASSERT_TRUE(map->ActiveHexes.empty());
    Reveal({{25, 25}});
    camera->orthographicSize = 2.0f;
    camera->position = At(1, 15);
    pinch->KeepCamInBound();
    EXPECT_NEAR(camera->position.x, At(25, 25).x - 2.0f * kAspect, 1e-4);
    EXPECT_NEAR(camera->position.y, At(25, 25).y - 1.0f, 1e-4);
}

TEST_F(PinchZoomTest, BoundaryDestroysWhatOverlapsIt) {
    using game::testing::TestStone;
    auto* touching = scene->Create<TestStone>();
    touching->SetPosition({1.3f, 0.0f, 0.0f});  // its hit circle reaches into the box
    auto* clear = scene->Create<TestStone>();
    clear->SetPosition({1.6f, 0.0f, 0.0f});
    engine.Frame();
    auto* boundary = scene->Create<Boundary>();
    boundary->HalfExtents = {1.0f, 1.0f};
    const engine::Handle<engine::Object> gone(touching);
    const engine::Handle<engine::Object> kept(clear);
    engine.RunFrames(2);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(kept);
    // A thing moved in later goes too.
    clear->SetPosition({0.0f, 0.5f, 0.0f});
    engine.RunFrames(3);
    EXPECT_FALSE(kept);
}

}  // namespace
