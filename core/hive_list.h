// The main menu's hive tab: the list of the player's hives, the entry that unlocks the next one,
// and on each hive its idle time, bees, cells, honey and the holds that harvest or delete it.
#pragma once

#include "core/main_menu.h"
#include "engine/ui.h"

namespace game {

class HiveSelect : public engine::Widget, public IMainMenuTab {
public:
    engine::Text* Title = nullptr;

    void ActivateTab() override {}
    void CloseTab() override {}
    [[nodiscard]] bool Availible() const override;
};

// Builds the hive tab under `parent` at kMenuTabRect.
HiveSelect* BuildHiveTab(engine::Scene& scene, engine::Widget* parent);

}  // namespace game
