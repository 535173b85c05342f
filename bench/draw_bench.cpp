// Drawn frames as the player sees them: a frame's drawing commands rasterized at the reference
// 1080 x 1920 through the software canvas that headless screenshots use (the window's canvas is
// the same code on another renderer). The busy hive (300 cells, 400 bees, 260 things) at three
// zoom levels: framed as it opens, near (a few cells across) and far (the garden round the
// hive); and the main menu. Only the rasterizing is timed; the frame that makes the commands
// runs between iterations. With COMBWRIGHT_BENCH_SHOTS set to a folder, each case also writes
// its frame there as a PNG, to compare pictures across changes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/busy_hive.h"
#include "bench/spread.h"
#include "menu/main_menu.h"
#include "platform/backend.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/fonts.h"
#include "record/game_loader.h"
#include "services/play_games_manager.h"
#include "ui/tips.h"
#include "upgrades/upgrade_helper.h"

namespace {

// The timed drawing, apart so that an instruction count can be taken of it alone
// (valgrind --tool=callgrind --toggle-collect='*DrawTimedFrame*').
[[gnu::noinline]] void DrawTimedFrame(platform::sdl::OffscreenCanvas& canvas,
                                      engine::Engine& engine) {
    canvas.Draw(engine.LastFrame(), engine.Pictures(), engine.clearColor);
}

// The software canvas and its fonts, as the headless backend has them.
struct Rasterizer {
    std::unique_ptr<platform::sdl::FontSet> fonts;
    std::unique_ptr<platform::sdl::OffscreenCanvas> canvas;

    bool Open(benchmark::State& state) {
        std::string error;
        const std::string font = platform::FindFont("", error);
        if (!font.empty())
            fonts = platform::sdl::FontSet::Open(font, error);
        if (fonts)
            canvas = platform::sdl::OffscreenCanvas::Create(*fonts, error);
        if (!canvas)
            state.SkipWithError(error.c_str());
        return canvas != nullptr;
    }

    void Run(benchmark::State& state, engine::Engine& engine, const char* shot) {
        // Warm: every picture and text the frame needs is made before the timing starts.
        for (int k = 0; k < 3; ++k) {
            engine.Frame();
            canvas->Draw(engine.LastFrame(), engine.Pictures(), engine.clearColor);
        }
        if (const char* dir = std::getenv("COMBWRIGHT_BENCH_SHOTS")) {
            std::string error;
            if (!canvas->SavePng(engine.LastFrame(), engine.Pictures(), engine.clearColor,
                                 std::string(dir) + "/" + shot + ".png", error))
                state.SkipWithError(error.c_str());
        }
        for (auto _ : state) {
            state.PauseTiming();
            engine.Frame();
            state.ResumeTiming();
            DrawTimedFrame(*canvas, engine);
        }
        state.counters["draw_commands"] = static_cast<double>(engine.LastFrame().Size());
        state.counters["sized_textures"] = static_cast<double>(canvas->Drawer().CachedSizes());
        state.counters["culled"] = static_cast<double>(canvas->Drawer().CulledLastFrame());
    }
};

// state.range(0): 0 framed as the hive opens, 1 near, 2 far.
void BM_DrawnBusyHiveFrame(benchmark::State& state) {
    Rasterizer raster;
    if (!raster.Open(state))
        return;
    bench::FreshRun();
    game::TipHelper::DEBUG_SHOWTIPS() = false;
    engine::NullPlatform platform;
    engine::Engine engine(platform, 5);
    engine.Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
    bench::FillBusyHive(engine);
    static const char* kShots[] = {"busy_hive_framed", "busy_hive_near", "busy_hive_far"};
    const auto zoom = static_cast<size_t>(state.range(0));
    if (zoom == 1)
        engine.MainCamera().orthographicSize = 4.0f;
    if (zoom == 2)
        engine.MainCamera().orthographicSize = 24.0f;
    raster.Run(state, engine, kShots[zoom]);
    bench::FreshRun();
}
BENCHMARK(BM_DrawnBusyHiveFrame)
    ->ArgName("zoom")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Apply(bench::Spread)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_DrawnMainMenuFrame(benchmark::State& state) {
    Rasterizer raster;
    if (!raster.Open(state))
        return;
    bench::FreshRun();
    game::TipHelper::DEBUG_SHOWTIPS() = false;
    game::PlayGamesManager::Initialized() = true;
    engine::NullPlatform platform;
    engine::Engine engine(platform, 3);
    engine.Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
    auto& save = game::GameLoader::GameSaveData();
    save = std::make_unique<game::SaveData>(game::SaveData::Default());
    game::UpgradeHelper::Create(&save->CurrentRunData.UpgradeData);
    engine.RegisterScene(game::MainMenuScript::MainMenuSceneName, game::BuildMainMenu);
    engine.LoadScene(game::MainMenuScript::MainMenuSceneName);
    engine.RunFrames(60);
    raster.Run(state, engine, "main_menu");
    bench::FreshRun();
}
BENCHMARK(BM_DrawnMainMenuFrame)
    ->Apply(bench::Spread)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
