// The hive scene's factory settings: every template of the merge manager with its template
// values and pictures, the hive's containers, and the resource pictures of the HUD.
#pragma once

namespace engine {
class Scene;
}

namespace game {

class GameManager;

// Creates the merge manager and the containers of a hive scene and fills in every template.
void SetUpHiveFactory(engine::Scene& scene, GameManager& manager);

}  // namespace game
