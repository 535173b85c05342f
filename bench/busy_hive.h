// The busy hive the benchmarks measure: a ring of 271 cells plus 29 cells of the next ring, 200
// finished items and 60 finished buildings on them, 400 bees of six castes wandering over the
// rest.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "hive/bee_castes.h"
#include "hive/building.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_item.h"
#include "hive/inside_bee.h"
#include "hive/level_manager.h"
#include "hive/merge_manager.h"
#include "hive/resource_manager.h"
#include "hivescene/game_manager.h"
#include "hivescene/hive_snapshot.h"
#include "record/game_loader.h"
#include "run/game_run.h"
#include "ui/tips.h"
#include "upgrades/upgrade_helper.h"

namespace bench {

// The bench program's run, made on first use: each benchmark starts from a fresh one, and ends
// by resetting it again while its engine is still there.
inline void FreshRun() {
    static game::GameRun run;
    run.Reset();
}

// Makes the run's save game one whose upgrades are all at level 5, as a busy hive's player
// has them (the comb may then hold 300 cells), with the run's upgrade helper reading them. A
// hive filled after it grows under those upgrades.
inline game::SaveData& BusySave() {
    auto& save = game::GameLoader::GameSaveData();
    save = std::make_unique<game::SaveData>(game::SaveData::Default());
    save->CurrentRunData.UpgradeData = game::UpgradeData::DebugUpgrades();
    game::UpgradeHelper::Create(&save->CurrentRunData.UpgradeData);
    return *save;
}

// Opens a new hive scene (unless one is open and openScene is false), fills it and lets the
// bees settle into their work: a hive the game itself could hold, whose record it opens (see
// Refusal). The caller starts a fresh run first (FreshRun), tips off.
inline void FillBusyHive(engine::Engine& engine, bool openScene = true) {
    if (openScene) {
        engine.RegisterScene("GameScene", game::BuildGameScene);
        engine.LoadScene("GameScene");
        engine.RunFrames(3);
    }
    game::GameManager& m = *game::Game::Manager;
    game::HexMapScript* map = m.LevelManager->InsideHexMap;
    // The hive has started: its throne holds the centre and its queen may have laid. The comb
    // grows round them as the game grows it, so a cell already revealed (and perhaps taken) is
    // left as it is.
    game::HexTile* centre = map->FindHex(map->Cols / 2, map->Rows / 2);
    for (const game::DistanceToHex& d :
         map->hex_reachable(*centre, 9, &game::HexMapScript::defaultWalkable))
        if (d.hexTile->CurrentState != game::HexState::Idle)
            d.hexTile->SetToShowing();
    for (game::HexTile* cell : std::vector<game::HexTile*>(map->ActiveHexes))
        cell->EnableNeighborsForBuild();
    // Then 29 expansions into the next ring, each offering its neighbours for building.
    std::vector<game::HexTile*> nextRing;
    for (game::HexTile* cell : map->AllHexes)
        if (nextRing.size() < 29 && cell->CurrentState == game::HexState::Scaffolding)
            nextRing.push_back(cell);
    for (game::HexTile* cell : nextRing) {
        cell->SetToShowing();
        cell->EnableNeighborsForBuild();
    }
    game::MergeManager& merges = *m.MergeManager;
    const game::ItemTemplate* items[] = {&merges.ItemTemplateOf(game::HiveBeesWax::kKind),
                                         &merges.ItemTemplateOf(game::HiveNectar::kKind),
                                         &merges.ItemTemplateOf(game::HiveBeeBread::kKind)};
    const std::string_view buildings[] = {game::House::kKind,    game::Bank::kKind,
                                          game::Bakery::kKind,   game::Flower::kKind,
                                          game::HoneyJar::kKind, game::Crystal::kKind};
    int placedItems = 0, placedBuildings = 0;
    for (game::HexTile* cell : map->ActiveHexes) {
        if (!cell->Placable())
            continue;
        if (placedItems < 200) {
            game::HiveItem* item =
                merges.PlantItem(*cell, *items[placedItems % 3], 1 + placedItems % 5);
            item->ForceComplete();
            ++placedItems;
        } else if (placedBuildings < 60) {
            game::Building* b = merges.CreateBuilding(buildings[placedBuildings % 6],
                                                      1 + placedBuildings % 4, *cell);
            b->ForceComplete();
            ++placedBuildings;
        }
    }
    const game::BeeTemplate* castes[] = {&merges.GetBeeTemplate<game::WorkerBee>(),
                                         &merges.GetBeeTemplate<game::ConstructionBee>(),
                                         &merges.GetBeeTemplate<game::BakerBee>(),
                                         &merges.GetBeeTemplate<game::NurseryBee>(),
                                         &merges.GetBeeTemplate<game::GardenerBee>(),
                                         &merges.GetBeeTemplate<game::QueenBee>()};
    engine::Random& random = engine.Rng();
    for (int k = 0; k < 400; ++k) {
        game::InsideBee* bee = merges.CreateBee(1 + k % 3, *castes[k % 6], 1);
        bee->GenerateID();
        const auto& cells = map->ActiveHexes;
        bee->SetPosition(cells[static_cast<size_t>(random.Range(0, static_cast<int>(cells.size())))]
                             ->Position());
    }
    m.ResourceManager->UpdateBuildingEffect();
    m.ResourceManager->UpdatePopulation();
    engine.MainCamera().orthographicSize = 13.0f;
    // Let the bees spread out and settle into their work.
    engine.RunFrames(600);
}

// Why the open hive scene would refuse `record` (the check it runs on a stored hive before
// rebuilding it), or nullopt when it would open it.
inline std::optional<std::string> Refusal(const game::HiveProgress& record) {
    const game::GameManager* m = game::Game::Manager;
    if (!m || !m->LevelManager || !m->LevelManager->InsideHexMap || !m->MergeManager)
        return "no hive scene is open";
    return game::CheckSnapshot(record, *m->LevelManager->InsideHexMap, *m->MergeManager);
}

}  // namespace bench
