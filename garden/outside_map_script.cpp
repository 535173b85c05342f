/*
 * Fills the garden's cells with finished things and turns taps on empty space into walking orders.
 * Each adding method makes its thing from a template in this object's scene and returns null when
 * none comes back; all but the flower's then seat it through Placed. Start must find an
 * InputManager for orders to work: its selection event sets the selected walker, which the
 * empty-tap handler reads later.
 */
#include "garden/outside_map_script.h"

#include "engine/engine.h"
#include "garden/flower_script.h"
#include "garden/garden_things.h"
#include "hive/building.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_context.h"
#include "hive/input_manager.h"
#include "hive/level_manager.h"

namespace game {

namespace {

constexpr engine::Color kRefusalRed{1.0f, 0.55f, 0.45f, 1.0f};
constexpr float kRefusalSeconds = 1.5f;

}  // namespace

void OutsideMapScript::Placed(Permanent& thing, HexTile& hex) {
    if (engine::Object* container = ItemsContainer.Get())
        thing.SetParent(container);
    hex.ZonedBy(&thing, true);
    thing.SetSizeInPlace(ThingScale);
    thing.UpdateSortOrder();
}

Building* OutsideMapScript::AddHiveItem(HexTile& hex) {
    Building* made = BuildingItemTemplate(GetScene());
    if (!made)
        return nullptr;
    made->ForceComplete();
    Placed(*made, hex);
    return made;
}

Building* OutsideMapScript::AddHouse(HexTile& hex) {
    const MergeManager* merges = MergesOf(*this);
    if (!merges)
        return nullptr;
    Building* made = merges->BuildingTemplateOf(House::kKind)(GetScene());
    if (!made)
        return nullptr;
    made->ForceComplete();
    Placed(*made, hex);
    return made;
}

Permanent* OutsideMapScript::AddPermanent(HexTile& hex, const PermanentTemplate& make) {
    Permanent* made = make(GetScene());
    if (!made)
        return nullptr;
    // A build time already at its maximum makes the thing count as built from the start.
    made->BuildTime = made->BuildTimeMax;
    Placed(*made, hex);
    // Both people come through here, so one cast lists them; a lake fails it and is left out.
    if (auto* walker = dynamic_cast<GardenWalker*>(made))
        walkers_.push_back(walker);
    return made;
}

Permanent* OutsideMapScript::AddBeeKeeper(HexTile& hex) {
    return AddPermanent(hex, BeeKeeperTemplate);
}

Permanent* OutsideMapScript::AddGardener(HexTile& hex) {
    return AddPermanent(hex, GardenerTemplate);
}

// Placed is bypassed, so the flower's cell and position are set by hand.
FlowerScript* OutsideMapScript::AddFlower(HexTile& hex, int level, engine::PictureId picture) {
    FlowerScript* flower = PollenFlowerTemplate(GetScene());
    if (!flower)
        return nullptr;
    if (engine::Object* container = ItemsContainer.Get())
        flower->SetParent(container);
    flower->Level = level;
    flower->FlowerImage = picture;
    flower->Cell = &hex;
    flower->SetPosition(hex.Position());
    flower->SetSizeInPlace(ThingScale);
    // Zoned with nothing placed: no drop lands there and no walk crosses it.
    hex.ZonedBy(nullptr, true);
    flowers_.push_back(flower);
    return flower;
}

HexTile* OutsideMapScript::GardenCellAt(engine::Vec2 world) const {
    const HexMapScript* map = Map.Get();
    HexTile* cell = map ? CellAt(*map, world) : nullptr;
    // A cell in any other state counts as no cell, so a tap there gives no order.
    return cell && cell->CurrentState == HexState::Idle ? cell : nullptr;
}

void OutsideMapScript::Start() {
    InputManager* input = InputOf(*this);
    if (!input)
        input = GetScene().FindFirst<InputManager>();
    if (!input)
        return;
    input_ = input;
    // Selecting nothing, or something that is no walker, makes the cast null and clears the
    // selection, so later taps move nobody.
    listeners_.push_back(input->OnItemSelected.Subscribe([this](IGrabbable* item) {
        selectedWalker_ = dynamic_cast<GardenWalker*>(item ? item->Object() : nullptr);
    }));
    listeners_.push_back(
        input->OnEmptyTap.Subscribe([this](engine::Vec2 world) { OnEmptyTap(world); }));
}

void OutsideMapScript::OnEmptyTap(engine::Vec2 world) {
    GardenWalker* walker = SelectedWalker();
    HexTile* cell = GardenCellAt(world);
    // These taps are left unused; one on the walker's own cell does not halt a walk under way.
    if (!walker || !cell || cell == walker->LivingHex.Get())
        return;
    // An order to the selected walker, taken or refused: it stays selected for the next one.
    if (InputManager* input = input_.Get())
        input->UseEmptyTap();
    // WalkTo replaces the route only once a path is found, so a refused order lets an earlier walk
    // carry on.
    if (GardenWalker::Walkable(*cell) && walker->WalkTo(*cell))
        return;
    if (LevelManager* levels = LevelsOf(*this))
        levels->DoTextFloat("No way there", cell->Position(), kRefusalRed, kRefusalSeconds);
}

}  // namespace game
