/*
 * Gathers what the hive, action, upgrade and flower checks report into one list of lines, and
 * turns a non-empty list into an exception that ends start-up.
 */
#include "run/kind_tables.h"

#include <iostream>
#include <stdexcept>

#include "actions/action_table.h"
#include "hive/kinds.h"
#include "upgrades/flower_kinds.h"
#include "upgrades/upgrade_catalogue.h"

namespace game {

std::vector<std::string> KindTableProblems() {
    // The action rows are checked against these same four tables, so the hive's kinds are gathered
    // first.
    const KindTables hive{BuildingKinds(), ItemKinds(), LarvaKinds(), BeeKinds()};
    std::vector<std::string> lines = KindProblems(hive);
    for (std::vector<std::string> more :
         {ActionRowProblems(hive, ActionTable().Rows()), UpgradeKindProblems(UpgradeKinds()),
          FlowerKindProblems(FlowerKindRows())})
        lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

void StopOnKindProblems(const std::vector<std::string>& problems,
                        const std::function<void(std::string_view)>& log) {
    if (problems.empty())
        return;
    const std::string head = "The game's kind tables are incomplete:";
    std::cerr << head << '\n';
    log(head);
    for (const std::string& line : problems) {
        std::cerr << "  " << line << '\n';
        log("  " + line);
    }
    // Thrown last, because the exception's text names no missing piece; the lines told above do.
    throw std::logic_error("the game's kind tables are incomplete (told above)");
}

}  // namespace game
