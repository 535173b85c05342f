// The table of which kind offers which actions: one row per kind of bee, larva, item and
// building, each the list of buttons a thing of that kind shows. The hive scene hands it to the
// things of the comb through the hive context.
#pragma once

#include <functional>
#include <string_view>
#include <unordered_map>

#include "hive/thing_actions.h"

namespace game {

class ActionTable final : public ThingActions {
public:
    ActionTable();

    [[nodiscard]] ActionList Of(Permanent& thing) override;
    [[nodiscard]] ActionList Of(InsideBee& bee) override;
    [[nodiscard]] std::unique_ptr<ISelectedAction> DoubleTapAction(Permanent& thing) override;

private:
    std::unordered_map<std::string_view, std::function<ActionList(Permanent&)>> placed_;
    std::unordered_map<std::string_view, std::function<ActionList(InsideBee&)>> bees_;
};

}  // namespace game
