// OutsideMapScript: the garden round the hive. It puts things on the cells of the garden's own
// hex map: buildings (the garden's trees), a house, the beekeeper, the gardener, lakes and pollen
// flowers, each placed at once and finished. It also sends the selected beekeeper or gardener
// walking to an empty garden cell the player taps. Nothing in the hive's game depends on the
// garden; what stands in it counts for nothing in the hive.
#pragma once

#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "hive/merge_manager.h"
#include "hive/permanent.h"
#include "hive/templates.h"

namespace game {

class Building;
class FlowerScript;
class GardenWalker;
class HexMapScript;
class HexTile;
class InputManager;

using FlowerTemplate = Template<FlowerScript>;

class OutsideMapScript : public engine::Object {
public:
    // --- the scene's values ---
    // What AddHiveItem puts up: the garden's trees.
    BuildingTemplate BuildingItemTemplate;
    PermanentTemplate GardenerTemplate;
    PermanentTemplate BeeKeeperTemplate;
    PermanentTemplate LakeTemplate;
    FlowerTemplate PollenFlowerTemplate;
    // Parent of everything placed; the scene root when unset.
    engine::Handle<engine::Object> ItemsContainer;
    int MaxLakes = 0;
    // The garden's cells.
    engine::Handle<HexMapScript> Map;
    // Things stand on garden cells this many times their size on the comb.
    float ThingScale = 1.0f;

    // --- placing ---
    // A building of BuildingItemTemplate, finished, on `hex` at once.
    Building* AddHiveItem(HexTile& hex);
    // The same with the open hive's house (the merge manager's house template).
    Building* AddHouse(HexTile& hex);
    Permanent* AddBeeKeeper(HexTile& hex);
    Permanent* AddGardener(HexTile& hex);
    // A thing of `make`, its construction finished, on `hex` at once.
    Permanent* AddPermanent(HexTile& hex, const PermanentTemplate& make);
    // A pollen flower of PollenFlowerTemplate at `level` showing `picture`, growing on `hex`,
    // which it keeps from being built on or walked over.
    FlowerScript* AddFlower(HexTile& hex, int level, engine::PictureId picture);

    // --- what stands in the garden ---
    [[nodiscard]] const std::vector<engine::Handle<FlowerScript>>& Flowers() const {
        return flowers_;
    }
    [[nodiscard]] const std::vector<engine::Handle<GardenWalker>>& Walkers() const {
        return walkers_;
    }
    // The garden cell (revealed) whose hexagon holds the world point; null elsewhere.
    [[nodiscard]] HexTile* GardenCellAt(engine::Vec2 world) const;

    // --- walking ---
    // The beekeeper or gardener the player has selected last, if it is still selected.
    [[nodiscard]] GardenWalker* SelectedWalker() const { return selectedWalker_.Get(); }
    // A tap on empty space: the selected walker sets off for the garden cell there, or is told
    // there is no way ("No way there"); either way the tap is used and the walker stays
    // selected.
    void OnEmptyTap(engine::Vec2 world);

    void Start() override;

private:
    void Placed(Permanent& thing, HexTile& hex);

    std::vector<engine::Handle<FlowerScript>> flowers_;
    std::vector<engine::Handle<GardenWalker>> walkers_;
    engine::Handle<GardenWalker> selectedWalker_;
    engine::Handle<InputManager> input_;
    std::vector<engine::Subscription> listeners_;
};

}  // namespace game
