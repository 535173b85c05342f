#include "core/startup_scenes.h"

#include "core/game_manager.h"
#include "core/loading.h"
#include "core/main_menu.h"
#include "core/transition_panel.h"
#include "ui/tips.h"

namespace game {

namespace {

std::string& FirstScene() {
    static std::string name = MainMenuScript::MainMenuSceneName;
    return name;
}

// The mission scene's frame; the pin-field game fills it later.
class PachinkoFrame : public engine::Object {
public:
    void Start() override {
        if (auto* curtain = GetScene().FindFirst<TransitionPanel>())
            curtain->ShowScreen();
    }
};

void BuildPachinko(engine::Scene& scene) {
    auto* canvas = scene.Create<engine::Canvas>();
    engine::Text::Create(scene, canvas, "Swarm mission", {0, 800, 1080, 140}, 80,
                         engine::Color::Rgb(0xF6C343));
    scene.Create<PachinkoFrame>();
    TransitionPanel::Create(scene);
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
    engine.RegisterScene(MainMenuScript::PachinkoSceneName, BuildPachinko);
    RegisterTipScene(engine);
}

}  // namespace game
