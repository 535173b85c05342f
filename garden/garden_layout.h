// The garden's fixed design and the builder that lays it out round a hive's comb: its map of
// garden cells (each twice a comb cell across), the hive box in the middle where the comb
// grows, a hedge round the lawn, gravel paths, two ponds and a pool, trees, two flower beds,
// the beekeeper and the gardener.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {
class Scene;
}

namespace game {

class GardenGround;
class OutsideMapScript;

// The garden's field and how it sits round the comb.
inline constexpr int kGardenCols = 31;
inline constexpr int kGardenRows = 41;
// A garden cell is this many comb cells across, and everything in it so much larger.
inline constexpr float kGardenScale = 2.0f;
// Garden cells this few steps from the middle one are the hive box's.
inline constexpr int kHiveBoxSteps = 9;

// The design, a row of text per row of cells from the top down, one character per cell (blanks
// between them; even rows, which sit half a cell to the right, start with one):
//   #  the hive box (exactly the cells within kHiveBoxSteps of the middle)
//   .  lawn   =  gravel path   L  lake   l  lake with a water lily   T  tree
//   1 to 4  a pollen flower of that kind   K  the beekeeper   G  the gardener
// The cells along the field's edge are the hedge: nothing may stand there.
[[nodiscard]] std::vector<std::string_view> GardenPlan();
// What is wrong with a plan (a row of the wrong length, an unknown mark, the hive box in the
// wrong place, something in the hedge, not one beekeeper and one gardener), one line each;
// empty when it can be laid out.
[[nodiscard]] std::vector<std::string> GardenPlanProblems(
    const std::vector<std::string_view>& plan);

struct Garden {
    OutsideMapScript* Script = nullptr;
    GardenGround* Ground = nullptr;
    // The lawn, hedge included: what the camera may show round the hive.
    engine::Rect Bounds;
};

// Lays out GardenPlan() in `scene` round the comb whose middle cell stands at `hiveCentre`. A
// plan with problems stops here (std::logic_error).
Garden BuildGarden(engine::Scene& scene, engine::Vec2 hiveCentre);

}  // namespace game
