// The lab's icons: one for every upgrade kind in the catalogue and for every category, a lock and
// a placeholder; each drawable (inside its 160 x 160 tile, convex polygons only), no two kinds
// drawn alike, and registered once.
#include "menu/upgrade_icons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "upgrades/upgrade_catalogue.h"

#include "tests/support/picture_checks.h"

namespace {

using engine::PictureShape;
using engine::Vec2;

// Builds the list of icon paths from the upgrade catalogue and holds the registered pictures
// against it. Each test fills a picture library of its own through RegisterUpgradeIcons, then goes
// from path to id to picture. Because the kinds are read from the catalogue, a newly added kind
// demands an icon under its ClassName.
std::string KindPath(const game::UpgradeKind& kind) {
    return "UpgradeIcons/" + std::string(kind.ClassName);
}

// Categories and the three single icons are listed by hand, so a new category has to be added here
// to be checked. With 20 kinds the list holds 29 paths.
std::vector<std::string> AllPaths() {
    std::vector<std::string> paths;
    for (const game::UpgradeKind& kind : game::UpgradeKinds())
        paths.push_back(KindPath(kind));
    for (const char* category :
         {"Resource", "WorkerBee", "Hive", "BeeKeeper", "QueenBee", "Flower"})
        paths.push_back(std::string("UpgradeIcons/Category/") + category);
    paths.push_back("UpgradeIcons/Lock");
    paths.push_back("UpgradeIcons/Lab");
    paths.push_back("UpgradeIcons/Placeholder");
    return paths;
}

// Compares shape by shape in drawing order and without tolerance: one moved coordinate or a
// changed order already makes two pictures different. Paths are left out, as they differ between
// kinds anyway.
bool SameShapes(const engine::Picture& a, const engine::Picture& b) {
    // The loop indexes b by a's length, so unequal lengths must leave first.
    if (a.shapes.size() != b.shapes.size())
        return false;
    for (size_t i = 0; i < a.shapes.size(); ++i) {
        const PictureShape& s = a.shapes[i];
        const PictureShape& t = b.shapes[i];
        if (s.kind != t.kind || !(s.color == t.color) || s.points != t.points ||
            !(s.center == t.center) || s.radius != t.radius || s.thickness != t.thickness)
            return false;
    }
    return true;
}

}  // namespace

TEST(UpgradeIconsTest, EveryKindCategoryLockAndPlaceholderIsRegistered) {
    // A fixed count, to be raised together with the catalogue.
    ASSERT_EQ(game::UpgradeKinds().size(), 20u);
    engine::PictureLibrary library;
    game::RegisterUpgradeIcons(library);
    for (const std::string& path : AllPaths())
        EXPECT_TRUE(library.Contains(path)) << path;
}

TEST(UpgradeIconsTest, EveryShapeIsDrawableAndInsideItsTile) {
    engine::PictureLibrary library;
    game::RegisterUpgradeIcons(library);
    for (const std::string& path : AllPaths()) {
        const engine::Picture* p = library.Get(library.Find(path));
        ASSERT_NE(p, nullptr) << path;
        // Adds the path to failures reported inside the shared check, which is handed the picture
        // alone.
        SCOPED_TRACE(path);
        EXPECT_EQ(p->width, 160);
        EXPECT_EQ(p->height, 160);
        testing_support::ExpectShapesDrawableInside(*p);
    }
}

TEST(UpgradeIconsTest, NoTwoKindsAreDrawnAlike) {
    engine::PictureLibrary library;
    game::RegisterUpgradeIcons(library);
    const auto kinds = game::UpgradeKinds();
    // Starting at i + 1 compares each pair once and no kind with itself: 20 kinds make 190 pairs.
    for (size_t i = 0; i < kinds.size(); ++i)
        for (size_t j = i + 1; j < kinds.size(); ++j)
            EXPECT_FALSE(SameShapes(*library.Get(library.Find(KindPath(kinds[i]))),
                                    *library.Get(library.Find(KindPath(kinds[j])))))
                << kinds[i].ClassName << " and " << kinds[j].ClassName;
}

TEST(UpgradeIconsTest, SecondCallKeepsIdsAndPictures) {
    engine::PictureLibrary library;
    engine::Picture skin;
    // Puts a one-circle picture under this path before the icons are registered. It has to survive
    // both calls with its id and its single shape, so registration must not overwrite what is
    // already there.
    skin.path = "UpgradeIcons/SwarmMaxUpgradeInfo";
    skin.Circle({80.0f, 80.0f}, 10.0f, engine::Color::White());
    const engine::PictureId swarm = library.Add(skin);

    game::RegisterUpgradeIcons(library);
    // Taken after the first call, in the order of AllPaths. The versions are kept beside the ids
    // so that a change to either one shows after the second call.
    std::vector<engine::PictureId> ids;
    std::vector<uint32_t> versions;
    for (const std::string& path : AllPaths()) {
        ids.push_back(library.Find(path));
        versions.push_back(library.Get(ids.back())->version);
    }
    const size_t size = library.Size();

    game::RegisterUpgradeIcons(library);
    // An unchanged size means that the second call added no duplicates.
    EXPECT_EQ(library.Size(), size);
    const std::vector<std::string> paths = AllPaths();
    for (size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(library.Find(paths[i]), ids[i]) << paths[i];
        EXPECT_EQ(library.Get(ids[i])->version, versions[i]) << paths[i];
    }
    EXPECT_EQ(library.Find(skin.path), swarm);
    EXPECT_EQ(library.Get(swarm)->shapes.size(), 1u);
}
