// The main menu as the state dump tells it: the open tab, the hive list's entries with what each
// shows and its buttons, and the run's counters as shown.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/scene.h"

namespace game {

// `scene`'s main menu; null when it holds none.
[[nodiscard]] nlohmann::ordered_json DescribeMenu(engine::Scene& scene);

}  // namespace game
