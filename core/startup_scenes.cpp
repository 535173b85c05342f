#include "core/startup_scenes.h"

#include <fmt/format.h>

#include "core/loading.h"
#include "core/placeholder_menu.h"

namespace core {

void RegisterScenes(engine::Engine& engine, const StartupOptions& options) {
    engine.RegisterScene(kStartScene, [options](engine::Scene& scene) {
        BuildStartScene(scene, options.firstScene.empty() ? kMainScene : options.firstScene);
    });
    engine.RegisterScene(kMainScene, [](engine::Scene& scene) { BuildPlaceholderMenu(scene); });
}

}  // namespace core
