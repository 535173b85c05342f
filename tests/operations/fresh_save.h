// The run's operations are tested on a new game's save game, installed as the loaded one with no
// store behind it and nothing marked changed yet.
#pragma once

#include <memory>

#include "record/game_loader.h"
#include "record/save_data.h"

namespace testing_support {

inline game::SaveData& FreshSave() {
    game::GameLoader::SetStore(nullptr);
    game::GameLoader::GameSaveData() = std::make_unique<game::SaveData>(game::SaveData::Default());
    game::GameLoader::WriteIfChanged();
    return *game::GameLoader::GameSaveData();
}

}  // namespace testing_support
