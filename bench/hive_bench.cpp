// One frame of a hive scene with the largest comb the upgrades allow (550 cells and its ring of
// building sites), drawn through the camera.
#include <benchmark/benchmark.h>

#include "core/game_loader.h"
#include "core/game_manager.h"
#include "economy/level_manager.h"
#include "map/hex_map_script.h"
#include "map/hex_tile.h"
#include "ui/tips.h"
#include "upgrades/upgrade_helper.h"

namespace {

void BM_HiveFrameLargestComb(benchmark::State& state) {
    game::GameLoader::Reset();
    game::UpgradeHelper::Reset();
    game::TipHelper::DEBUG_SHOWTIPS = false;
    game::CurrentHive::ActiveHive = nullptr;
    engine::NullPlatform platform;
    engine::Engine engine(platform, 3);
    engine.RegisterScene("GameScene", game::BuildGameScene);
    engine.LoadScene("GameScene");
    engine.RunFrames(3);
    game::HexMapScript* map = game::Game::Manager->LevelManager->InsideHexMap;
    // Grow the comb to the largest size: a ring of radius 13 holds 547 cells.
    map->EnableStartHexes(13);
    engine.MainCamera().orthographicSize = 16.0f;
    engine.RunFrames(10);
    for (auto _ : state) {
        engine.Frame();
    }
    state.counters["cells"] = static_cast<double>(map->ActiveHexes.size());
    state.counters["draw_commands"] = static_cast<double>(engine.LastFrame().Size());
    game::UpgradeHelper::Reset();
    game::TipHelper::DEBUG_SHOWTIPS = true;
}
BENCHMARK(BM_HiveFrameLargestComb)->Unit(benchmark::kMicrosecond);

}  // namespace
