// The action table against the hive's kind tables: every kind has a row, and every row is a
// kind's, so a kind added without its actions stops the start instead of silently never merging.
#include "actions/action_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "hive/bee_castes.h"
#include "hive/brood.h"
#include "hive/building.h"
#include "hive/hive_item.h"
#include "hive/kinds.h"

namespace {

using namespace game;

// Copies of the game's tables that a case can grow or shrink.
struct Tables {
    // Each list starts as a full copy of the game's own table, so an untouched Tables reports
    // nothing and a case's change stays out of the shared tables.
    std::vector<BuildingKind> buildings{BuildingKinds().begin(), BuildingKinds().end()};
    std::vector<ItemKind> items{ItemKinds().begin(), ItemKinds().end()};
    std::vector<LarvaKind> larvae{LarvaKinds().begin(), LarvaKinds().end()};
    std::vector<BeeKind> bees{BeeKinds().begin(), BeeKinds().end()};
    ActionRows rows = ActionTable().Rows();

    // The check is given these copies rather than the game's tables, which is how a case can show
    // it a broken set.
    [[nodiscard]] std::vector<std::string> Problems() const {
        return ActionRowProblems({buildings, items, larvae, bees}, rows);
    }
    // A kind without a row fails here, and the assertion returns before erase could be given the
    // end iterator. It needs a function returning void.
    static void Drop(std::vector<std::string_view>& rows, std::string_view kind) {
        const auto row = std::find(rows.begin(), rows.end(), kind);
        ASSERT_NE(row, rows.end()) << kind;
        rows.erase(row);
    }
};

TEST(ActionTableTest, EveryKindOfTheGameHasARowAndEveryRowAKind) {
    const std::vector<std::string> problems = Tables().Problems();
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
}

TEST(ActionTableTest, AKindWithoutARowOrARowWithoutAKindIsNamed) {
    struct Case {
        const char* what;
        std::function<void(Tables&)> breakIt;
        std::string problem;
    };
    const Case cases[] = {
        {"building",
         [](Tables& t) {
             // Copying an existing row keeps its other fields valid, so the new name is the only
             // thing the check can object to. Index 1 needs at least two building kinds.
             t.buildings.push_back(t.buildings[1]);
             t.buildings.back().Kind = "Vault";
         },
         "building kind 'Vault': no row in the action table"},
        {"item", [](Tables& t) { Tables::Drop(t.rows.Placed, HiveNectar::kKind); },
         "item kind 'HiveNectar': no row in the action table"},
        {"larva", [](Tables& t) { Tables::Drop(t.rows.Placed, QueenLarvae::kKind); },
         "larva kind 'QueenLarvae': no row in the action table"},
        {"bee",
         [](Tables& t) {
             // As with the building: a second bee kind that differs from its source only in its
             // name.
             t.bees.push_back(t.bees[1]);
             t.bees.back().Kind = "DroneBee";
         },
         "bee kind 'DroneBee': no row in the action table"},
        {"row of no placed kind", [](Tables& t) { t.rows.Placed.push_back("Vault"); },
         "action table: a row for 'Vault', which is no building, item or larva kind"},
        {"bee's row among the placed things' ",
         [](Tables& t) { t.rows.Placed.push_back(WorkerBee::kKind); },
         "action table: a row for 'WorkerBee', which is no building, item or larva kind"},
        {"row of no bee kind", [](Tables& t) { t.rows.Bees.push_back(House::kKind); },
         "action table: a row for 'House', which is no bee kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh copies for each case, so one case's damage does not show up in the next.
        Tables tables;
        c.breakIt(tables);
        // The whole list is compared, so a second, unexpected problem fails the case as surely as
        // a missing one.
        EXPECT_EQ(tables.Problems(), std::vector<std::string>{c.problem});
    }
}

}  // namespace
