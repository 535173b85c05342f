#include "hivescene/hive_services.h"

#include "hivescene/game_manager.h"
#include "run/common.h"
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
    if (Common* common = Common::Instance(); common && common->GameAudioManager)
        common->GameAudioManager->Play(name);
}

}  // namespace game
