/*
 * Makes one building from the stored template, puts it on a cell and refreshes the hive's building
 * effects. DoActionLevel does the work for a given level and cell, while DoAction runs it at level
 * 1 and leaves the choice of cell to it.
 */
#include "hive/build_building_action.h"

#include "engine/engine.h"
#include "hive/building.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_context.h"
#include "hive/level_manager.h"
#include "hive/merge_manager.h"
#include "hive/resource_manager.h"

namespace game {

Building* BuildBuildingAction::DoActionLevel(int level, HexTile* cell) const {
    HiveContext* hive = HiveOf(*hive_);
    if (!hive || !template_)
        return nullptr;
    if (!cell) {
        LevelManager* levels = hive->Levels();
        HexMapScript* map = levels ? levels->InsideHexMap : nullptr;
        if (!map)
            return nullptr;
        std::vector<HexTile*> free;
        for (HexTile* hex : map->ActiveHexes)
            if (!hex->ZonedPermanent.Get())
                free.push_back(hex);
        // Must come before the draw, which would have no valid index in an empty list.
        if (free.empty())
            return nullptr;
        cell = free[static_cast<size_t>(
            hive->HiveScene().GetEngine().Rng().Range(0, static_cast<int>(free.size())))];
    }
    Building* building = template_(hive->HiveScene());
    if (!building)
        return nullptr;
    if (engine::Object* container = buildingContainer_.Get())
        building->SetParent(container);
    building->Level = level;
    // Only the random choice above looks for a free cell. A cell passed in is used as it is, so
    // the caller has to pick a suitable one.
    cell->ZonedBy(building, true);
    building->UpdateSortOrder();
    if (const MergeManager* merges = hive->Merges()) {
        const engine::PictureId picture = merges->GetItemSprite(*building);
        // Without a picture for this building, the one it was created with stays.
        if (picture != engine::kNoPicture)
            building->PermanentImage = picture;
    }
    if (ResourceManager* resources = hive->Resources())
        resources->UpdateBuildingEffect();
    return building;
}

std::string BuildBuildingAction::ActionName() const {
    return "Build " + template_.Name;
}

bool BuildBuildingAction::DoAction() {
    DoActionLevel(1, nullptr);
    return true;
}

std::vector<ActionRequirement> BuildBuildingAction::Requirements() {
    return {ActionCost().HaveEnoughResourceRequiremnt()};
}

}  // namespace game
