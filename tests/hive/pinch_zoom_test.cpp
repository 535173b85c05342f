// The hive camera: zoom limits, the camera keys, dragging on empty space, the bounds the revealed
// comb sets (as it grows, and with the HUD over part of the screen), the starting view framed in
// the free band, and the boundary that removes what enters it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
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
    // Zoomed out past the surroundings' width (67.5 units seen of 40), they stay whole in
    // sight: their left edge goes no farther right than the screen's left edge.
    camera->orthographicSize = 60.0f;
    camera->position = cell + engine::Vec2{500.0f, 0.0f};
    pinch->KeepCamInBound();
    EXPECT_NEAR(camera->position.x, cell.x - 20.0f + 60.0f * kAspect, 1e-3);
    // Under the HUD's bar the top edge comes down to the band, not to the screen's top.
    pinch->FreeBand = kHudBand;
    camera->orthographicSize = 2.0f;
    camera->position = cell + engine::Vec2{0.0f, 100.0f};
    pinch->KeepCamInBound();
    EXPECT_NEAR(camera->ScreenToWorld({540.0f, kHudBand.top}).y, cell.y + 30.0f, 1e-3);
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

// --- following the comb, the garden's view ---

// What of the revealed comb lies outside the band with the framing margin round each centre,
// as "i,j" per cell; empty when it all shows.
std::vector<std::string> OutsideTheBand(const HexMapScript& map, const engine::Camera& camera,
                                        ScreenBand band) {
    std::vector<std::string> outside;
    const float room = kFrameMargin * camera.PixelsPerUnit() - 0.5f;
    for (const HexTile* cell : map.ActiveHexes) {
        const engine::Vec2 p = camera.WorldToScreen(cell->Position().XY());
        if (p.x < room || p.x > 1080.0f - room || p.y < band.top + room || p.y > band.bottom - room)
            outside.push_back(std::to_string(cell->CoordI) + "," + std::to_string(cell->CoordJ));
    }
    return outside;
}

