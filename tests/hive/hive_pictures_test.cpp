// The hive's pictures: every one registered under its path, registered once, drawable (inside
// its bounds, convex polygons only) and richer with each level.
#include "hive/hive_pictures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/picture_checks.h"

using game::HivePictures;

namespace {

// Checks the hive's pictures through two tables that pair a name with a pointer to a field of
// HivePictures: one for the kinds with a picture per level, one for the kinds with a single
// picture. The tests start from a library of their own, let RegisterHivePictures fill it, and then
// walk the tables to reach the ids in the struct it returned. Names give the paths to look up,
// field pointers give the ids to compare with, and AllIds flattens both tables where a test needs
// the pictures and not their names.
struct TableEntry {
    const char* name;
    HivePictures::Table HivePictures::*table;
};

// As TableEntry, for a kind whose path is "Hive/" and the name, with no level part. The field
// pointer is bound to no object, so the same entry reads the id from whichever HivePictures a test
// holds.
struct SingleEntry {
    const char* name;
    engine::PictureId HivePictures::*id;
};

// The names are compared as path text, so they must match the registered paths to the letter. They
// also label failures.
const TableEntry kTables[] = {
    {"WorkerBee", &HivePictures::WorkerBee},
    {"ForagerBee", &HivePictures::ForagerBee},
    {"BakerBee", &HivePictures::BakerBee},
    {"NurseBee", &HivePictures::NurseBee},
    {"BeesWax", &HivePictures::BeesWax},
    {"Nectar", &HivePictures::Nectar},
    {"Bread", &HivePictures::Bread},
    {"Honey", &HivePictures::Honey},
    {"House", &HivePictures::House},
    {"Bank", &HivePictures::Bank},
    {"NectarStorage", &HivePictures::NectarStorage},
    {"Bakery", &HivePictures::Bakery},
};

const SingleEntry kSingles[] = {
    {"Queen", &HivePictures::Queen},
    {"Gardener", &HivePictures::Gardener},
    {"HarvestQueen", &HivePictures::HarvestQueen},
    {"MilitaryQueen", &HivePictures::MilitaryQueen},
    {"Egg", &HivePictures::Egg},
    {"WorkerLarva", &HivePictures::WorkerLarva},
    {"ForagerLarva", &HivePictures::ForagerLarva},
    {"BakerLarva", &HivePictures::BakerLarva},
    {"NurseLarva", &HivePictures::NurseLarva},
    {"GardenerLarva", &HivePictures::GardenerLarva},
    {"QueenLarva", &HivePictures::QueenLarva},
    {"HarvestQueenLarva", &HivePictures::HarvestQueenLarva},
    {"MilitaryQueenLarva", &HivePictures::MilitaryQueenLarva},
    {"Throne", &HivePictures::Throne},
    {"Crystal", &HivePictures::Crystal},
    {"Swarm", &HivePictures::Swarm},
    {"Coin", &HivePictures::Coin},
    {"Tree", &HivePictures::Tree},
    {"BeeHive", &HivePictures::BeeHive},
    {"WaxIcon", &HivePictures::WaxIcon},
    {"BreadIcon", &HivePictures::BreadIcon},
    {"NectarIcon", &HivePictures::NectarIcon},
    {"HoneyIcon", &HivePictures::HoneyIcon},
    {"PremiumIcon", &HivePictures::PremiumIcon},
    {"PopulationIcon", &HivePictures::PopulationIcon},
};

// Lists the levelled kinds first, each from level 1 up, then the single ones. Duplicates are kept,
// which the test for distinct ids relies on.
std::vector<engine::PictureId> AllIds(const HivePictures& h) {
    std::vector<engine::PictureId> ids;
    for (const TableEntry& t : kTables)
        ids.insert(ids.end(), (h.*t.table).begin(), (h.*t.table).end());
    for (const SingleEntry& s : kSingles)
        ids.push_back(h.*s.id);
    return ids;
}

}  // namespace

