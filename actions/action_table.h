// The table of which kind offers which actions: one row per kind of bee, larva, item and
// building, each the list of buttons a thing of that kind shows. The hive scene hands it to the
// things of the comb through the hive context.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "hive/thing_actions.h"

namespace game {

struct KindTables;

// The kinds the action table has a row for: the placed things' (larvae, items, buildings) and
// the bees'.
struct ActionRows {
    std::vector<std::string_view> Placed;
    std::vector<std::string_view> Bees;
};

class ActionTable final : public ThingActions {
public:
    ActionTable();

    [[nodiscard]] ActionList Of(Permanent& thing) override;
    [[nodiscard]] ActionList Of(InsideBee& bee) override;
    [[nodiscard]] std::unique_ptr<ISelectedAction> DoubleTapAction(Permanent& thing) override;

    [[nodiscard]] ActionRows Rows() const;

private:
    std::unordered_map<std::string_view, std::function<ActionList(Permanent&)>> placed_;
    std::unordered_map<std::string_view, std::function<ActionList(InsideBee&)>> bees_;
};

// One line for each kind of `kinds` without a row of `rows` ("larva kind 'QueenLarvae': no row
// in the action table": it could neither merge nor hatch), and for a row that names no kind of
// its family; empty when they match.
[[nodiscard]] std::vector<std::string> ActionRowProblems(const KindTables& kinds,
                                                         const ActionRows& rows);

}  // namespace game
