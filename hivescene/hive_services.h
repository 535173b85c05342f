// Short ways into the open hive's managers and its sound effects, for the code that runs inside
// a hive scene. Each manager reads as null while no hive scene is open.
#pragma once

namespace game {

class LevelManager;
class MergeManager;
class ResourceManager;
class InputManager;
class SharedUI;

[[nodiscard]] LevelManager* HiveLevels();
[[nodiscard]] ResourceManager* HiveResources();
[[nodiscard]] MergeManager* HiveMerges();
[[nodiscard]] InputManager* HiveInput();
[[nodiscard]] SharedUI* HiveHud();
// Plays one of the hive's sound effects by name; silent without the audio service.
void PlayHiveSound(const char* name);

}  // namespace game
