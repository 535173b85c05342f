// The swarm mission's pictures: each registered under its path, square where physics reads a
// circle off it, drawable inside its bounds, and registered once.
#include "mission/mission_pictures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/picture_checks.h"

namespace {

// Ties each picture's path to the field of MissionPictures that carries its id, so the tests can
// reach a picture both by path through the library and by field through the returned struct, and
// demand the same result. Adding a picture means adding a row here, since the size check compares
// the library with this table.
struct Expected {
    const char* path;
    // A pointer to member, read as pictures.*e.id, which lets one loop visit differently named
    // fields.
    engine::PictureId game::MissionPictures::*id;
    bool square;  // pins and animals: the body is the picture's inscribed circle
};

const Expected kPictures[] = {
    {"Mission/Pin", &game::MissionPictures::Pin, true},
    {"Mission/BluePin", &game::MissionPictures::BluePin, true},
    {"Mission/RedPin", &game::MissionPictures::RedPin, true},
    {"Mission/Hornet", &game::MissionPictures::Hornet, true},
    {"Mission/Bear", &game::MissionPictures::Bear, true},
    {"Mission/Bee", &game::MissionPictures::Bee, true},
    {"Mission/Launcher", &game::MissionPictures::Launcher, false},
};

}  // namespace

TEST(MissionPicturesTest, EveryPictureIsRegisteredDrawableAndInside) {
    engine::PictureLibrary library;
    const game::MissionPictures pictures = game::RegisterMissionPictures(library);
    // The library started empty, so its size is the number of pictures registered by this call.
    EXPECT_EQ(library.Size(), std::size(kPictures));
    std::set<engine::PictureId> ids;
    for (const Expected& e : kPictures) {
        SCOPED_TRACE(e.path);
        const engine::PictureId id = pictures.*e.id;
        // Ends the test before the id is used to fetch and dereference a picture.
        ASSERT_NE(id, engine::kNoPicture);
        EXPECT_EQ(library.Find(e.path), id);
        // insert reports false for an id already in the set, which catches two fields that share
        // one picture.
        EXPECT_TRUE(ids.insert(id).second);
        const engine::Picture& p = *library.Get(id);
        EXPECT_GT(p.shapes.size(), 10u);
        if (e.square)
            EXPECT_EQ(p.width, p.height);
        else
            EXPECT_GT(p.width, p.height);  // the launcher lies wide across the top
        testing_support::ExpectShapesDrawableInside(p);
    }
}

TEST(MissionPicturesTest, SecondCallKeepsIdsAndPictures) {
    engine::PictureLibrary library;
    engine::Picture own;
    own.path = "Mission/Bear";
    own.Circle({10.0f, 10.0f}, 5.0f, engine::Color::White());
    // Added ahead of the registration, which then has to hand out this id and leave the single
    // circle as it is.
    const engine::PictureId bear = library.Add(own);

    const game::MissionPictures first = game::RegisterMissionPictures(library);
    EXPECT_EQ(first.Bear, bear);
    EXPECT_EQ(library.Get(bear)->shapes.size(), 1u);
    // Filled in table order, so that entry i belongs to kPictures[i] in the comparison below.
    std::vector<uint32_t> versions;
    for (const Expected& e : kPictures)
        versions.push_back(library.Get(first.*e.id)->version);
    const size_t size = library.Size();

    const game::MissionPictures second = game::RegisterMissionPictures(library);
    EXPECT_EQ(second, first);
    EXPECT_EQ(library.Size(), size);
    for (size_t i = 0; i < std::size(kPictures); ++i)
        EXPECT_EQ(library.Get(second.*kPictures[i].id)->version, versions[i]) << kPictures[i].path;
}
