// A route search across the whole field of the largest comb, corner to corner, round a scatter
// of obstacles (one cell in four blocked, a route kept open): the most a single search can do on
// the game's maps. And the searches a garden walker makes: corner to corner of the real garden,
// round the hive box, the ponds, trees and flower beds, and a search for a cell that cannot be
// reached, which settles every cell it can.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/engine.h"
#include "garden/garden_layout.h"
#include "garden/garden_things.h"
#include "garden/outside_map_script.h"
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

// state.range(0): 1 to a cell that can be reached (the far corner), 0 to a lake's.
void BM_RouteAcrossTheGarden(benchmark::State& state) {
    engine::NullPlatform platform;
    engine::Engine engine(platform, 1);
    engine.RegisterScene("Garden", [](engine::Scene&) {});
    engine.LoadScene("Garden");
    engine.Frame();
    const game::Garden garden = game::BuildGarden(*engine.ActiveScene(), {0.0f, 0.0f});
    engine.Frame();
    game::HexMapScript* map = garden.Script->Map.Get();
    game::HexTile* from = map->FindHex(1, game::kGardenRows - 2);
    game::HexTile* to = nullptr;
    if (state.range(0) == 1) {
        to = map->FindHex(game::kGardenCols - 2, 1);
    } else {
        for (game::HexTile* cell : map->AllHexes)
            if (auto* p = cell->ZonedPermanent.Get(); p && p->KindText() == game::Lake::kKind)
                to = cell;
    }
    size_t settled = 0, route = 0;
    for (auto _ : state) {
        auto result = map->AStarPath(*from, *to, &game::GardenWalker::Walkable);
        if (result.has_value() != (state.range(0) == 1)) {
            state.SkipWithError("a route where none was expected, or none where one was");
            break;
        }
        if (result) {
            settled = result->size();
            route = game::AStarSearch::Route(*result).size();
        }
        benchmark::DoNotOptimize(result);
    }
    state.counters["open"] = static_cast<double>(map->ActiveHexes.size());
    state.counters["settled"] = static_cast<double>(settled);
    state.counters["route"] = static_cast<double>(route);
}
BENCHMARK(BM_RouteAcrossTheGarden)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
