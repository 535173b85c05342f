#include "hive/hive_script.h"

#include <algorithm>

#include "engine/engine.h"
#include "map/hex_map_script.h"
#include "map/hex_tile.h"

namespace game {

Permanent* HiveScript::AddFinished(const PermanentTemplate& make, HexTile& first) {
    if (!make)
        return nullptr;
    Permanent* building = make(GetScene());
    if (!building)
        return nullptr;
    if (engine::Object* container = BuildingContainer.Get())
        building->SetParent(container);
    // Stands in for the building's own ForceComplete until buildings exist.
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

void HiveScript::HexRevealed(HexTile& hex) {
    HexMapScript* map = HiveHexMap.Get();
    if (!map)
        return;
    auto& active = map->ActiveHexes;
    const bool listed = std::any_of(active.begin(), active.end(), [&hex](const HexTile* h) {
        return h->CoordI == hex.CoordI && h->CoordJ == hex.CoordJ;
    });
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
