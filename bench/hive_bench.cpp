// One frame of a hive scene: with the largest comb the upgrades allow (550 cells and its ring of
// building sites), drawn through the camera; and a busy hive of 300 cells, 400 bees of mixed
// castes, 200 items and 60 buildings, simulated with and without its drawing commands, with
// nothing selected and with the HUD showing a selection.
#include <benchmark/benchmark.h>

#include "bench/busy_hive.h"

#include "hive/bee_castes.h"
#include "hive/building.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_item.h"
#include "hive/level_manager.h"
#include "hive/merge_manager.h"
#include "hive/resource_manager.h"
#include "hivescene/game_manager.h"
#include "record/game_loader.h"
#include "ui/shared_ui.h"
#include "ui/tips.h"
#include "upgrades/upgrade_helper.h"

namespace {

void BM_HiveFrameLargestComb(benchmark::State& state) {
    bench::FreshRun();
    game::TipHelper::DEBUG_SHOWTIPS() = false;
    engine::NullPlatform platform;
    engine::Engine engine(platform, 3);
    engine.Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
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
    bench::FreshRun();
}
BENCHMARK(BM_HiveFrameLargestComb)->Unit(benchmark::kMicrosecond);

void BM_BusyHiveFrame(benchmark::State& state) {
    const bool drawing = state.range(0) != 0;
    const bool selecting = state.range(1) != 0;
    bench::FreshRun();
    game::TipHelper::DEBUG_SHOWTIPS() = false;
    engine::NullPlatform platform;
    engine::Engine engine(platform, 5);
    engine.Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
    bench::FillBusyHive(engine);
    if (selecting) {
        // The HUD shows a wax item of the largest merge group: its buttons, prices and the
        // group's highlight follow every bee that finishes a job.
        game::GameManager& m = *game::Game::Manager;
        game::HiveItem* largest = nullptr;
        size_t best = 0;
        for (game::HiveBeesWax* wax : m.GetScene().All<game::HiveBeesWax>()) {
            const size_t group = game::Permanent::ConnectedTiles(*wax).size();
            if (group > best) {
                best = group;
                largest = wax;
            }
        }
        m.SharedUI->OnItemSelected(largest);
        engine.RunFrames(2);
        state.counters["highlighted"] = static_cast<double>(m.SharedUI->HighlightedHex.size());
    }
    engine.SetRendering(drawing);
    for (auto _ : state) {
        engine.Frame();
    }
    const game::HexMapScript* map = game::Game::Manager->LevelManager->InsideHexMap;
    state.counters["cells"] = static_cast<double>(map->ActiveHexes.size());
    state.counters["bees"] =
        static_cast<double>(game::Game::Manager->GetScene().Count<game::InsideBee>());
    state.counters["things"] =
        static_cast<double>(game::Game::Manager->GetScene().Count<game::Permanent>());
    state.counters["draw_commands"] = drawing ? static_cast<double>(engine.LastFrame().Size()) : 0;
    bench::FreshRun();
}
BENCHMARK(BM_BusyHiveFrame)
    ->ArgNames({"drawing", "selected"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
