// The flowers' pictures: one for every kind and a default, drawable (inside their bounds, convex
// polygons only), each kind its own drawing, and registered once.
#include "upgrades/flower_kinds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/picture_checks.h"

namespace {

// The order counts as well as the names: the first test compares index by index, so adding,
// removing or moving a kind in the game means the same change here.
const char* const kExpectedKinds[] = {"Amorphophallus", "Andre",     "BleedingHeart", "Buttercup",
                                      "Calla",          "Chamomile", "Dandelion",     "Ficaria",
                                      "Fuchsia",        "Gerbara",   "Iris",          "Lavender",
                                      "Lily",           "Lotus",     "MayLily",       "Mimosa",
                                      "Myosotia",       "Narcissus", "Sunflower",     "Violet"};

// Built from the game's own list, not from kExpectedKinds, with the default last. The registration
// test expects ids to rise along this order, so it must stay the order of registration. The kind
// "Lotus" gives "Items/Lotus".
std::vector<std::string> AllPaths() {
    std::vector<std::string> paths;
    for (std::string_view kind : game::FlowerPictureKinds())
        paths.push_back("Items/" + std::string(kind));
    paths.emplace_back("Items/Default");
    return paths;
}

// Enough of a picture to tell two drawings apart.
std::string Fingerprint(const engine::Picture& p) {
    // Kind, red, green, blue, centre and points go in, shape by shape in drawing order, so the
    // same shapes in another order give another string. Anything else a shape holds is ignored.
    std::string out;
    for (const engine::PictureShape& s : p.shapes) {
        out += std::to_string(static_cast<int>(s.kind)) + ":" + std::to_string(s.color.r) + "," +
               std::to_string(s.color.g) + "," + std::to_string(s.color.b) + "@" +
               std::to_string(s.center.x) + "," + std::to_string(s.center.y);
        for (engine::Vec2 v : s.points)
            out += ";" + std::to_string(v.x) + "," + std::to_string(v.y);
        out += "|";
    }
    return out;
}

}  // namespace

TEST(FlowerPicturesTest, KindsAreTheTwentyFlowersInOrder) {
    const auto kinds = game::FlowerPictureKinds();
    // The sizes must match before the loop, which indexes kExpectedKinds by the length of the
    // other list and would read past its end if that were longer.
    ASSERT_EQ(kinds.size(), std::size(kExpectedKinds));
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(kinds[i], kExpectedKinds[i]);
}

TEST(FlowerPicturesTest, RegistersEveryKindAndTheDefaultInOrder) {
    engine::PictureLibrary library;
    game::RegisterFlowerPictures(library);
    const std::vector<std::string> paths = AllPaths();
    // Together with the loop, which finds every path under a different id, this shows that nothing
    // beyond these paths was registered.
    EXPECT_EQ(library.Size(), paths.size());
    engine::PictureId last = engine::kNoPicture;
    for (const std::string& path : paths) {
        const engine::PictureId id = library.Find(path);
        ASSERT_NE(id, engine::kNoPicture) << path;
        // Each id must be strictly greater than the one before, which shows both the order and
        // that no two paths share a picture.
        EXPECT_GT(id, last) << path;
        last = id;
        EXPECT_EQ(library.Get(id)->width, 160) << path;
        EXPECT_EQ(library.Get(id)->height, 160) << path;
    }
}

TEST(FlowerPicturesTest, EveryShapeIsDrawableAndInsideItsPicture) {
    engine::PictureLibrary library;
    game::RegisterFlowerPictures(library);
    for (const std::string& path : AllPaths()) {
        const engine::Picture& p = *library.Get(library.Find(path));
        SCOPED_TRACE(path);
        EXPECT_GT(p.shapes.size(), 10u);
        testing_support::ExpectShapesDrawableInside(p);
    }
}

TEST(FlowerPicturesTest, NoTwoPicturesAreTheSameDrawing) {
    engine::PictureLibrary library;
    game::RegisterFlowerPictures(library);
    std::set<std::string> seen;
    for (const std::string& path : AllPaths())
        EXPECT_TRUE(seen.insert(Fingerprint(*library.Get(library.Find(path)))).second) << path;
}

TEST(FlowerPicturesTest, SecondCallKeepsIdsAndPictures) {
    engine::PictureLibrary library;
    engine::Picture own;
    own.path = "Items/Lotus";
    own.Circle({10.0f, 10.0f}, 5.0f, engine::Color::White());
    // This picture takes a flower's path before the flowers are registered, so the first call
    // below already meets an occupied path.
    const engine::PictureId lotus = library.Add(own);

    game::RegisterFlowerPictures(library);
    const std::vector<std::string> paths = AllPaths();
    std::vector<engine::PictureId> ids;
    std::vector<uint32_t> versions;
    for (const std::string& path : paths) {
        ids.push_back(library.Find(path));
        // The version is kept beside the id because a picture replaced in place could keep its id.
        versions.push_back(library.Get(ids.back())->version);
    }
    EXPECT_EQ(library.Find("Items/Lotus"), lotus);
    // One shape means the circle added above is still there, as a registered flower has more than
    // ten.
    EXPECT_EQ(library.Get(lotus)->shapes.size(), 1u);

    game::RegisterFlowerPictures(library);
    EXPECT_EQ(library.Size(), paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(library.Find(paths[i]), ids[i]) << paths[i];
        EXPECT_EQ(library.Get(ids[i])->version, versions[i]) << paths[i];
    }
}