TEST(HivePicturesTest, RegistersEveryPictureUnderItsPath) {
    engine::PictureLibrary library;
    const HivePictures h = game::RegisterHivePictures(library);
    for (const TableEntry& t : kTables) {
        const HivePictures::Table& table = h.*t.table;
        // An assertion that ends the test, because the loop below indexes the table up to the last
        // level and would read past the end of a shorter one.
        ASSERT_EQ(table.size(), static_cast<size_t>(game::kHivePictureLevels)) << t.name;
        for (int level = 1; level <= game::kHivePictureLevels; ++level) {
            // Paths count levels from 1 and the table from 0, so "Hive/House/3" is table[2].
            const std::string path = std::string("Hive/") + t.name + "/" + std::to_string(level);
            // Checked apart from the lookup: were both sides of the next comparison kNoPicture, it
            // would hold.
            EXPECT_NE(table[static_cast<size_t>(level - 1)], engine::kNoPicture) << path;
            EXPECT_EQ(library.Find(path), table[static_cast<size_t>(level - 1)]) << path;
        }
    }
    for (const SingleEntry& s : kSingles) {
        EXPECT_NE(h.*s.id, engine::kNoPicture) << s.name;
        EXPECT_EQ(library.Find(std::string("Hive/") + s.name), h.*s.id) << s.name;
    }
}

TEST(HivePicturesTest, IdsAreDistinctAndSecondCallChangesNothing) {
    engine::PictureLibrary library;
    const HivePictures first = game::RegisterHivePictures(library);
    const std::vector<engine::PictureId> ids = AllIds(first);
    // The set drops repeats, so the sizes agree only if no id occurs twice.
    EXPECT_EQ(std::set<engine::PictureId>(ids.begin(), ids.end()).size(), ids.size());
    // Ties the tables to the library: a picture registered but missing from both tables makes the
    // library larger than the list.
    EXPECT_EQ(library.Size(), ids.size());

    // Taken before the second call and kept in the order of ids, so versions[i] belongs to ids[i].
    std::vector<uint32_t> versions;
    for (engine::PictureId id : ids)
        versions.push_back(library.Get(id)->version);
    const HivePictures second = game::RegisterHivePictures(library);
    EXPECT_EQ(second, first);
    EXPECT_EQ(library.Size(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(library.Get(ids[i])->version, versions[i]) << library.Get(ids[i])->path;
}

// Covers a picture of each sort, one single and one levelled, put in before the hive registers its
// own.
TEST(HivePicturesTest, KeepsPicturesAlreadyInTheLibrary) {
    engine::PictureLibrary library;
    engine::Picture skin;
    skin.path = "Hive/Queen";
    skin.Circle({64.0f, 64.0f}, 10.0f, engine::Color::White());
    const engine::PictureId queen = library.Add(skin);
    skin.path = "Hive/House/3";
    const engine::PictureId house = library.Add(skin);

    const HivePictures h = game::RegisterHivePictures(library);
    EXPECT_EQ(h.Queen, queen);
    EXPECT_EQ(h.House[2], house);
    // One shape is the circle added above, so nothing was drawn over it or added to it.
    EXPECT_EQ(library.Get(queen)->shapes.size(), 1u);
    EXPECT_EQ(library.Get(house)->shapes.size(), 1u);
}

TEST(HivePicturesTest, EveryShapeIsDrawableAndInsideItsPicture) {
    engine::PictureLibrary library;
    const HivePictures h = game::RegisterHivePictures(library);
    for (engine::PictureId id : AllIds(h)) {
        const engine::Picture& p = *library.Get(id);
        // Names the picture in failures reported from inside the shared helper, which sees many
        // pictures in turn.
        SCOPED_TRACE(p.path);
        EXPECT_FALSE(p.shapes.empty());
        testing_support::ExpectShapesDrawableInside(p);
    }
}

// Each level adds to the one before, so no two levels of a kind look alike.
TEST(HivePicturesTest, EachLevelIsRicherThanTheOneBefore) {
    engine::PictureLibrary library;
    const HivePictures h = game::RegisterHivePictures(library);
    for (const TableEntry& t : kTables) {
        const HivePictures::Table& table = h.*t.table;
        // Starts at 1 because each level is held against the one below: i = 1 compares level 2
        // with level 1. The count must grow, so an equal number of shapes fails.
        for (size_t i = 1; i < table.size(); ++i)
            EXPECT_GT(library.Get(table[i])->shapes.size(),
                      library.Get(table[i - 1])->shapes.size())
                << t.name << " level " << i + 1;
    }
}
