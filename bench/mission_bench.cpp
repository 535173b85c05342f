// One frame of the swarm mission in full flight: 150 bees falling and bouncing through the pin
// field, 60 pins and 4 animals, with the physics step, its contacts, the deaths and refills and
// every actor's update. The bees that fall out are replaced between frames, so that every
// measured frame has the same crowd.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/busy_hive.h"

#include "mission/pachinko_game.h"
#include "mission/pachinko_scene.h"
#include "record/game_loader.h"

namespace {

constexpr int kBees = 150;
constexpr int kAnimals = 4;

game::PachinkoGame* OpenMission(engine::Engine& engine) {
    bench::FreshRun();
    engine.Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
    auto& save = game::GameLoader::GameSaveData();
    save = std::make_unique<game::SaveData>(game::SaveData::Default());
    save->CurrentRunData.SwarmCount = 1;
    game::PachinkoGame* game = nullptr;
    engine.RegisterScene("Pachinko",
                         [&game](engine::Scene& s) { game = game::BuildPachinkoScene(s); });
    engine.LoadScene("Pachinko");
    engine.RunFrames(2);
    game->StartGame();
    // Bees come from the benchmark, and a run that never ends keeps its field.
    game->spawner->Shooting = false;
    game->StartTime = game->TimeLeft = 1e9f;
    return game;
}

// Tops the field up: bees dropped at random over the upper field, already colliding, and the
// animals back to four.
void TopUp(game::PachinkoGame& game, engine::Engine& engine) {
    engine::Random& random = engine.Rng();
    const game::FieldArea& area = game.tuning.PinArea;
    for (int n = game.spawner->BeesInFlight(); n < kBees; ++n) {
        game::PachinkoBee* bee = game.spawner->Shoot();
        const engine::Vec2 at{random.Range(area.minX, area.maxX), random.Range(0.0f, area.maxY)};
        engine.Physics().SetTransform(bee->Body(), at, 0.0f);
        bee->CheckHeight();
    }
    for (int n = game.AnimalCount(); n < kAnimals; ++n)
        game.SpawnEnemy();
}

void BM_MissionFrame(benchmark::State& state) {
    engine::NullPlatform platform;
    engine::Engine engine(platform, 5);
    engine.SetRendering(state.range(0) != 0);
    game::PachinkoGame* game = OpenMission(engine);
    TopUp(*game, engine);
    engine.RunFrames(60);  // let the crowd spread out
    int64_t frames = 0;
    double bees = 0, pins = 0, animals = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TopUp(*game, engine);
        bees += game->spawner->BeesInFlight();
        pins += game->pinSpanwer->PinsStanding();
        animals += game->AnimalCount();
        state.ResumeTiming();
        engine.Frame();
        ++frames;
    }
    state.counters["bees"] = bees / static_cast<double>(frames);
    state.counters["pins"] = pins / static_cast<double>(frames);
    state.counters["animals"] = animals / static_cast<double>(frames);
    state.counters["flowers_killed"] = static_cast<double>(game->stats->Flowers);
    bench::FreshRun();
}
BENCHMARK(BM_MissionFrame)->ArgName("drawing")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
