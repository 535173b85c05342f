// The main menu's home tab: the game's name and version, and the ways to the mission game, the
// mail box of bee facts, the bulletin, the settings and the credits.
#pragma once

#include "core/main_menu.h"
#include "engine/ui.h"

namespace game {

class MainTab : public engine::Widget, public IMainMenuTab {
public:
    engine::Text* AppVerText = nullptr;

    void ActivateTab() override {}
    void CloseTab() override {}
    [[nodiscard]] bool Availible() const override { return true; }
};

// Builds the home tab under `parent` at kMenuTabRect.
MainTab* BuildMainTab(engine::Scene& scene, engine::Widget* parent);

}  // namespace game
