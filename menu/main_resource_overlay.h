// The run's counters over the main menu's hive, lab and shop tabs: honey, smoke (with its
// regeneration countdown and a button that buys smoke with crystals), swarms and crystals.
#pragma once

#include "engine/scene.h"
#include "engine/ui.h"
#include "menu/indicators.h"

namespace game {

class MainResourceOverlay : public engine::Widget {
public:
    game::HoneyIndicator* HoneyIndicator = nullptr;
    game::SmokeIndicator* SmokeIndicator = nullptr;
    game::SwarmIndicator* SwarmIndicator = nullptr;
    game::CrystalIndicator* CrystalIndicator = nullptr;
    engine::Button* BuySmokeButton = nullptr;

    // The first time the counters are shown, smoke catches up on the periods that passed.
    void Start() override;
};

// Builds the overlay under `parent` at kMenuCountersRect.
MainResourceOverlay* CreateMainResourceOverlay(engine::Scene& scene, engine::Widget* parent);

}  // namespace game
