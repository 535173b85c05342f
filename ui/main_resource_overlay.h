// The run's counters over the main menu's hive, lab and shop tabs: honey, smoke (with its
// regeneration countdown), swarms and crystals.
#pragma once

#include "engine/ui.h"

namespace game {

class MainResourceOverlay : public engine::Widget {};

// Builds the overlay under `parent` at kMenuCountersRect.
MainResourceOverlay* CreateMainResourceOverlay(engine::Scene& scene, engine::Widget* parent);

}  // namespace game
