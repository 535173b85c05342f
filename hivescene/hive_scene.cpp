/*
 * Sets up the machinery that makes everything in a hive scene. It creates the merge manager with
 * its two containers, then turns each row of the bee, larva, building and item tables into a
 * template that knows how to make that kind with its picture and tuned values. Pictures are
 * registered first because every template captures one, and the manager's lookup tables are built
 * only once all the templates are in place. Finally it hands finished templates, timings and icons
 * to whichever of the hive script, level manager and resource manager the game manager has.
 */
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
#include "hive/kinds.h"
#include "hive/level_manager.h"
#include "hive/merge_manager.h"
#include "hive/resource_manager.h"
#include "hive/scaffold.h"
#include "hivescene/game_manager.h"
#include "hivescene/hive_tuning.h"

namespace game {

namespace {

// The template of a kind's row: its things show `picture` until the factory picks one by level.
template <class Base, class Row>
Template<Base> TemplateOf(const Row& row, engine::PictureId picture, float buildTimeMax = 0.0f) {
    Template<Base> t;
    t.Kind = std::string(row.Kind);
    t.Name = std::string(row.Name);
    t.BuildTimeMax = buildTimeMax;
    // The factory function and the picture are captured by value, so the template still works
    // after this function and its arguments are gone. The picture is set after the object is
    // created and so replaces whatever its constructor chose.
    t.Make = [create = row.Create, picture](engine::Scene& scene) {
        Base* made = create(scene);
        made->PermanentImage = picture;
        return made;
    };
    return t;
}

// A caste's template with its tuning.
BeeTemplate BeeOf(const BeeKind& row, engine::PictureId picture, const HiveTuning& tuning) {
    // The tuning is copied here and again into the lambda. Bees made later from this template use
    // these numbers, whatever happens to the tuning afterwards.
    const BeeTuning values = tuning.Bee(row.Kind);
    BeeTemplate t;
    t.Kind = std::string(row.Kind);
    t.Name = std::string(row.Name);
    t.Make = [create = row.Create, picture, values](engine::Scene& scene) {
        InsideBee* bee = create(scene);
        bee->BeeImage = picture;
        // Both speeds start from the same tuned number, so a new bee moves at its base speed.
        bee->baseSpeed = values.moveSpeed;
        bee->moveSpeed = values.moveSpeed;
        bee->MinDistance = values.MinDistance;
        bee->WaitTime = values.WaitTime;
        bee->FullNess = values.FullNess;
        bee->FullNessPerEat = values.FullNessPerEat;
        bee->FullNessMax = values.FullNessMax;
        bee->HoneyMax = values.HoneyMax;
        return bee;
    };
    return t;
}

// The pictures of a kind's row; its pictures by level go to the merge manager.
template <class Row>
engine::PictureId FirstPicture(MergeManager& m, const Row& row, const HivePictures& p,
                               engine::PictureLibrary& library) {
    KindPictures pictures = PicturesOf(row.Kind, row.Picture, p, library);
    // Only kinds that have pictures by level get an entry in LevelPictures; the others have just
    // their first picture. The move empties ByLevel alone, so First can still be read below.
    if (!pictures.ByLevel.empty())
        m.LevelPictures.Set(row.Kind, std::move(pictures.ByLevel));
    return pictures.First;
}

}  // namespace

void SetUpHiveFactory(engine::Scene& scene, GameManager& manager) {
    // A kind missing a piece stops here, naming it, rather than when a hive first needs it.
    RequireCompleteKinds();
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
    // The egg belongs to none of the kind tables, so its template is written out here. Its picture
    // and gestation time are captured by value because p and the local float end with this
    // function.
    m->EggTemplate = MakeTemplate<Egg, Egg>(0.0f, [picture = p.Egg, gestation](Egg& egg) {
        egg.PermanentImage = picture;
        egg.GestationTimeMax = gestation;
    });
    engine::PictureLibrary& library = scene.GetEngine().Pictures();
    // FirstPicture does two jobs in this call: it files the row's pictures by level in the merge
    // manager and returns the picture the template starts with. The loops below use it the same
    // way.
    for (const BeeKind& row : BeeKinds())
        m->BeeTemplates.Set(row.Kind, BeeOf(row, FirstPicture(*m, row, p, library), tuning));
    for (const LarvaKind& row : LarvaKinds()) {
        // Only rows marked TunedWork take the worker larva's tuned time; the other larvae get a
        // build time of 0.
        const float work = row.TunedWork ? tuning.WorkerLarvaBuildTimeMax : 0.0f;
        m->LarvaTemplates.Set(
            row.Kind, TemplateOf<LarvaeScript>(row, FirstPicture(*m, row, p, library), work));
    }
    for (const BuildingKind& row : BuildingKinds())
        m->BuildingTemplates.Set(row.Kind,
                                 TemplateOf<Building>(row, FirstPicture(*m, row, p, library),
                                                      tuning.BuildingTime(row.Kind)));
    for (const ItemKind& row : ItemKinds())
        m->ItemTemplates.Set(row.Kind, TemplateOf<HiveItem>(row, FirstPicture(*m, row, p, library),
                                                            tuning.ItemTime(row.Kind)));
    m->BuildTables();

    if (HiveScript* hive = manager.InsideHive) {
        hive->ThroneTemplate = TemplateAs<Permanent>(m->BuildingTemplateOf(Throne::kKind));
        hive->HouseTemplate = TemplateAs<Permanent>(m->BuildingTemplateOf(House::kKind));
        // The hive script gets the same container object as the merge manager, not a second one of
        // its own.
        hive->BuildingContainer = buildings;
    }
    if (LevelManager* levels = manager.LevelManager) {
        levels->FastForwardSeconds = tuning.FastForwardSeconds;
        if (HexMapScript* map = levels->InsideHexMap) {
            const float siteWork = tuning.ScaffoldBuildTimeMax;
            // The map makes its building sites through this function, so the tuned work time has
            // to be set here on each new site. It is captured by value because the function
            // outlives this call.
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
