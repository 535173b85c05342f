/*
 * Puts up a finished building from a template without a bee to build it. The cell is the caller's
 * or, when null, a random unoccupied one. The building then gets its parent, level, cell and
 * picture before the resource manager recounts building effects.
 */
#include "actions/build_building_action.h"

#include "economy/level_manager.h"
#include "economy/resource_manager.h"
#include "engine/engine.h"
#include "hive/building.h"
#include "hive/merge_manager.h"
#include "hivescene/game_manager.h"
#include "map/hex_map_script.h"
#include "map/hex_tile.h"

namespace game {

Building* BuildBuildingAction::DoActionLevel(int level, HexTile* cell) const {
    GameManager* manager = Game::Manager;
    if (!manager || !template_)
        return nullptr;
    if (!cell) {
        HexMapScript* map = manager->LevelManager ? manager->LevelManager->InsideHexMap : nullptr;
        if (!map)
            return nullptr;
        std::vector<HexTile*> free;
        for (HexTile* hex : map->ActiveHexes)
            if (!hex->ZonedPermanent.Get())
                free.push_back(hex);
        // Returning here keeps the random draw from being asked for an index into an empty list.
        if (free.empty())
            return nullptr;
        cell = free[static_cast<size_t>(
            manager->GetEngine().Rng().Range(0, static_cast<int>(free.size())))];
    }
    // Created only once a cell is known, so a full comb leaves no stray building in the scene.
    Building* building = template_(manager->GetScene());
    if (!building)
        return nullptr;
    if (engine::Object* container = buildingContainer_.Get())
        building->SetParent(container);
    building->Level = level;
    cell->ZonedBy(building, true);
    building->UpdateSortOrder();
    // The level is already set when the building is handed to GetItemSprite. Without a picture for
    // it, the building keeps its own.
    if (manager->MergeManager) {
        const engine::PictureId picture = manager->MergeManager->GetItemSprite(*building);
        if (picture != engine::kNoPicture)
            building->PermanentImage = picture;
    }
    if (manager->ResourceManager)
        manager->ResourceManager->UpdateBuildingEffect();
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
