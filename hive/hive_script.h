// HiveScript: the hive object of a hive scene. It puts the throne and houses on the comb and
// keeps the comb's list of revealed cells. One per hive scene; the scene owns it.
#pragma once

#include "engine/object.h"
#include "hive/permanent.h"

namespace game {

class HexMapScript;
class HexTile;

class HiveScript : public engine::Object {
public:
    // Makes an unplaced throne.
    PermanentTemplate ThroneTemplate;
    // Makes an unplaced house. The merge manager's house template takes its place once the
    // merge manager exists.
    PermanentTemplate HouseTemplate;
    // Parent of buildings and houses; the scene root when unset.
    engine::Handle<engine::Object> BuildingContainer;
    // The hive's comb.
    engine::Handle<HexMapScript> HiveHexMap;

    // A finished throne on `first`, placed at once; null without a throne template.
    Permanent* AddThrone(HexTile& first);
    // A finished house on `first`, placed at once; null without a house template.
    Permanent* AddHouse(HexTile& first);
    // AddBee<T>(level) joins with the bee castes: the merge manager makes a bee of the caste and
    // level, which gets a new identity and starts on a random revealed cell.

    // Lists `hex` in the comb's ActiveHexes unless a cell with its coordinates is there already.
    void HexRevealed(HexTile& hex);
    // Revealed cells of the comb.
    [[nodiscard]] int HoneyCount() const;

private:
    Permanent* AddFinished(const PermanentTemplate& make, HexTile& first);
};

}  // namespace game
