/*
 * Checks the geometry and storage rules that drawing relies on, without a window. Points go
 * through the camera in both directions for several cameras, and the corners of the view are
 * matched with those of the screen; world y points up, screen and picture y down. Filled shapes
 * become commands in a draw list, and a polygon's command refers by first and count to one pool of
 * points shared by the whole list. Pictures are built shape by shape, added to a library under
 * their path and fetched by the id it returns.
 */
#include "engine/draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

struct CameraCase {
    Vec2 position;
    float orthographicSize;
    Vec2 screenSize;
};

class CameraTest : public ::testing::TestWithParam<CameraCase> {};

// Runs once for each camera listed below and goes both ways, since the two directions are separate
// functions that could drift apart.
TEST_P(CameraTest, WorldAndScreenAreInverses) {
    const CameraCase& c = GetParam();
    Camera cam{c.position, c.orthographicSize, c.screenSize};
    const std::vector<Vec2> worldPoints = {
        {0, 0}, {1, 0}, {0, 1}, {-3.5f, 2.25f}, {120.0f, -80.0f}, c.position,
    };
    for (Vec2 w : worldPoints) {
        Vec2 back = cam.ScreenToWorld(cam.WorldToScreen(w));
        // A float carries about seven digits, so the tolerance grows with the size of the point:
        // 1e-4 at the origin, about 0.02 at (120, -80).
        float tol = 1e-4f * (1.0f + std::fabs(w.x) + std::fabs(w.y));
        EXPECT_NEAR(back.x, w.x, tol);
        EXPECT_NEAR(back.y, w.y, tol);
    }
    // Some of these points lie outside the smaller screens. The conversion must not clamp them, or
    // they would not come back unchanged.
    const std::vector<Vec2> screenPoints = {{0, 0}, {540, 960}, {1080, 1920}, {13, 1777}};
    for (Vec2 s : screenPoints) {
        Vec2 back = cam.WorldToScreen(cam.ScreenToWorld(s));
        EXPECT_NEAR(back.x, s.x, 1e-2f);
        EXPECT_NEAR(back.y, s.y, 1e-2f);
    }
}

TEST_P(CameraTest, ViewCornersAreScreenCorners) {
    const CameraCase& c = GetParam();
    Camera cam{c.position, c.orthographicSize, c.screenSize};
    Rect view = cam.WorldView();
    // World y is up: the view's minimum corner is the bottom left of the screen.
    Vec2 bottomLeft = cam.WorldToScreen(view.Min());
    // The two corners together fix both axes: the view's largest y must land on screen row 0 and
    // its smallest on the screen's full height.
    Vec2 topRight = cam.WorldToScreen(view.Max());
    EXPECT_NEAR(bottomLeft.x, 0.0f, 1e-2f);
    EXPECT_NEAR(bottomLeft.y, c.screenSize.y, 1e-2f);
    EXPECT_NEAR(topRight.x, c.screenSize.x, 1e-2f);
    EXPECT_NEAR(topRight.y, 0.0f, 1e-2f);
    Vec2 centre = cam.WorldToScreen(c.position);
    EXPECT_NEAR(centre.x, c.screenSize.x * 0.5f, 1e-3f);
    EXPECT_NEAR(centre.y, c.screenSize.y * 0.5f, 1e-3f);
    // Moving up in the world moves up the screen, by PixelsPerUnit per unit.
    Vec2 above = cam.WorldToScreen(c.position + Vec2{0, 1});
    // The centre comes first in the subtraction because a point higher in the world has the
    // smaller screen y.
    EXPECT_NEAR(centre.y - above.y, cam.PixelsPerUnit(), 1e-3f);
}

// The first three cameras share the reference screen and vary position and size. The last two
// change the screen's shape, and a swap of width and height would show on the 1920 by 1080 one.
INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraTest,
    ::testing::Values(CameraCase{{0, 0}, 5.0f, {kReferenceWidth, kReferenceHeight}},
                      CameraCase{{12.5f, -4.0f}, 5.0f, {kReferenceWidth, kReferenceHeight}},
                      CameraCase{{-30.0f, 18.0f}, 1.5f, {kReferenceWidth, kReferenceHeight}},
                      CameraCase{{3.0f, 7.0f}, 40.0f, {1920.0f, 1080.0f}},
                      CameraCase{{0.25f, 0.5f}, 0.75f, {640.0f, 640.0f}}));

