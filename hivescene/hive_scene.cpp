#include "hivescene/hive_scene.h"

#include "engine/engine.h"
#include "hive/bee_castes.h"
#include "hive/brood.h"
#include "hive/building.h"
#include "hive/hex_map_script.h"
#include "hive/hive_item.h"
#include "hive/hive_pictures.h"
#include "hive/hive_script.h"
#include "hive/inside_bee.h"
#include "hive/level_manager.h"
#include "hive/merge_manager.h"
#include "hive/resource_manager.h"
#include "hive/scaffold.h"
#include "hivescene/game_manager.h"
#include "hivescene/hive_tuning.h"

namespace game {

namespace {

// A template of kind K whose things show `picture` until the factory picks one by level.
template <class K, class Base>
Template<Base> Pictured(engine::PictureId picture, float buildTimeMax = 0.0f) {
    return MakeTemplate<K, Base>(buildTimeMax,
                                 [picture](K& made) { made.PermanentImage = picture; });
}

// A caste's template with its tuning.
template <class K>
BeeTemplate Bee(engine::PictureId picture, const HiveTuning& tuning) {
    const BeeTuning values = tuning.Bee(K::kKind);
    return MakeTemplate<K, InsideBee>(0.0f, [picture, values](K& bee) {
        bee.BeeImage = picture;
        bee.baseSpeed = values.moveSpeed;
        bee.moveSpeed = values.moveSpeed;
        bee.MinDistance = values.MinDistance;
        bee.WaitTime = values.WaitTime;
        bee.FullNess = values.FullNess;
        bee.FullNessPerEat = values.FullNessPerEat;
        bee.FullNessMax = values.FullNessMax;
        bee.HoneyMax = values.HoneyMax;
    });
}

template <class K>
BuildingTemplate BuildingOf(engine::PictureId picture, const HiveTuning& tuning) {
    return Pictured<K, Building>(picture, tuning.BuildingTime(K::kKind));
}

template <class K>
ItemTemplate ItemOf(engine::PictureId picture, const HiveTuning& tuning) {
    return Pictured<K, HiveItem>(picture, tuning.ItemTime(K::kKind));
}

}  // namespace

void SetUpHiveFactory(engine::Scene& scene, GameManager& manager) {
    const HivePictures p = RegisterHivePictures(scene.GetEngine().Pictures());
    auto* m = scene.Create<MergeManager>();
    m->SetName("MergeManager");
    manager.MergeManager = m;

    auto* bees = scene.Create<engine::Object>();
    bees->SetName("QueenContainer");
    m->QueenContainer = bees;
    auto* buildings = scene.Create<engine::Object>();
    buildings->SetName("BuildingContainer");
    m->BuildingContainer = buildings;

    const HiveTuning& tuning = HiveTuning::Current(scene.GetEngine().Assets());
    m->mergeTime = tuning.mergeTime;
    m->mergeTimeDelay = tuning.mergeTimeDelay;
    const float gestation = tuning.EggGestationTimeMax;
    m->EggTemplate = MakeTemplate<Egg, Egg>(0.0f, [picture = p.Egg, gestation](Egg& egg) {
        egg.PermanentImage = picture;
        egg.GestationTimeMax = gestation;
    });
    m->BakerTemplate = Bee<BakerBee>(p.BakerBee.front(), tuning);
    m->ForagerTemplate = Bee<ConstructionBee>(p.ForagerBee.front(), tuning);
    m->WorkerTemplate = Bee<WorkerBee>(p.WorkerBee.front(), tuning);
    m->GardenerTemplate = Bee<GardenerBee>(p.Gardener, tuning);
    m->NurseTemplate = Bee<NurseryBee>(p.NurseBee.front(), tuning);
    m->QueenTemplate = Bee<QueenBee>(p.Queen, tuning);
    m->HarvestQueenTemplate = Bee<HarvestQueen>(p.HarvestQueen, tuning);
    m->MilitaryQueenTemplate = Bee<MilitaryQueen>(p.MilitaryQueen, tuning);

    // The worker larva's work time is the queen's laying period while the game is closed.
    m->WorkerLarvaTemplate =
        Pictured<WorkerBeeLarvae, LarvaeScript>(p.WorkerLarva, tuning.WorkerLarvaBuildTimeMax);
    m->BakerLarvaTemplate = Pictured<BakerBeeLarvae, LarvaeScript>(p.BakerLarva);
    m->ForagerLarvaTemplate = Pictured<ConstructionBeeLarvae, LarvaeScript>(p.ForagerLarva);
    m->GardenerLarvaTemplate = Pictured<GardenerBeeLarvae, LarvaeScript>(p.GardenerLarva);
    m->NurseLarvaTemplate = Pictured<NurseryBeeLarvae, LarvaeScript>(p.NurseLarva);
    m->QueenLarvaTemplate = Pictured<QueenLarvae, LarvaeScript>(p.QueenLarva);
    m->HarvestQueenLarvaTemplate = Pictured<HarvestQueenLarvae, LarvaeScript>(p.HarvestQueenLarva);
    m->MilitaryQueenLarvaTemplate =
        Pictured<MilitaryQueenLarvae, LarvaeScript>(p.MilitaryQueenLarva);

    m->ThroneTemplate = BuildingOf<Throne>(p.Throne, tuning);
    m->HouseTemplate = BuildingOf<House>(p.House.front(), tuning);
    m->CrystalTemplate = BuildingOf<Crystal>(p.Crystal, tuning);
    m->HoneyJarTemplate = BuildingOf<HoneyJar>(p.Honey.front(), tuning);
    m->BankTemplate = BuildingOf<Bank>(p.Bank.front(), tuning);
    m->BakeryTemplate = BuildingOf<Bakery>(p.Bakery.front(), tuning);
    m->FlowerTemplate = BuildingOf<Flower>(p.NectarStorage.front(), tuning);
    m->SwarmTemplate = BuildingOf<HiveSwarm>(p.Swarm, tuning);

    m->CoinTemplate = ItemOf<HiveCoin>(p.Coin, tuning);
    m->WaxTemplate = ItemOf<HiveBeesWax>(p.BeesWax.front(), tuning);
    m->BreadTemplate = ItemOf<HiveBeeBread>(p.Bread.front(), tuning);
    m->NectarTemplate = ItemOf<HiveNectar>(p.Nectar.front(), tuning);

    m->WorkerBeeSprites = p.WorkerBee;
    m->ForagerBeeSprites = p.ForagerBee;
    m->BakerBeeSprites = p.BakerBee;
    m->NurseBeeSprites = p.NurseBee;
    m->BeesWaxSprites = p.BeesWax;
    m->NectarSprites = p.Nectar;
    m->BreadSprites = p.Bread;
    m->HoneySprites = p.Honey;
    m->HouseSprites = p.House;
    m->BankSprites = p.Bank;
    m->NectarStorageSprites = p.NectarStorage;
    m->BakerySprites = p.Bakery;
    m->BuildTables();

    if (HiveScript* hive = manager.InsideHive) {
        hive->ThroneTemplate = TemplateAs<Permanent>(m->ThroneTemplate);
        hive->HouseTemplate = TemplateAs<Permanent>(m->HouseTemplate);
        hive->BuildingContainer = buildings;
    }
    if (LevelManager* levels = manager.LevelManager) {
        levels->FastForwardSeconds = tuning.FastForwardSeconds;
        if (HexMapScript* map = levels->InsideHexMap) {
            const float siteWork = tuning.ScaffoldBuildTimeMax;
            map->MakeScaffold = [siteWork](engine::Scene& s) -> Scaffold* {
                auto* site = s.Create<Scaffold>();
                site->BuildTimeMax = siteWork;
                return site;
            };
        }
    }
    if (ResourceManager* r = manager.ResourceManager) {
        r->PremiumSprite = p.PremiumIcon;
        r->BreadSprite = p.BreadIcon;
        r->WaxSprite = p.WaxIcon;
        r->NectarSprite = p.NectarIcon;
        r->HoneySprite = p.HoneyIcon;
        r->PopulationSprite = p.PopulationIcon;
    }
}

}  // namespace game
