// HiveScript: the hive object of a hive scene. It puts the throne and houses on the comb and
// keeps the comb's list of revealed cells. One per hive scene; the scene owns it.
#pragma once

#include <string_view>

#include "engine/object.h"
#include "hive/permanent.h"

namespace game {

class HexMapScript;
class HexTile;
class InsideBee;

class HiveScript : public engine::Object {
public:
    // Makes an unplaced throne.
    PermanentTemplate ThroneTemplate;
    // Makes an unplaced house: the merge manager's house template.
    PermanentTemplate HouseTemplate;
    // Parent of buildings and houses; the scene root when unset.
    engine::Handle<engine::Object> BuildingContainer;
    // The hive's comb.
    engine::Handle<HexMapScript> HiveHexMap;

    // A finished throne on `first`, placed at once; null without a throne template.
    Permanent* AddThrone(HexTile& first);
    // A finished house on `first`, placed at once; null without a house template.
    Permanent* AddHouse(HexTile& first);
    // A bee of caste T and `level` using one population room, with a new identity, at a
    // random revealed cell of the comb; null when the hive has no merge manager.
    template <class T>
    T* AddBee(int level) {
        return dynamic_cast<T*>(AddBeeOf(T::kKind, level));
    }
    // AddBee by the caste's kind text.
    InsideBee* AddBeeOf(std::string_view kind, int level);

    // Lists `hex` in the comb's ActiveHexes unless a cell with its coordinates is there already.
    void HexRevealed(HexTile& hex);
    // Revealed cells of the comb.
    [[nodiscard]] int HoneyCount() const;

private:
    Permanent* AddFinished(const PermanentTemplate& make, HexTile& first);
};

}  // namespace game
