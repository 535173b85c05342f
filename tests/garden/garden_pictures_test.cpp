// The garden's pictures: each registered once under its path, square, drawable inside its
// bounds, and the water cells filling their hexagon so that lakes join without seams.
#include "garden/garden_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/support/picture_checks.h"

namespace {

std::vector<std::pair<std::string, engine::PictureId>> Named(const game::GardenPictures& g) {
    std::vector<std::pair<std::string, engine::PictureId>> all = {{"Garden/BeeKeeper", g.BeeKeeper},
                                                                  {"Garden/Gardener", g.Gardener},
                                                                  {"Garden/Lake", g.Lake},
                                                                  {"Garden/LakeLily", g.LakeLily},
                                                                  {"Garden/Bush", g.Bush}};
    for (size_t i = 0; i < g.Flowers.size(); ++i)
        all.emplace_back("Garden/Flower/" + std::to_string(i), g.Flowers[i]);
    return all;
}

}  // namespace

TEST(GardenPicturesTest, EveryPictureIsRegisteredSquareAndDrawableInside) {
    engine::PictureLibrary library;
    const game::GardenPictures pictures = game::RegisterGardenPictures(library);
    const auto named = Named(pictures);
    EXPECT_EQ(library.Size(), named.size());
    std::set<engine::PictureId> ids;
    for (const auto& [path, id] : named) {
        SCOPED_TRACE(path);
        ASSERT_NE(id, engine::kNoPicture);
        EXPECT_EQ(library.Find(path), id);
        EXPECT_TRUE(ids.insert(id).second);
        const engine::Picture& p = *library.Get(id);
        EXPECT_EQ(p.width, 128);
        EXPECT_EQ(p.height, 128);
        EXPECT_GT(p.shapes.size(), 10u);
        testing_support::ExpectShapesDrawableInside(p);
    }
}

TEST(GardenPicturesTest, SecondCallKeepsIdsAndPictures) {
    engine::PictureLibrary library;
    engine::Picture own;
    own.path = "Garden/Lake";
    own.Circle({10.0f, 10.0f}, 5.0f, engine::Color::White());
    const engine::PictureId lake = library.Add(own);

    const game::GardenPictures first = game::RegisterGardenPictures(library);
    EXPECT_EQ(first.Lake, lake);
    EXPECT_EQ(library.Get(lake)->shapes.size(), 1u);
    const size_t size = library.Size();
    EXPECT_EQ(game::RegisterGardenPictures(library), first);
    EXPECT_EQ(library.Size(), size);
}

// The first shape of a water cell is the cell itself, corner to corner: the pointy-top hexagon
// of radius 64 about the picture's centre, the same as a comb cell, in one colour.
TEST(GardenPicturesTest, WaterCellsStartWithTheWholeHexagon) {
    engine::PictureLibrary library;
    const game::GardenPictures pictures = game::RegisterGardenPictures(library);
    for (const engine::PictureId id : {pictures.Lake, pictures.LakeLily}) {
        const engine::Picture& p = *library.Get(id);
        SCOPED_TRACE(p.path);
        ASSERT_FALSE(p.shapes.empty());
        const engine::PictureShape& base = p.shapes.front();
        ASSERT_EQ(base.kind, engine::PictureShape::Kind::Polygon);
        EXPECT_FLOAT_EQ(base.color.a, 1.0f);
        float x0 = 128.0f, x1 = 0.0f, y0 = 128.0f, y1 = 0.0f;
        for (const engine::Vec2 v : base.points) {
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        }
        EXPECT_NEAR(y0, 0.0f, 0.01f);
        EXPECT_NEAR(y1, 128.0f, 0.01f);
        EXPECT_NEAR(x0, 64.0f - 55.43f, 0.05f);
        EXPECT_NEAR(x1, 64.0f + 55.43f, 0.05f);
        // Nothing else reaches the cell's edges in another colour: every later shape keeps
        // a little inside the hexagon's inscribed circle.
        for (size_t i = 1; i < p.shapes.size(); ++i) {
            const engine::PictureShape& s = p.shapes[i];
            SCOPED_TRACE(i);
            if (s.kind == engine::PictureShape::Kind::Circle) {
                EXPECT_LT(engine::Vec2::Distance(s.center, {64.0f, 64.0f}) + s.radius, 55.0f);
                continue;
            }
            const float slack =
                s.kind == engine::PictureShape::Kind::Line ? s.thickness * 0.5f : 0.0f;
            for (const engine::Vec2 v : s.points)
                EXPECT_LT(engine::Vec2::Distance(v, {64.0f, 64.0f}) + slack, 55.0f);
        }
    }
}
