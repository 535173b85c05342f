// The busy hive the benchmarks measure: a ring of 271 cells plus 29 cells of the next ring, 200
// finished items and 60 finished buildings on them, 400 bees of six castes wandering over the
// rest.
#pragma once

#include <string_view>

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

// Opens a new hive scene (unless one is open and openScene is false), fills it and lets the
// bees settle into their work. The caller starts a fresh run first (FreshRun), tips off.
inline void FillBusyHive(engine::Engine& engine, bool openScene = true) {
    if (openScene) {
        engine.RegisterScene("GameScene", game::BuildGameScene);
        engine.LoadScene("GameScene");
        engine.RunFrames(3);
    }
    game::GameManager& m = *game::Game::Manager;
    game::HexMapScript* map = m.LevelManager->InsideHexMap;
    game::HexTile* centre = map->EnableStartHexes(9);
    int extra = 29;
    for (game::HexTile* cell : map->AllHexes)
        if (extra > 0 && cell->CurrentState == game::HexState::Scaffolding) {
            cell->SetToShowing();
            --extra;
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
        if (cell == centre || cell->ZonedPermanent.Get())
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

}  // namespace bench
