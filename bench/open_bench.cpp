// Opening the busy hive as the player meets it: the save game holds its record, left a minute
// and ten years ago; the hive scene is loaded with the hive picked, the garden is laid out round
// it, the record is checked and rebuilt, the time away is replayed, and frames run until the
// hive has started (and stored the save game). The frames build their drawing commands, which
// nothing rasterizes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "bench/busy_hive.h"
#include "bench/spread.h"
#include "engine/preference_store.h"
#include "hivescene/hive_snapshot.h"
#include "record/game_time.h"
#include "record/text_formats.h"

namespace {

// The save game's store, kept in memory: a hive's start writes the whole save game's text as
// the game does, without the disk's flushes (the save benchmarks time those).
class MemoryStore final : public engine::PreferenceStore {
public:
    MemoryStore()
        : PreferenceStore(
              (std::filesystem::temp_directory_path() / "combwright-open-bench-unused").string()) {}
    bool SetString(std::string_view, std::string_view value, std::string*) override {
        text.assign(value);
        return true;
    }
    std::string text;
};

// A hive starts on the frame after its scene's first; more than this is a hive that never does.
constexpr int kMostFramesToStart = 10;

void BM_OpenBusyHive(benchmark::State& state) {
    const std::chrono::seconds away{state.range(0)};
    bench::FreshRun();
    game::TipHelper::DEBUG_SHOWTIPS() = false;
    engine::NullPlatform platform;
    engine::Engine engine(platform, 5);
    engine.Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
    engine.SetWallClock(std::make_unique<engine::ManualWallClock>(
        *engine::ParseIsoDateTime("2026-12-22T10:00:00Z"), false));
    game::SetWallClock(&engine.Wall());
    // Between opens the hive is left for an empty scene, which the timing does not see.
    engine.RegisterScene("Elsewhere", [](engine::Scene&) {});

    game::SaveData& save = bench::BusySave();
    bench::FillBusyHive(engine);
    game::HiveData hive = game::HiveData::NewHiveData(save);
    hive.Initialized = true;
    game::CaptureHive(*game::Game::Manager, hive.HiveProgress, game::UtcNowLocal());
    const auto left = game::AdvanceTime(hive.HiveProgress.SaveTime,
                                        std::chrono::duration_cast<engine::Ticks>(away));
    if (!left) {
        state.SkipWithError("the save time does not move back");
        bench::FreshRun();
        return;
    }
    hive.HiveProgress.SaveTime = game::FormatSaveTime(*left);
    const game::GameManager& filled = *game::Game::Manager;
    if (auto refused = game::CheckHive(hive, save.CurrentRunData,
                                       *filled.LevelManager->InsideHexMap, *filled.MergeManager)) {
        const std::string why = "the game would not open the hive: " + *refused;
        state.SkipWithError(why.c_str());
        bench::FreshRun();
        return;
    }
    const game::HiveProgress record = hive.HiveProgress;
    save.CurrentRunData.PruchasedHives.push_back(std::move(hive));
    game::HiveData& stored = save.CurrentRunData.PruchasedHives.back();
    MemoryStore store;
    game::GameLoader::SetStore(&store);

    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.LoadScene("Elsewhere");
        engine.Frame();
        // The last open stored the hive as it stood after its time away.
        stored.HiveProgress = record;
        game::CurrentHive::ActiveHive() = &stored;
        game::SaveManager::objectsLoaded() = false;
        state.ResumeTiming();
        engine.LoadScene("GameScene");
        frames = 0;
        while (!game::SaveManager::objectsLoaded() && frames < kMostFramesToStart) {
            engine.Frame();
            ++frames;
        }
        if (!game::SaveManager::objectsLoaded()) {
            state.SkipWithError("the hive did not start");
            break;
        }
    }
    state.counters["cells"] = static_cast<double>(record.ActiveHexes.size());
    state.counters["bees"] = static_cast<double>(record.Bees.size());
    state.counters["things"] =
        static_cast<double>(record.Buildings.size() + record.Items.size() + record.Larvae.size());
    // What the last open told the player it replayed.
    if (const game::GameManager* m = game::Game::Manager; m && m->Away)
        state.counters["replayed_s"] = m->Away->seconds;
    state.counters["frames"] = frames;
    state.counters["saved_bytes"] = static_cast<double>(store.text.size());
    bench::FreshRun();
}

constexpr int64_t kMinute = 60;
constexpr int64_t kTenYears = 315532800;

BENCHMARK(BM_OpenBusyHive)
    ->ArgName("away_s")
    ->Arg(kMinute)
    ->Arg(kTenYears)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Apply(bench::Spread);

}  // namespace
