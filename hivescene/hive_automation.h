// What the automation sees of the open hive: its state for the dump, and where its cells are on
// the screen for taps.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/math.h"

namespace game {

// The open hive: resources, capacities, population, honey, cells, scaffolds, fast-forward
// timers. Null when no hive scene is open.
[[nodiscard]] nlohmann::ordered_json DescribeHive();
// The garden round the open hive: its size, the cells something stands on (with what), the
// pollen flowers and the walkers. Null when no hive scene is open.
[[nodiscard]] nlohmann::ordered_json DescribeGarden();
// The screen point of the centre of garden cell (i, j), which must be open (not the hive box or
// the hedge), on the screen and not under the interface; nullopt with `error` set otherwise.
[[nodiscard]] std::optional<engine::Vec2> GardenCellScreenPoint(int i, int j, std::string& error);
// The screen point (reference resolution) of the centre of cell (i, j) of the open hive, which
// must be on the screen and not under the interface; nullopt with `error` set otherwise.
[[nodiscard]] std::optional<engine::Vec2> CellScreenPoint(int i, int j, std::string& error);
// The screen point of the n-th live placed thing (from 1, in creation order, the comb's before
// the garden's) of kind `kind`.
[[nodiscard]] std::optional<engine::Vec2> ThingScreenPoint(std::string_view kind, int n,
                                                           std::string& error);
// The screen point of the n-th live bee (from 1, in creation order) of kind text `kind`.
[[nodiscard]] std::optional<engine::Vec2> BeeScreenPoint(std::string_view kind, int n,
                                                         std::string& error);
// Runs the action named `action` of the thing on cell (i, j), or of the n-th bee of `kind`, the
// way the HUD's button does (usable, paid only on success). False with `error` otherwise.
bool RunCellAction(int i, int j, const std::string& action, std::string& error);
bool RunBeeAction(std::string_view kind, int n, const std::string& action, std::string& error);
// Puts a finished item or building of kind text `kind` and `level`, or a larva, on the free
// cell (i, j); false with `error` for an unknown kind or a cell that is not free.
bool PlaceThing(std::string_view kind, int i, int j, int level, std::string& error);
// Adds a bee of caste `kind` and `level` on a random revealed cell, as a new hive adds its queen.
bool AddBeeOf(std::string_view kind, int level, std::string& error);
// The same for the first thing of kind text `kind` on the comb, in cell order.
bool RunKindAction(std::string_view kind, const std::string& action, std::string& error);

}  // namespace game
