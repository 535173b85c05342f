// What the automation sees of the open hive: its state for the dump, and where its cells are on
// the screen for taps.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/math.h"

namespace game {

// The open hive: resources, capacities, population, honey, cells, scaffolds, fast-forward
// timers. Null when no hive scene is open.
[[nodiscard]] nlohmann::ordered_json DescribeHive();
// The screen point (reference resolution) of the centre of cell (i, j) of the open hive, or
// nullopt with `error` set.
[[nodiscard]] std::optional<engine::Vec2> CellScreenPoint(int i, int j, std::string& error);

}  // namespace game