class CombFollowTest : public PinchZoomTest {
public:
    using PinchZoomTest::map;

protected:
    void SetUp() override {
        PinchZoomTest::SetUp();
        pinch->FreeBand = kHudBand;
        centre = map->EnableStartHexes(1);
        ASSERT_NE(centre, nullptr);
        pinch->ShowStartView();
        start = pinch->View();
    }

public:
    // Reveals (i, j) the way a finished expansion does: the cell, then its building sites.
    void Expand(int i, int j) {
        HexTile* cell = map->FindHex(i, j);
        cell->SetToShowing();
        cell->EnableNeighborsForBuild();
    }
    [[nodiscard]] CameraView Now() const { return {camera->position, camera->orthographicSize}; }
    // Frames for `seconds` of real time.
    void Run(double seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    HexTile* centre = nullptr;

protected:
    CameraView start;
};

TEST_F(CombFollowTest, ACellRevealedOutsideTheViewEasesItOutUntilTheWholeCombShows) {
    struct Case {
        const char* what;
        float timeScale;
        void (*grow)(CombFollowTest&);
    };
    const Case cases[] = {
        {"a ring round the start", 1.0f,
         [](CombFollowTest& t) { t.map->RevealRing(*t.centre, 4); }},
        {"one cell past the top row", 1.0f, [](CombFollowTest& t) { t.Expand(15, 18); }},
        {"an arm reaching left, under fast-forward", 8.0f,
         [](CombFollowTest& t) {
             for (int i = 14; i >= 6; --i)
                 t.Expand(i, 15);
         }},
        {"while a tip stops the hive's time", 0.0f,
         [](CombFollowTest& t) { t.map->RevealRing(*t.centre, 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map->Swarm();
        centre = map->EnableStartHexes(1);
        pinch->ShowStartView();
        start = pinch->View();
        engine.Time().SetTimeScale(c.timeScale);
        c.grow(*this);
        ASSERT_NE(OutsideTheBand(*map, *camera, kHudBand), std::vector<std::string>{});
        // Eased over real time: on its way after a frame, not yet there half-way through.
        engine.Frame();
        EXPECT_TRUE(pinch->Easing());
        EXPECT_GT(camera->orthographicSize, start.size);
        Run(PinchZoom::kEaseSeconds / 2);
        EXPECT_TRUE(pinch->Easing());
        EXPECT_NE(OutsideTheBand(*map, *camera, kHudBand), std::vector<std::string>{});
        Run(PinchZoom::kEaseSeconds / 2);
        EXPECT_FALSE(pinch->Easing());
        EXPECT_EQ(OutsideTheBand(*map, *camera, kHudBand), std::vector<std::string>{});
        // Out just far enough: the comb meets the margin on some side.
        const CameraView framed = FramingOf(*camera, *CentreBounds(map->ActiveHexes), kHudBand,
                                            kFrameMargin, 0.0f, 30.0f);
        EXPECT_NEAR(camera->orthographicSize, framed.size, 1e-3);
        engine.Time().SetTimeScale(1.0f);
    }
}

TEST_F(CombFollowTest, ThePlayersViewIsKeptWhileTheGrownCombStillShows) {
    // Zoomed out and moved aside a little by the player, the next cell still shows.
    camera->orthographicSize = start.size * 1.6f;
    camera->position = start.position + engine::Vec2{0.8f, -0.5f};
    const CameraView player = Now();
    Expand(17, 15);
    Run(1.0);
    EXPECT_FALSE(pinch->Easing());
    EXPECT_EQ(Now(), player);
    // Zoomed in on the throne: a cell revealed beside it, in view, moves nothing either.
    camera->orthographicSize = 2.5f;
    camera->position = {centre->Position().x, centre->Position().y};
    const CameraView close = Now();
    Expand(16, 15);
    Run(1.0);
    EXPECT_EQ(Now(), close);
    // One out of sight takes the whole comb in: the player's zoom is where it starts from.
    Expand(15, 19);
    Run(1.0);
    EXPECT_GT(camera->orthographicSize, close.size);
    EXPECT_EQ(OutsideTheBand(*map, *camera, kHudBand), std::vector<std::string>{});
}

TEST_F(CombFollowTest, TakingInMovesOnlyAsFarAsItMustAndKeepsALargerZoom) {
    const engine::Rect bounds = *CentreBounds(map->ActiveHexes);
    const CameraView framed = FramingOf(*camera, bounds, kHudBand, kFrameMargin, 0.0f, 30.0f);
    struct Case {
        const char* what;
        CameraView from;
        bool moves, zooms;
    };
    const Case cases[] = {
        {"framed", framed, false, false},
        {"farther out, a little aside",
         {framed.position + engine::Vec2{0.5f, 0.5f}, 9.0f},
         false,
         false},
        {"farther out, far aside", {framed.position + engine::Vec2{9.0f, 0.0f}, 9.0f}, true, false},
        {"nearer", {framed.position, framed.size * 0.5f}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CameraView to = TakingIn(*camera, c.from, bounds, kHudBand, kFrameMargin, 30.0f);
        EXPECT_EQ((to.position - c.from.position).Length() > 1e-3f, c.moves);
        EXPECT_EQ(std::abs(to.size - c.from.size) > 1e-3f, c.zooms);
        EXPECT_GE(to.size, std::min(c.from.size, 30.0f));
        camera->position = to.position;
        camera->orthographicSize = to.size;
        EXPECT_EQ(OutsideTheBand(*map, *camera, kHudBand), std::vector<std::string>{});
        if (c.moves) {
            // Moved until the comb touches the far edge of the band's margin, no farther.
            const engine::Rect seen = BandView(*camera, to, kHudBand);
            EXPECT_NEAR(seen.x, bounds.x - kFrameMargin, 1e-3);
        }
    }
}

TEST_F(CombFollowTest, AnyoneElseMovingTheCameraEndsTheEaseWhereItStands) {
    pinch->EaseTo({start.position + engine::Vec2{5.0f, 5.0f}, start.size + 4.0f});
    engine.RunFrames(3);
    ASSERT_TRUE(pinch->Easing());
    // A merge centres the camera on its point.
    camera->position = {1.0f, 2.0f};
    const CameraView moved = Now();
    Run(1.0);
    EXPECT_FALSE(pinch->Easing());
    EXPECT_EQ(Now(), moved);
}

TEST_F(CombFollowTest, TheGardensViewShowsItsWholeHeightUnderTheBarAndStopsTheWheel) {
    const engine::Vec2 c = centre->Position().XY();
    pinch->Surroundings = engine::Rect{c.x - 30.0f, c.y - 36.0f, 60.0f, 72.0f};
    pinch->FitToSurroundings();
    const std::optional<CameraView> garden = pinch->GardenView();
    ASSERT_TRUE(garden.has_value());
    EXPECT_FLOAT_EQ(pinch->zoomOutMx, garden->size);
    // The wheel goes out no farther.
    pinch->Zoom(-100.0f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, garden->size);

    camera->position = start.position;
    camera->orthographicSize = start.size;
    EXPECT_FALSE(pinch->ShowingGarden());
    pinch->ToggleGarden();
    EXPECT_TRUE(pinch->ShowingGarden());  // on its way
    Run(PinchZoom::kEaseSeconds + 0.05);
    EXPECT_EQ(Now(), *garden);
    // Top edge at the bar, bottom edge at the bottom of the screen, centred across.
    EXPECT_NEAR(camera->ScreenToWorld({540.0f, kHudBand.top}).y, c.y + 36.0f, 1e-3);
    EXPECT_NEAR(camera->ScreenToWorld({540.0f, 1920.0f}).y, c.y - 36.0f, 1e-3);
    EXPECT_NEAR(camera->position.x, c.x, 1e-4);
    // Panning there stays over the garden.
    camera->position.y += 50.0f;
    pinch->KeepCamInBound();
    EXPECT_NEAR(camera->ScreenToWorld({540.0f, kHudBand.top}).y, c.y + 36.0f, 1e-3);

    camera->position = garden->position;
    pinch->ToggleGarden();
    EXPECT_FALSE(pinch->ShowingGarden());
    Run(PinchZoom::kEaseSeconds + 0.05);
    EXPECT_EQ(Now(), *pinch->CombView());
    EXPECT_EQ(OutsideTheBand(*map, *camera, kHudBand), std::vector<std::string>{});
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
