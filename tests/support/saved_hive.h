// A save game with one hive, "Hive 1", that the tests open as the hive scene's active hive,
// leave and open again on a manual wall clock; a record can also be written by hand and
// restored.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/engine.h"
#include "hivescene/game_manager.h"
#include "menu/main_menu.h"
#include "record/game_loader.h"
#include "record/game_time.h"
#include "record/save_data.h"
#include "record/text_formats.h"
#include "tests/support/fresh_run.h"
#include "ui/tips.h"
#include "upgrades/upgrade_helper.h"

namespace testing_support {

class SavedHiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::ResetRun();
        engine.Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
        game::TipHelper::DEBUG_SHOWTIPS() = false;
        auto wall = std::make_unique<engine::ManualWallClock>(
            *engine::ParseIsoDateTime("2026-12-22T10:00:00Z"), false);
        wall->SetLocalOffset(std::chrono::minutes{0});
        wall_ = wall.get();
        engine.SetWallClock(std::move(wall));
        game::SetWallClock(&engine.Wall());
        game::GameLoader::GameSaveData() =
            std::make_unique<game::SaveData>(game::SaveData::Default());
        auto& hives = Save().CurrentRunData.PruchasedHives;
        hives.push_back(game::HiveData::NewHiveData(Save()));
        hives.back().Name = "Hive 1";
        game::CurrentHive::ActiveHive() = &hives.back();
        engine.RegisterScene("GameScene", game::BuildGameScene);
        engine.RegisterScene(game::MainMenuScript::MainMenuSceneName, game::BuildMainMenu);
    }
    void TearDown() override { testing_support::ResetRun(); }

    game::SaveData& Save() { return *game::GameLoader::GameSaveData(); }
    game::HiveData& Hive() { return *game::CurrentHive::ActiveHive().Get(); }
    game::GameManager& Manager() { return *game::Game::Manager; }

    // Opens the active hive (new or saved) and lets it start.
    void Open() {
        engine.LoadScene("GameScene");
        engine.RunFrames(2);
    }
    // Takes the snapshot the back button takes.
    void Leave() { game::SaveManager::UpdateSaveData(&Hive()); }
    void Away(std::chrono::seconds s) { wall_->Advance(engine::Ticks{s}); }
    // A hand-written record saved `away` ago.
    void SaveRecord(game::HiveProgress progress, std::chrono::seconds away) {
        progress.SaveTime = game::FormatSaveTime({wall_->UtcNow() - away, std::chrono::minutes{0}});
        Hive().HiveProgress = std::move(progress);
        Hive().Initialized = true;
    }
    [[nodiscard]] std::string SceneName() const {
        const engine::Scene* s = engine.ActiveScene();
        return s ? s->Name() : "";
    }

    engine::NullPlatform platform;
    engine::Engine engine{platform, 7};
    engine::ManualWallClock* wall_ = nullptr;
};

}  // namespace testing_support
