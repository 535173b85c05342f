// A route search across the whole field of the largest comb, corner to corner, round a scatter
// of obstacles (one cell in four blocked, a route kept open): the most a single search can do on
// the game's maps.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/engine.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"

namespace {

void BM_RouteAcrossTheField(benchmark::State& state) {
    engine::NullPlatform platform;
    engine::Engine engine(platform, 1);
    engine.RegisterScene("Field", [](engine::Scene&) {});
    engine.LoadScene("Field");
    engine.Frame();
    game::HexMapSettings settings;  // the largest field the game makes
    auto* map = engine.ActiveScene()->Create<game::HexMapScript>(settings);
    const int n = settings.MaxCols;
    std::mt19937 random(7);
    // By cell, as a cell's own state would answer.
    std::vector<char> blocked(static_cast<size_t>(n) * static_cast<size_t>(settings.Rows), 0);
    for (const game::HexTile* cell : map->AllHexes)
        if (random() % 4 == 0 && cell->CoordI != cell->CoordJ)  // the diagonal stays open
            blocked[static_cast<size_t>(cell->CoordJ * n + cell->CoordI)] = 1;
    game::HexTile* from = map->FindHex(0, 0);
    game::HexTile* to = map->FindHex(n - 1, n - 1);
    auto walkable = [&blocked, n](const game::HexTile& h) {
        return !blocked[static_cast<size_t>(h.CoordJ * n + h.CoordI)];
    };
    size_t settled = 0, route = 0;
    for (auto _ : state) {
        auto result = map->AStarPath(*from, *to, walkable);
        if (!result) {
            state.SkipWithError("no route");
            break;
        }
        settled = result->size();
        route = game::AStarSearch::Route(*result).size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["cells"] = static_cast<double>(map->AllHexes.size());
    state.counters["settled"] = static_cast<double>(settled);
    state.counters["route"] = static_cast<double>(route);
}
BENCHMARK(BM_RouteAcrossTheField)->Unit(benchmark::kMicrosecond);

}  // namespace