TEST(DrawListTest, ClearKeepsStorageForTheNextFrame) {
    DrawList list;
    const Vec2 tri[3] = {{0, 0}, {10, 0}, {0, 10}};
    // One fill adds 100 commands and 150 polygon points, so the storage has to grow from its empty
    // start.
    auto fill = [&] {
        for (int i = 0; i < 50; ++i) {
            list.FillRect({0, 0, 1, 1}, Color::White());
            list.FillPolygon(tri, 3, Color::Black());
        }
    };
    fill();
    // Addresses and capacities are noted only after the first fill, because growing storage may
    // move.
    const DrawCommand* commands = list.Commands().data();
    const Vec2* vertices = list.Vertices().data();
    size_t commandCapacity = list.Commands().capacity();
    size_t vertexCapacity = list.Vertices().capacity();

    list.Clear();
    EXPECT_EQ(list.Size(), 0u);
    EXPECT_TRUE(list.Vertices().empty());
    EXPECT_EQ(list.Commands().capacity(), commandCapacity);
    EXPECT_EQ(list.Vertices().capacity(), vertexCapacity);

    // The same frame again lands in the same memory: no allocation.
    fill();
    // An equal start address means that the second frame was written into the storage the first
    // one left. This holds only while a frame is no larger than those before it.
    EXPECT_EQ(list.Commands().data(), commands);
    EXPECT_EQ(list.Vertices().data(), vertices);
}

// Two polygons of different length, so that a mistake in where the second one starts in the pool
// would show.
TEST(DrawListTest, PolygonsCopyTheirPointsIntoThePool) {
    DrawList list;
    Vec2 quad[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    Vec2 tri[3] = {{10, 10}, {20, 10}, {15, 20}};
    list.FillPolygon(quad, 4, Color::White());
    list.FillPolygon(tri, 3, Color::White());
    quad[0] = {99, 99};  // the caller's buffer is free to change afterwards
    tri[2] = {99, 99};

    ASSERT_EQ(list.Size(), 2u);
    const DrawCommand& a = list.Commands()[0];
    const DrawCommand& b = list.Commands()[1];
    EXPECT_EQ(a.kind, DrawCommand::Kind::Polygon);
    EXPECT_EQ(a.count, 4u);
    EXPECT_EQ(b.count, 3u);
    // The points lie back to back: the triangle starts 4 places after the square. first is an
    // index and not a pointer, so it stays right when the pool moves while growing.
    EXPECT_EQ(b.first, a.first + a.count);
    const std::vector<Vec2>& pool = list.Vertices();
    EXPECT_EQ(pool[a.first], (Vec2{0, 0}));
    EXPECT_EQ(pool[b.first + 2], (Vec2{15, 20}));
}

TEST(PictureLibraryTest, ReplacingByPathKeepsTheIdAndBumpsTheVersion) {
    PictureLibrary lib;
    Picture first;
    first.path = "Items/Lavender";
    first.Circle({64, 64}, 30, Color::White());
    PictureId id = lib.Add(first);
    Picture clover;
    clover.path = "Items/Clover";
    PictureId other = lib.Add(clover);
    ASSERT_NE(id, kNoPicture);
    EXPECT_NE(id, other);
    // Copied as a number, since the pointer from Get leads to the entry that the next Add
    // replaces.
    uint32_t before = lib.Get(id)->version;

    // A rebuilt picture usually comes with a fresh version 0; it must still count as newer.
    Picture second;
    second.path = "Items/Lavender";
    // Each call appends one shape and returns the picture. The old picture had one circle, so a
    // count of 2 below shows that its shapes were replaced, not added to.
    second.Hexagon({64, 64}, 50, Color::Black()).Line({0, 0}, {10, 10}, 2, Color::White());
    EXPECT_EQ(lib.Add(second), id);
    EXPECT_EQ(lib.Size(), 2u);
    const Picture* now = lib.Get(id);
    ASSERT_NE(now, nullptr);
    EXPECT_GT(now->version, before);
    EXPECT_EQ(now->shapes.size(), 2u);
    EXPECT_EQ(lib.Find("Items/Lavender"), id);
    EXPECT_EQ(lib.Find("Items/Clover"), other);

    EXPECT_EQ(lib.Find("Items/Nothing"), kNoPicture);
    EXPECT_FALSE(lib.Contains("Items/Nothing"));
    EXPECT_EQ(lib.Get(kNoPicture), nullptr);
    // Two pictures are held and neither has id 2, so Get gives null for an id that was never
    // handed out.
    EXPECT_EQ(lib.Get(2), nullptr);
}

// Each corner must lie 20 from the centre, and the highest one is searched for, so the test does
// not depend on which corner comes first.
TEST(PictureTest, HexagonHasItsTipOnTop) {
    Picture p;
    p.Hexagon({50, 60}, 20, Color::White());
    ASSERT_EQ(p.shapes.size(), 1u);
    const std::vector<Vec2>& pts = p.shapes[0].points;
    ASSERT_EQ(pts.size(), 6u);
    const Vec2* top = &pts[0];
    for (const Vec2& v : pts) {
        EXPECT_NEAR(Vec2::Distance(v, {50, 60}), 20.0f, 1e-3f);
        if (v.y < top->y)
            top = &v;
    }
    // Pointy top (y down): a single corner straight above the centre.
    EXPECT_NEAR(top->x, 50.0f, 1e-3f);
    // 60 - 20 = 40. With a flat top the highest corners would lie near y 42.7 and 10 to either
    // side of the centre, so both checks would fail.
    EXPECT_NEAR(top->y, 40.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
