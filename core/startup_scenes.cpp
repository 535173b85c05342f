/*
 * Registers a builder for each scene name and remembers which scene comes first, so that
 * FirstSceneName can return the choice made from the options.
 */
#include "core/startup_scenes.h"

#include "core/game_manager.h"
#include "core/loading.h"
#include "core/main_menu.h"
#include "core/pachinko_placeholder.h"
#include "core/transition_panel.h"
#include "ui/tips.h"

namespace game {

namespace {

// The local static is built on the first call, so the main menu's name is already there if it is
// read before RegisterScenes runs.
std::string& FirstScene() {
    static std::string name = MainMenuScript::MainMenuSceneName;
    return name;
}

}  // namespace

const std::string& FirstSceneName() {
    return FirstScene();
}

void RegisterScenes(engine::Engine& engine, const StartupOptions& options) {
    FirstScene() =
        options.firstScene.empty() ? MainMenuScript::MainMenuSceneName : options.firstScene;
    engine.RegisterScene(kStartScene, BuildStartScene);
    engine.RegisterScene(MainMenuScript::MainMenuSceneName, BuildMainMenu);
    engine.RegisterScene(MainMenuScript::GameSceneName, BuildGameScene);
    engine.RegisterScene(MainMenuScript::PachinkoSceneName, BuildPachinkoPlaceholder);
    RegisterTipScene(engine);
}

}  // namespace game
