// Opening a large hive that was left a while ago: the busy hive's snapshot (300 cells, 400 bees,
// 200 items, 60 buildings) rebuilt and its time away replayed, after a minute, a week and ten
// years; and, for comparison in the same run, the round-by-round replay after a week. Each also
// with the items taken out of the record, so that 240 free cells take the first products. Each
// record is first put through the check the game runs before it opens a hive.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/busy_hive.h"
#include "bench/spread.h"
#include "hivescene/hive_snapshot.h"
#include "record/game_time.h"
#include "record/text_formats.h"
#include "tests/support/literal_replay.h"

namespace {

using std::chrono::hours;
using std::chrono::seconds;

// A save game whose one hive has an empty record (so opening it builds an empty hive), and the
// busy hive's snapshot to restore into it, both under the save game's upgrades.
struct Restoring {
    engine::NullPlatform platform;
    engine::Engine engine{platform, 5};
    engine::ManualWallClock* wall = nullptr;
    game::HiveProgress busy;

    Restoring() {
        bench::FreshRun();
        engine.Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
        game::TipHelper::DEBUG_SHOWTIPS() = false;
        auto clock = std::make_unique<engine::ManualWallClock>(
            *engine::ParseIsoDateTime("2026-12-22T10:00:00Z"), false);
        wall = clock.get();
        engine.SetWallClock(std::move(clock));
        game::SetWallClock(&engine.Wall());
        game::SaveData& save = bench::BusySave();
        bench::FillBusyHive(engine);
        game::CaptureHive(*game::Game::Manager, busy, game::UtcNowLocal());

        auto& hives = save.CurrentRunData.PruchasedHives;
        hives.push_back(game::HiveData::NewHiveData(save));
        hives.back().Initialized = true;
        hives.back().HiveProgress = game::HiveProgress();
        game::CurrentHive::ActiveHive() = &hives.back();
    }
    ~Restoring() { bench::FreshRun(); }
    void OpenEmptyHive() {
        engine.LoadScene("GameScene");
        engine.RunFrames(1);
    }
};

void BM_RestoreBusyHive(benchmark::State& state) {
    const auto away = seconds{state.range(0)};
    const bool literal = state.range(1) != 0;
    const bool emptyComb = state.range(2) != 0;
    Restoring r;
    game::HiveProgress record = r.busy;
    // Without its items the comb has room: the first productions go onto cells one by one.
    if (emptyComb)
        record.Items.clear();
    const engine::WallTime now = r.wall->UtcNow() + away;
    const game::IdleReplay replay =
        literal ? game::IdleReplay(testing_support::LiteralIdleReplay) : game::IdleReplay();
    r.OpenEmptyHive();
    if (auto refused = bench::Refusal(record)) {
        const std::string why = "the game would not open the record: " + *refused;
        state.SkipWithError(why.c_str());
        return;
    }
    size_t things = 0;
    for (auto _ : state) {
        state.PauseTiming();
        r.OpenEmptyHive();
        state.ResumeTiming();
        game::RestoreHive(*game::Game::Manager, record, now, replay);
        state.PauseTiming();
        things = r.engine.ActiveScene()->Count<game::Permanent>();
        state.ResumeTiming();
    }
    state.counters["bees"] = static_cast<double>(record.Bees.size());
    state.counters["cells"] = static_cast<double>(record.ActiveHexes.size());
    state.counters["things"] =
        static_cast<double>(record.Buildings.size() + record.Items.size() + record.Larvae.size());
    state.counters["things_after"] = static_cast<double>(things);
}

constexpr int64_t kMinute = 60;
constexpr int64_t kWeek = 7 * 24 * 3600;
constexpr int64_t kTenYears = 3652 * 24 * 3600;

BENCHMARK(BM_RestoreBusyHive)
    ->ArgNames({"away_s", "literal", "free_cells"})
    ->Args({kMinute, 0, 0})
    ->Args({kWeek, 0, 0})
    ->Args({kTenYears, 0, 0})
    ->Args({kWeek, 1, 0})
    ->Args({kMinute, 0, 1})
    ->Args({kWeek, 0, 1})
    ->Args({kTenYears, 0, 1})
    ->Args({kWeek, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Apply(bench::Spread);

}  // namespace
