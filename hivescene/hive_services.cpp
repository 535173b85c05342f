/*
 * Reads the hive's managers through Game::Manager afresh on each call and keeps no pointer of its
 * own, so callers have to check for null every time. Sounds go through the shared services
 * instead.
 */
#include "hivescene/hive_services.h"

#include "hivescene/game_manager.h"
#include "ui/shared_services.h"
#include "ui/sound.h"

namespace game {

LevelManager* HiveLevels() {
    return Game::Manager ? Game::Manager->LevelManager : nullptr;
}

ResourceManager* HiveResources() {
    return Game::Manager ? Game::Manager->ResourceManager : nullptr;
}

MergeManager* HiveMerges() {
    return Game::Manager ? Game::Manager->MergeManager : nullptr;
}

InputManager* HiveInput() {
    return Game::Manager ? Game::Manager->Input : nullptr;
}

SharedUI* HiveHud() {
    return Game::Manager ? Game::Manager->SharedUI : nullptr;
}

void PlayHiveSound(const char* name) {
    // Shared() is read once, and the same pointer is then tested and used.
    if (SharedServices* shared = Shared(); shared && shared->GameAudioManager)
        shared->GameAudioManager->Play(name);
}

}  // namespace game
