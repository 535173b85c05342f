// The lab tab: a main-menu frame with the lab open (its six category buttons and a category's
// cards), and a category shown anew (its cards rebuilt, as a tap on a category button does).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/busy_hive.h"

#include "menu/lab_tab.h"
#include "menu/main_menu.h"
#include "record/game_loader.h"
#include "services/play_games_manager.h"
#include "ui/tips.h"
#include "upgrades/upgrade_helper.h"

namespace {

// A run whose lab is open with honey to spend, the main menu on the lab tab.
game::HoneyTabFunctions* OpenLab(engine::Engine& engine) {
    bench::FreshRun();
    game::TipHelper::DEBUG_SHOWTIPS() = false;
    game::PlayGamesManager::Initialized() = true;
    engine.Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
    auto& save = game::GameLoader::GameSaveData();
    save = std::make_unique<game::SaveData>(game::SaveData::Default());
    save->FeatureProgress.ShowLab = true;
    save->CurrentRunData.UpgradeData.LabStarted = true;
    save->CurrentRunData.CurrentHoney = 500;
    game::UpgradeHelper::Create(&save->CurrentRunData.UpgradeData);
    engine.RegisterScene(game::MainMenuScript::MainMenuSceneName, game::BuildMainMenu);
    engine.LoadScene(game::MainMenuScript::MainMenuSceneName);
    engine.RunFrames(60);
    engine.ActiveScene()->FindFirst<game::MainTabs>()->TabClick(2);
    engine.RunFrames(3);
    return engine.ActiveScene()->FindFirst<game::HoneyTabFunctions>();
}

void BM_LabFrame(benchmark::State& state) {
    engine::NullPlatform platform;
    engine::Engine engine(platform, 3);
    game::HoneyTabFunctions* lab = OpenLab(engine);
    for (auto _ : state)
        engine.Frame();
    state.counters["cards"] = static_cast<double>(lab->Rows().size());
    state.counters["draw_commands"] = static_cast<double>(engine.LastFrame().Size());
    bench::FreshRun();
}
BENCHMARK(BM_LabFrame)->Unit(benchmark::kMicrosecond);

void BM_LabShowCategory(benchmark::State& state) {
    engine::NullPlatform platform;
    engine::Engine engine(platform, 3);
    game::HoneyTabFunctions* lab = OpenLab(engine);
    int category = 0;
    for (auto _ : state) {
        // Resources and the hive's category, six cards each; the frame lets the old ones go.
        lab->UpgradeButtonClicked(category);
        category = category == 0 ? 2 : 0;
        engine.Frame();
    }
    bench::FreshRun();
}
BENCHMARK(BM_LabShowCategory)->Unit(benchmark::kMicrosecond);

}  // namespace
