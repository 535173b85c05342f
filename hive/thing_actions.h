// Which actions the things of the comb offer: the buttons of a bee, a larva, an item or a
// building. The hive only asks; the actions themselves live a layer up (actions/), whose table
// the hive scene hands over through the hive context.
#pragma once

#include <memory>

#include "hive/interfaces.h"

namespace game {

class InsideBee;
class Permanent;

class ThingActions {
public:
    virtual ~ThingActions() = default;
    // The buttons of `thing`, in display order; none for a kind that offers none.
    [[nodiscard]] virtual ActionList Of(Permanent& thing) = 0;
    [[nodiscard]] virtual ActionList Of(InsideBee& bee) = 0;
    // What a double tap on `thing` runs: an item's collect, a larva's first hatch; null for none.
    [[nodiscard]] virtual std::unique_ptr<ISelectedAction> DoubleTapAction(Permanent& thing) = 0;
};

// The actions of a thing in its scene's hive; none outside a hive.
[[nodiscard]] ActionList ActionsOf(Permanent& thing);
[[nodiscard]] ActionList ActionsOf(InsideBee& bee);
// Pays for and runs the double-tap action of `thing` in its hive, as its button would.
void RunDoubleTapAction(Permanent& thing);

}  // namespace game
