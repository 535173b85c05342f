// The hive's kind tables: the game's own are complete, and a row missing a piece is named with
// the piece it lacks, so a half-added kind stops the start-up instead of a saved hive.
#include "hive/kinds.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "hive/bee_castes.h"
#include "hive/building.h"
#include "hive/hive_item.h"

namespace {

using namespace game;

// Copies of the game's tables that a case can break.
struct Tables {
    // Each table is copied row by row, so a broken row stays within its own Tables and the game's
    // tables are untouched.
    std::vector<BuildingKind> buildings{BuildingKinds().begin(), BuildingKinds().end()};
    std::vector<ItemKind> items{ItemKinds().begin(), ItemKinds().end()};
    std::vector<LarvaKind> larvae{LarvaKinds().begin(), LarvaKinds().end()};
    std::vector<BeeKind> bees{BeeKinds().begin(), BeeKinds().end()};

    // Take the view after the rows have been changed, as the tests here do.
    KindTables View() const { return {buildings, items, larvae, bees}; }

    // Returns the first row of that kind, as a reference into the vector. An unknown kind throws,
    // so a case whose row was renamed fails instead of quietly breaking nothing.
    template <class Row>
    static Row& In(std::vector<Row>& rows, std::string_view kind) {
        for (Row& row : rows)
            if (row.Kind == kind)
                return row;
        throw std::out_of_range(std::string(kind));
    }
    BuildingKind& Building(std::string_view kind) { return In(buildings, kind); }
    ItemKind& Item(std::string_view kind) { return In(items, kind); }
    BeeKind& Bee(std::string_view kind) { return In(bees, kind); }
};

// Puts each problem on its own line for the failure messages.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

TEST(KindsTest, TheGamesTablesAreComplete) {
    const std::vector<std::string> problems =
        KindProblems({BuildingKinds(), ItemKinds(), LarvaKinds(), BeeKinds()});
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    // The start-up check has to agree with the list of problems: none listed, nothing thrown.
    EXPECT_NO_THROW(RequireCompleteKinds());
}

TEST(KindsTest, EachMissingPieceIsNamedWithItsKind) {
    struct Case {
        const char* what;
        std::function<void(Tables&)> breakIt;
        // The full text of the one problem expected, with the table, the kind and the missing
        // piece.
        std::string problem;
    };
    // The counter, builder, tip and product cases fill the field with a name that matches nothing,
    // so a check for empty fields wouldn't catch them. The larva case relies on WorkerBeeLarvae
    // being the first row. The last case takes a building's name for an item, so names have to be
    // unique across tables, not just within one. Renaming an item that some bee produces would add
    // a second problem and fail the count below.
    const Case cases[] = {
        {"factory", [](Tables& t) { t.Building(Bank::kKind).Create = nullptr; },
         "building kind 'Bank': no factory"},
        {"picture", [](Tables& t) { t.Building(HoneyJar::kKind).Picture = {}; },
         "building kind 'HoneyJar': no picture"},
        {"build time", [](Tables& t) { t.Building(Flower::kKind).BuildTime = 0.0f; },
         "building kind 'Flower': no built-in build time"},
        {"price", [](Tables& t) { t.Building(House::kKind).Price = {}; },
         "building kind 'House': no price"},
        {"cost type", [](Tables& t) { t.Building(Bakery::kKind).Cost = CostType::NoType; },
         "building kind 'Bakery': no cost type"},
        {"counter", [](Tables& t) { t.Building(Crystal::kKind).Counter = "CrystalsBought"; },
         "building kind 'Crystal': no save counter (a Purchases field)"},
        {"builder", [](Tables& t) { t.Building(House::kKind).Builder = "DroneBee"; },
         "building kind 'House': a builder that is no bee kind"},
        {"tip", [](Tables& t) { t.Building(House::kKind).Tip.Name = "HouseClicked"; },
         "building kind 'House': a tip with no tutorial flag of its name"},
        {"item time", [](Tables& t) { t.Item(HiveNectar::kKind).ProductionTime = 0.0f; },
         "item kind 'HiveNectar': no built-in production time"},
        {"item factory", [](Tables& t) { t.Item(HiveCoin::kKind).Create = nullptr; },
         "item kind 'HiveCoin': no factory"},
        {"larva picture", [](Tables& t) { t.larvae.front().Picture = {}; },
         "larva kind 'WorkerBeeLarvae': no picture"},
        {"bee product", [](Tables& t) { t.Bee(BakerBee::kKind).Product = "HiveHoney"; },
         "bee kind 'BakerBee': a product that is no item or larva kind"},
        {"bee factory", [](Tables& t) { t.Bee(QueenBee::kKind).Create = nullptr; },
         "bee kind 'QueenBee': no factory"},
        {"same name", [](Tables& t) { t.Item(HiveCoin::kKind).Kind = House::kKind; },
         "item kind 'House': named twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tables tables;
        // Done outside the try block: a failed lookup throws std::out_of_range, which is itself a
        // std::logic_error and could be mistaken there for the expected one.
        c.breakIt(tables);
        const std::vector<std::string> problems = KindProblems(tables.View());
        // Exactly one problem, so a single gap mustn't be reported twice or set off others. It
        // also guards the index below.
        ASSERT_EQ(problems.size(), 1u) << Joined(problems);
        EXPECT_EQ(problems[0], c.problem);
        try {
            RequireComplete(tables.View());
            // Reached only if nothing was thrown.
            ADD_FAILURE() << "an incomplete table passed";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

TEST(KindsTest, KindsOnlyPlayPutsUpNeedNoPrice) {
    Tables tables;
    BuildingKind& throne = tables.Building(Throne::kKind);
    // The throne has no builder, which is what excuses it from having a price.
    ASSERT_TRUE(throne.Builder.empty());
    throne.Price = {};
    throne.Counter = {};
    EXPECT_TRUE(KindProblems(tables.View()).empty());
    // With a builder the same row has to be complete. The price and counter were cleared above,
    // while the missing cost type comes from the game's own row, so three problems appear.
    throne.Builder = WorkerBee::kKind;
    EXPECT_EQ(KindProblems(tables.View()).size(), 3u)
        << "cost type, price and counter: " << Joined(KindProblems(tables.View()));
}

// Draws as many circles as the level, so the number of shapes tells which level a picture was made
// for.
engine::Picture Dots(int level) {
    engine::Picture picture;
    for (int k = 0; k < level; ++k)
        picture.Circle({10.0f * static_cast<float>(k), 10.0f}, 4.0f, engine::Color{});
    return picture;
}

TEST(KindsTest, AKindMayDrawItsOwnPicturesByLevel) {
    Tables tables;
    tables.Building(Bank::kKind).Picture = DrawnByLevel(&Dots);
    EXPECT_TRUE(KindProblems(tables.View()).empty());

    engine::PictureLibrary library;
    const HivePictures hive = RegisterHivePictures(library);
    const KindPictures drawn = PicturesOf("Vault", DrawnByLevel(&Dots), hive, library);
    // Fatal, because the checks below read the third entry.
    ASSERT_EQ(drawn.ByLevel.size(), static_cast<size_t>(kHivePictureLevels));
    EXPECT_EQ(drawn.First, drawn.ByLevel.front());
    // Paths count levels from 1 and the list counts from 0, so "Hive/Vault/3" is entry 2, and its
    // picture has three dots.
    EXPECT_EQ(library.Find("Hive/Vault/3"), drawn.ByLevel[2]);
    EXPECT_EQ(library.Get(drawn.ByLevel[2])->shapes.size(), 3u);
    // A second call has to find the pictures already in the library and give back the same ids.
    EXPECT_EQ(PicturesOf("Vault", DrawnByLevel(&Dots), hive, library).ByLevel, drawn.ByLevel)
        << "drawn once";

    const KindPictures house =
        PicturesOf(House::kKind, ByLevel(&HivePictures::House), hive, library);
    // A kind that uses the hive's shared pictures gets their existing ids, with nothing drawn for
    // it.
    EXPECT_EQ(house.ByLevel, hive.House);
    const KindPictures throne =
        PicturesOf(Throne::kKind, OnePicture(&HivePictures::Throne), hive, library);
    EXPECT_TRUE(throne.ByLevel.empty()) << "every level shows the one picture";
    EXPECT_EQ(throne.First, hive.Throne);
}

}  // namespace
