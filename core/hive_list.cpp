/*
 * Creates the hive tab with its title and answers from the save game whether the tab is open to
 * the player.
 */
#include "core/hive_list.h"

#include "core/game_loader.h"

namespace game {

// Until a save game is loaded the tab counts as unavailable.
bool HiveSelect::Availible() const {
    return GameLoader::GameSaveData && GameLoader::GameSaveData->FeatureProgress.ShowHives;
}

HiveSelect* BuildHiveTab(engine::Scene& scene, engine::Widget* parent) {
    auto* tab = scene.Create<HiveSelect>();
    tab->SetName("HiveSelect");
    tab->SetParent(parent);
    tab->SetRect(kMenuTabRect);
    tab->Title = engine::Text::Create(scene, tab, "Hives", {0, 20, 1080, 100}, 64,
                                      engine::Color::Rgb(0xF6C343));
    return tab;
}

}  // namespace game
