// What the hive says on the toast line to a tap that selects nothing: a thing a touch may not
// take now (a bee at work, a building under construction, an egg) says what it is doing and how
// long is left; an empty cell or a scaffold of the comb says what it is and what it becomes; the
// garden's lawn says what the garden is for and how to go back. Plain functions over the hive's
// objects, so the HUD and the tests read the same lines.
#pragma once

#include <string>

#include "engine/math.h"

namespace game {

class HexMapScript;
class HexTile;
class IBuildable;
class IGrabbable;
class InsideBee;
class OutsideMapScript;

// The work left on `site`, in the player's words, rounded up to the second: "8 s", "1 min 5 s".
[[nodiscard]] std::string WorkLeft(const IBuildable& site);
// A thing that cannot be taken now: what it is doing; "" when there is nothing to tell.
[[nodiscard]] std::string BusyThingNote(IGrabbable& thing);
// A bee at work: what she builds, and how long is left.
[[nodiscard]] std::string BusyBeeNote(const InsideBee& bee);
// A cell of the comb with nothing to take on it: an empty cell or a scaffold; "" for another.
[[nodiscard]] std::string CombCellNote(const HexTile& cell);
// The garden's lawn: what the garden is for and how to go back to the comb.
[[nodiscard]] std::string GardenNote();
// The line for an idle tap at `world`: on `thing`, else on the comb's cell there, else on the
// garden's; "" when there is nothing to tell. `comb` and `garden` may be null.
[[nodiscard]] std::string IdleTapNote(IGrabbable* thing, engine::Vec2 world,
                                      const HexMapScript* comb, const OutsideMapScript* garden);

}  // namespace game
