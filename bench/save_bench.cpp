// Save and load of a large save game: five full hives, written to and read from a real store in
// a temporary directory, and read from its text in memory.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "bench/busy_hive.h"
#include "engine/preference_store.h"
#include "engine/random.h"
#include "record/game_loader.h"
#include "record/json_io.h"
#include "record/save_data.h"
#include "record/text_formats.h"

namespace {

// Builds the save that the fixture measures, with five hives of 300 cells, 400 bees and 300 items.
// The fixed seed makes the drawn levels, identities and timers repeat from run to run, so their
// share of the text does not vary.
game::SaveData LargeSave() {
    engine::Random random(42);
    game::SaveData save = game::SaveData::Default();
    static const char* kBees[] = {"WorkerBee", "ConstructionBee", "BakerBee", "NurseryBee"};
    static const char* kItems[] = {"HiveBeesWax", "HiveNectar", "HiveBeeBread", "HiveCoin"};
    static const char* kBuildings[] = {"House", "Bakery", "Bank", "HoneyJar", "Flower"};
    for (int h = 0; h < 5; ++h) {
        game::HiveData hive = game::HiveData::NewHiveData(save);
        ++save.PlayerData.HivesCount;
        auto& p = hive.HiveProgress;
        // A block of 20 by 15 cells round the origin: k = 0 gives (-10, -7) and k = 299 gives (9,
        // 7), with no cell twice.
        for (int k = 0; k < 300; ++k)
            p.ActiveHexes.push_back({k % 20 - 10, k / 20 - 7, 0.0f});
        for (int k = 0; k < 400; ++k) {
            // A braced list is evaluated left to right, so the level is drawn before the identity;
            // swapping the draws would change the values that follow.
            p.Bees.push_back({kBees[k % 4], random.Range(1, 8),
                              game::FormatIdentity(game::NewIdentity(random)), 1});
        }
        for (int k = 0; k < 300; ++k)
            p.Items.push_back({k % 20, k / 20, kItems[k % 4], random.Range(1, 6)});
        for (int k = 0; k < 30; ++k) {
            p.Buildings.push_back(
                {k, -k, kBuildings[k % 5], random.Range(1, 4), random.Range(0.0f, 30.0f), ""});
            p.Larvae.push_back({1, k, k + 1, "WorkerBeeLarvae"});
            // Each scaffold names a bee of this hive by its identity, so the bees must be filled
            // in first.
            p.InProgressScaffolds.push_back({k, k, random.Range(0.0f, 10.0f), p.Bees[k].id});
        }
        p.FastTimers.push_back({42.5f});
        // The hive is moved into the save, which ends the use of p; the next round starts with a
        // new hive.
        save.CurrentRunData.PruchasedHives.push_back(std::move(hive));
    }
    return save;
}

// Gives each benchmark its own store directory and a newly built save. The fixture owns the store,
// while the loader gets a plain pointer to it.
class SaveBench : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        // The process number keeps two runs at the same time out of each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("combwright-save-bench-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same number may have left, before the store is
        // opened on the path.
        std::filesystem::remove_all(dir_);
        store_ = std::make_unique<engine::PreferenceStore>(dir_.string());
        bench::FreshRun();
        game::GameLoader::SetStore(store_.get());
        game::GameLoader::GameSaveData() = std::make_unique<game::SaveData>(LargeSave());
    }
    void TearDown(const benchmark::State&) override {
        // The run is reset while the store still exists, and the store goes before its directory
        // is deleted.
        bench::FreshRun();
        store_.reset();
        std::filesystem::remove_all(dir_);
    }

protected:
    std::filesystem::path dir_;
    std::unique_ptr<engine::PreferenceStore> store_;
};

// Times building the text and storing it together; the excess over TextOnly is the store's share.
BENCHMARK_F(SaveBench, WriteToStore)(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = game::GameLoader::GetGameDataAsString();
        bytes = text.size();
        if (!store_->SetString(game::GameLoader::SaveFileKey, text))
            state.SkipWithError("could not write");
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The same text building without the store. DoNotOptimize keeps the compiler from dropping a
// result that nothing else reads.
BENCHMARK_F(SaveBench, TextOnly)(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = game::GameLoader::GetGameDataAsString();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

BENCHMARK_F(SaveBench, LoadLocal)(benchmark::State& state) {
    // Puts the save into the store before the timing starts, so that the loop has something to
    // load.
    game::GameLoader::SaveLocal();
    const size_t bytes = game::GameLoader::GetGameDataAsString().size();
    for (auto _ : state) {
        const game::SaveData loaded = game::GameLoader::LoadLocal();
        benchmark::DoNotOptimize(loaded.CurrentRunData.PruchasedHives.size());
    }
    if (!game::GameLoader::LoadProblem().empty())
        state.SkipWithError(game::GameLoader::LoadProblem().c_str());
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The reading alone: the text from memory into the records, without the store's file.
BENCHMARK_F(SaveBench, ReadText)(benchmark::State& state) {
    // The text is built once outside the loop, which leaves the parsing as the timed work.
    const std::string text = game::GameLoader::GetGameDataAsString();
    for (auto _ : state) {
        const std::optional<game::SaveData> read = game::FromJsonText<game::SaveData>(text);
        benchmark::DoNotOptimize(read->CurrentRunData.PruchasedHives.size());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

}  // namespace
