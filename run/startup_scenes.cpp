#include "run/startup_scenes.h"

#include "hivescene/game_manager.h"
#include "menu/dressing_room.h"
#include "menu/main_menu.h"
#include "mission/pachinko_scene.h"
#include "record/game_loader.h"
#include "run/game_run.h"
#include "run/loading.h"
#include "ui/tips.h"

namespace game {

namespace {

// Both public functions come through here, so a GameRun must exist before either is called.
GameRun& Run() {
    GameRun* run = GameRun::Current();
    if (!run)
        NoRunInstalled("the first scene");
    return *run;
}

}  // namespace

const std::string& FirstSceneName() {
    return Run().FirstScene;
}

void RegisterScenes(engine::Engine& engine, const StartupOptions& options) {
    GameLoader::WriteOnFramesOf(engine);
    Run().FirstScene =
        options.firstScene.empty() ? MainMenuScript::MainMenuSceneName : options.firstScene;
    engine.RegisterScene(kStartScene, BuildStartScene);
    engine.RegisterScene(MainMenuScript::MainMenuSceneName, BuildMainMenu);
    engine.RegisterScene(MainMenuScript::GameSceneName, BuildGameScene);
    engine.RegisterScene(MainMenuScript::PachinkoSceneName,
                         [](engine::Scene& scene) { BuildPachinkoScene(scene); });
    engine.RegisterScene(SkinPickerHelper::DressingRoomSceneName, [](engine::Scene& scene) {
        BuildDressingRoom(scene);
        // The room is a dialog for the back key too: it closes as "Close" does, after any dialog
        // over it and before anything of the menu under it.
        if (SkinPicker* picker = scene.FindFirst<SkinPicker>())
            picker->onBack = [room = engine::Handle<SkinPicker>(picker)] {
                if (SkinPicker* shown = room.Get())
                    shown->CloseShopClickeD();
            };
    });
    RegisterTipScene(engine);
}

}  // namespace game
