// The outfits' pictures: one queen and one egg per catalogue skin, all drawable, each outfit its
// own, drawn over the hive's queen; the classic skin is the hive's queen and egg unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "collectibles/skin_catalogue.h"
#include "hive/hive_pictures.h"
#include "tests/support/picture_checks.h"
#include "ui/skin_pictures.h"

namespace {

using game::SkinCatalogue;

// The gem of the hive queen's crown.
constexpr uint32_t kCrownGem = 0x9B3DD6;

// The tests use this as the mark of the crown: a picture with a circle in exactly the gem's colour
// counts as crowned.
bool HasCircleOf(const engine::Picture& p, engine::Color colour) {
    return std::any_of(p.shapes.begin(), p.shapes.end(), [&](const engine::PictureShape& s) {
        return s.kind == engine::PictureShape::Kind::Circle && s.color == colour;
    });
}

// Compares shape by shape in drawing order, with no tolerance on numbers. Paths are left out, so
// the classic skin can equal the hive's queen under a different path. The size check comes first
// and keeps the index within both lists.
bool SameShapes(const engine::Picture& a, const engine::Picture& b) {
    if (a.shapes.size() != b.shapes.size())
        return false;
    for (size_t i = 0; i < a.shapes.size(); ++i) {
        const auto& s = a.shapes[i];
        const auto& t = b.shapes[i];
        if (s.kind != t.kind || s.color != t.color || s.points != t.points ||
            s.center != t.center || s.radius != t.radius || s.thickness != t.thickness)
            return false;
    }
    return true;
}

TEST(SkinPicturesTest, EverySkinHasAQueenAndAnEggThatAreDrawable) {
    engine::PictureLibrary library;
    game::RegisterSkinPictures(library);
    // Without a minimum, an empty catalogue would let the loop below pass without looking at
    // anything.
    ASSERT_GE(SkinCatalogue().size(), 7u);
    for (const game::SkinRow& row : SkinCatalogue()) {
        for (const std::string& path : {game::SkinImagePath(row), game::SkinEggImagePath(row)}) {
            SCOPED_TRACE(path);
            const engine::Picture* p = library.Get(library.Find(path));
            ASSERT_NE(p, nullptr);
            testing_support::ExpectShapesDrawableInside(*p);
        }
    }
}

TEST(SkinPicturesTest, ClassicIsTheHiveQueenAndEveryOutfitIsItsOwnOverHer) {
    engine::PictureLibrary library;
    game::RegisterSkinPictures(library);
    // Both sets are registered before any reference into the library is taken, and nothing is
    // added while those references are in use.
    const game::HivePictures hive = game::RegisterHivePictures(library);
    const engine::Picture& queen = *library.Get(hive.Queen);
    const engine::Picture& egg = *library.Get(hive.Egg);
    const engine::Picture bare = game::QueenWithoutCrown(queen);
    // The crown goes, and only the crown: the face's strokes stay.
    EXPECT_LT(bare.shapes.size(), queen.shapes.size());
    // Together with the line above, this allows between 1 and 19 shapes to be taken off.
    EXPECT_GT(bare.shapes.size(), queen.shapes.size() - 20);
    EXPECT_FALSE(HasCircleOf(bare, engine::Color::Rgb(kCrownGem)));
    EXPECT_TRUE(HasCircleOf(queen, engine::Color::Rgb(kCrownGem)));

    std::vector<const engine::Picture*> queens, eggs;
    for (const game::SkinRow& row : SkinCatalogue()) {
        SCOPED_TRACE(row.Name);
        const engine::Picture& q = *library.Get(library.Find(game::SkinImagePath(row)));
        const engine::Picture& e = *library.Get(library.Find(game::SkinEggImagePath(row)));
        if (row.Id == 0) {
            EXPECT_TRUE(SameShapes(q, queen));
            EXPECT_TRUE(SameShapes(e, egg));
            EXPECT_EQ(row.PremiumCost, 0);
        } else {
            EXPECT_GT(row.PremiumCost, 0);
            // Dressed over her: the picture starts with the queen (crowned or not) and adds more.
            const engine::Picture& base =
                HasCircleOf(q, engine::Color::Rgb(kCrownGem)) ? queen : bare;
            // Checked before the resize below, which would pad a shorter picture with default
            // shapes instead of cutting it down to the queen's part.
            ASSERT_GT(q.shapes.size(), base.shapes.size());
            engine::Picture head = q;
            head.shapes.resize(base.shapes.size());
            EXPECT_TRUE(SameShapes(head, base));
            // Eggs are held to less than queens: they need more shapes than the hive's egg, but
            // not to begin with it.
            ASSERT_GT(e.shapes.size(), egg.shapes.size());
        }
        // Queens and eggs are stored in catalogue order, so one index means one outfit in both
        // lists.
        queens.push_back(&q);
        eggs.push_back(&e);
    }
    // No two outfits alike.
    for (size_t i = 0; i < queens.size(); ++i)
        for (size_t j = i + 1; j < queens.size(); ++j) {
            // j starts after i, so each pair is met once; seven outfits would give 21 pairs.
            EXPECT_FALSE(SameShapes(*queens[i], *queens[j])) << queens[i]->path;
            EXPECT_FALSE(SameShapes(*eggs[i], *eggs[j])) << eggs[i]->path;
        }
}

TEST(SkinPicturesTest, KeepsPicturesAlreadyInTheLibrary) {
    engine::PictureLibrary library;
    engine::Picture own;
    own.path = "Skins/Pirate";
    own.Circle({64.0f, 64.0f}, 10.0f, engine::Color::White());
    const engine::PictureId id = library.Add(own);
    game::RegisterSkinPictures(library);
    // Taken after the first registration, so the second one must add nothing at all.
    const size_t size = library.Size();
    game::RegisterSkinPictures(library);
    EXPECT_EQ(library.Size(), size);
    EXPECT_EQ(library.Find("Skins/Pirate"), id);
    // One circle is what was added above; the id alone would not show that its drawing had been
    // replaced.
    EXPECT_EQ(library.Get(id)->shapes.size(), 1u);
}

}  // namespace
