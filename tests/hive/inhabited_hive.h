// A live hive scene with an empty comb (the start ring revealed, nothing standing on it, no bees)
// and a merge manager whose templates make the game's own castes, brood, items and the buildings
// the tests build. The fixture
// of the bee, brood and bee-command tests.
#pragma once

#include <gtest/gtest.h>

#include "hive/bee_castes.h"
#include "hive/brood.h"
#include "hive/building.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_item.h"
#include "hive/level_manager.h"
#include "hive/merge_manager.h"
#include "hive/resource_manager.h"
#include "tests/hive/placed_kinds.h"
#include "tests/support/stand_in_hive.h"

namespace testing_support {

class InhabitedHiveTest : public StandInHiveTest {
protected:
    void SetUp() override {
        StandInHiveTest::SetUp();
        if (HasFatalFailure())
            return;
        scene = &manager->GetScene();
        // The scene's curtain opens before anything on screen can be pressed.
        RunSeconds(1.0);
        // Whatever the scene builder put into the new hive (throne, first queen) leaves, so each
        // test starts from an empty comb.
        for (game::InsideBee* bee : scene->All<game::InsideBee>().ToVector())
            bee->Destroy();
        for (game::Permanent* p : scene->All<game::Permanent>().ToVector()) {
            if (game::HexTile* cell = p->LivingHex.Get())
                cell->UnZone();
            p->Destroy();
        }
        merges = manager->MergeManager;
        if (!merges) {
            merges = scene->Create<game::MergeManager>();
            manager->MergeManager = merges;
        }
        UseGameTemplates(*merges);
        resources = manager->ResourceManager;
        levels = manager->LevelManager;
        map = levels->InsideHexMap;
        ASSERT_NE(map, nullptr);
        engine.RunFrames(1);
        resources->UpdatePopulation();
    }

    static void UseGameTemplates(game::MergeManager& m) {
        using namespace game;
        m.BeeTemplates.Set(QueenBee::kKind, MakeTemplate<QueenBee, InsideBee>());
        m.BeeTemplates.Set(WorkerBee::kKind, MakeTemplate<WorkerBee, InsideBee>());
        m.BeeTemplates.Set(ConstructionBee::kKind, MakeTemplate<ConstructionBee, InsideBee>());
        m.BeeTemplates.Set(BakerBee::kKind, MakeTemplate<BakerBee, InsideBee>());
        m.BeeTemplates.Set(NurseryBee::kKind, MakeTemplate<NurseryBee, InsideBee>());
        m.BeeTemplates.Set(GardenerBee::kKind, MakeTemplate<GardenerBee, InsideBee>());
        m.BeeTemplates.Set(HarvestQueen::kKind, MakeTemplate<HarvestQueen, InsideBee>());
        m.BeeTemplates.Set(MilitaryQueen::kKind, MakeTemplate<MilitaryQueen, InsideBee>());
        m.EggTemplate = MakeTemplate<Egg, Egg>();
        m.LarvaTemplates.Set(WorkerBeeLarvae::kKind, MakeTemplate<WorkerBeeLarvae, LarvaeScript>());
        m.LarvaTemplates.Set(ConstructionBeeLarvae::kKind,
                             MakeTemplate<ConstructionBeeLarvae, LarvaeScript>());
        m.LarvaTemplates.Set(BakerBeeLarvae::kKind, MakeTemplate<BakerBeeLarvae, LarvaeScript>());
        m.LarvaTemplates.Set(NurseryBeeLarvae::kKind,
                             MakeTemplate<NurseryBeeLarvae, LarvaeScript>());
        m.LarvaTemplates.Set(GardenerBeeLarvae::kKind,
                             MakeTemplate<GardenerBeeLarvae, LarvaeScript>());
        m.LarvaTemplates.Set(QueenLarvae::kKind, MakeTemplate<QueenLarvae, LarvaeScript>());
        m.LarvaTemplates.Set(HarvestQueenLarvae::kKind,
                             MakeTemplate<HarvestQueenLarvae, LarvaeScript>());
        m.LarvaTemplates.Set(MilitaryQueenLarvae::kKind,
                             MakeTemplate<MilitaryQueenLarvae, LarvaeScript>());
        m.BuildingTemplates.Set(House::kKind, MakeTemplate<House, Building>(House::kBuildTime));
        m.BuildingTemplates.Set(Bank::kKind, MakeTemplate<Bank, Building>(Bank::kBuildTime));
        m.BuildingTemplates.Set(Crystal::kKind,
                                MakeTemplate<Crystal, Building>(Crystal::kBuildTime));
        m.ItemTemplates.Set(HiveBeesWax::kKind,
                            MakeTemplate<HiveBeesWax, HiveItem>(HiveBeesWax::kProductionTime));
        m.ItemTemplates.Set(HiveNectar::kKind,
                            MakeTemplate<HiveNectar, HiveItem>(HiveNectar::kProductionTime));
        m.ItemTemplates.Set(HiveBeeBread::kKind,
                            MakeTemplate<HiveBeeBread, HiveItem>(HiveBeeBread::kProductionTime));
        m.BuildTables();
    }

    // The centre of the start ring and the cells around it.
    game::HiveHex* Centre() const { return Cell(map->Cols / 2, map->Rows / 2); }
    game::HiveHex* Cell(int i, int j) const {
        return dynamic_cast<game::HiveHex*>(map->FindHex(i, j));
    }
    game::HiveHex* Neighbor(const game::HexTile& cell, int k) const {
        return dynamic_cast<game::HiveHex*>(cell.GetNeighbors()[static_cast<size_t>(k)]);
    }

    // A bee of caste T made the game's way, hovering over `at`.
    template <class T>
    T* NewBee(game::HexTile& at, int level = 1, int supply = 1) {
        auto* bee = dynamic_cast<T*>(merges->CreateBee(level, merges->GetBeeTemplate<T>(), supply));
        EXPECT_NE(bee, nullptr);
        if (bee)
            bee->SetPosition(at.Position());
        return bee;
    }

    // A finished wax item of `level` on `cell`.
    game::HiveItem* PlaceWax(game::HexTile& cell, int level = 1) {
        game::HiveItem* item =
            merges->PlantItem(cell, merges->ItemTemplateOf(game::HiveBeesWax::kKind), level);
        item->ForceComplete();
        return item;
    }

    // An obstacle standing on `cell`.
    game::testing::TestStone* PutStone(game::HexTile& cell) {
        auto* stone = scene->Create<game::testing::TestStone>();
        cell.ZonedBy(stone, true);
        return stone;
    }

    template <class T>
    T* NewLarva(game::HexTile& cell, int supply = 1) {
        const game::LarvaTemplate larva = game::MakeTemplate<T, game::LarvaeScript>();
        return dynamic_cast<T*>(merges->PlantLarvaeBee(supply, larva, cell));
    }

    engine::Scene* scene = nullptr;
    game::MergeManager* merges = nullptr;
    game::ResourceManager* resources = nullptr;
    game::LevelManager* levels = nullptr;
    game::HexMapScript* map = nullptr;
};

}  // namespace testing_support
