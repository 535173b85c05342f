// The hive's raw resources (wax, bee bread, nectar), their capacities and the population room.
// Crystals live in the save game but are priced and spent through the same operations, so an
// action can cost any kind. Bees, larvae, eggs and buildings add to the recounts as they come to
// stand in the hive; until then the recounts give the bare hive's values.
#pragma once

#include <cstdint>

#include "economy/action_framework.h"
#include "engine/engine.h"
#include "record/save_data.h"

namespace game {

class ResourceManager : public engine::Object, public Wallet {
public:
    BeeResources RawResources;
    int32_t Population = 0;
    int32_t PopulationMax = 0;
    int32_t CoinMax = 0;
    int32_t BreadMax = 0;
    int32_t WaxMax = 0;
    int32_t NectarMax = 0;
    int32_t HoneyMax = 0;
    int32_t RoyalJellyMax = 0;
    engine::PictureId PremiumSprite = engine::kNoPicture;
    engine::PictureId BreadSprite = engine::kNoPicture;
    engine::PictureId WaxSprite = engine::kNoPicture;
    engine::PictureId NectarSprite = engine::kNoPicture;
    engine::PictureId HoneySprite = engine::kNoPicture;
    engine::PictureId RoyalJellySprite = engine::kNoPicture;
    engine::PictureId PopulationSprite = engine::kNoPicture;
    engine::Event<int32_t> PopulationChanged;
    int32_t previousPopulation = 0;

    // Whether `cost` can be paid now. Crystals: true when no save game is loaded.
    [[nodiscard]] bool CanPurchase(const ResourceCost& cost) const override;
    // Subtracts the cost (no floor: callers check first), then announces it.
    void Spend(const ResourceCost& cost) override;
    // Adds `amount`, clamped to [0, capacity] for hive resources, then announces the amount
    // asked for.
    void CollectResource(CostType type, int32_t amount);
    [[nodiscard]] bool ResourceIsFull(CostType type) const;
    [[nodiscard]] engine::PictureId ImageFor(CostType type) const;
    // Room for one more (PopulationMax >= Population + 1, without the sum that overflows).
    [[nodiscard]] bool CanCreateDrone() const { return Population < PopulationMax; }

    // Recounts the population room in use and announces it when it changed.
    void UpdatePopulation();
    // Recomputes every capacity from the hive upgrades and the buildings standing in the hive;
    // raw resources are not clamped here.
    void UpdateBuildingEffect();
    // Honey ready to harvest: the summed power of the hive's honey jars.
    [[nodiscard]] int32_t HoneyCount() const;
    // Queen larvae in the hive.
    [[nodiscard]] int32_t SwarmCount() const;
};

}  // namespace game
