/*
 * Puts finished buildings and new bees into the hive and keeps track of revealed cells. Buildings
 * are made from a template, completed and zoned onto a given cell; bees come from the merge
 * manager and start on a random idle cell. A cell counts as revealed here when its state is Idle.
 * The comb's handle may be empty, so it is checked before use.
 */
#include "hive/hive_script.h"

#include <algorithm>

#include "engine/engine.h"
#include "hive/building.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_context.h"
#include "hive/inside_bee.h"
#include "hive/merge_manager.h"

namespace game {

Permanent* HiveScript::AddFinished(const PermanentTemplate& make, HexTile& first) {
    if (!make)
        return nullptr;
    Permanent* building = make(GetScene());
    if (!building)
        return nullptr;
    if (engine::Object* container = BuildingContainer.Get())
        building->SetParent(container);
    // A Building finishes through its own ForceComplete; other permanents only have their state
    // set.
    if (auto* b = dynamic_cast<Building*>(building))
        b->ForceComplete();
    else
        building->SetBuildingState(BuildingState::Complete);
    first.ZonedBy(building, true);
    building->UpdateSortOrder();
    return building;
}

Permanent* HiveScript::AddThrone(HexTile& first) {
    return AddFinished(ThroneTemplate, first);
}

Permanent* HiveScript::AddHouse(HexTile& first) {
    return AddFinished(HouseTemplate, first);
}

InsideBee* HiveScript::AddBeeOf(std::string_view kind, int level) {
    MergeManager* merges = MergesOf(*this);
    if (!merges)
        return nullptr;
    InsideBee* bee = merges->CreateBee(level, merges->BeeTemplateOf(kind), 1);
    if (!bee)
        return nullptr;
    bee->GenerateID();
    if (const HexMapScript* map = HiveHexMap.Get()) {
        // Drawn over the cells in list order, so the same seed starts the bee on the same cell.
        int idle = 0;
        // The first pass counts the idle cells and the second walks to the drawn one, pick being
        // the number still to skip. With pick 2, two idle cells lower it to 0 and the third gets
        // the bee.
        for (const HexTile* hex : map->AllHexes)
            if (hex->CurrentState == HexState::Idle)
                ++idle;
        if (idle > 0) {
            int pick = GetEngine().Rng().Range(0, idle);
            for (const HexTile* hex : map->AllHexes) {
                if (hex->CurrentState != HexState::Idle)
                    continue;
                if (pick-- == 0) {
                    bee->SetPosition(hex->Position());
                    break;
                }
            }
        }
    }
    // Activated last, once identity and position are set.
    bee->SetActive(true);
    return bee;
}

void HiveScript::HexRevealed(HexTile& hex) {
    HexMapScript* map = HiveHexMap.Get();
    if (!map)
        return;
    auto& active = map->ActiveHexes;
    const bool listed = std::any_of(active.begin(), active.end(), [&hex](const HexTile* h) {
        return h->CoordI == hex.CoordI && h->CoordJ == hex.CoordJ;
    });
    // New cells go at the end. The idle replay fills free cells in this list's order, so
    // reordering it changes where products land.
    if (!listed)
        active.push_back(&hex);
}

int HiveScript::HoneyCount() const {
    const HexMapScript* map = HiveHexMap.Get();
    if (!map)
        return 0;
    return static_cast<int>(
        std::count_if(map->AllHexes.begin(), map->AllHexes.end(),
                      [](const HexTile* h) { return h->CurrentState == HexState::Idle; }));
}

}  // namespace game
