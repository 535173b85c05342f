// The shop's operations: a swarm for crystals, and the queen's skins, bought and worn. Each
// checks, changes the save game's records, marks the run changed and says what it did; the shop
// and the dressing room only show that.
#pragma once

#include <cstdint>

#include "record/save_data.h"

namespace game {

// The crystals a swarm costs in the shop.
inline constexpr int kSwarmCrystals = 10;

struct SwarmPurchase {
    enum class Why { Done, NoCrystals };
    Why Result = Why::Done;
    int32_t CrystalsSpent = 0;
    int Swarms = 0;
    [[nodiscard]] bool Done() const { return Result == Why::Done; }
};

// One swarm for kSwarmCrystals. The shop's swarm is a purchase: it is not held to the run's
// swarm maximum.
SwarmPurchase BuySwarm(SaveData& save);

// Skin 0, the classic one, is every player's, also in a save game that does not list it.
[[nodiscard]] bool SkinOwned(const SaveData& save, int skinId);

struct SkinPurchase {
    enum class Why { Done, Owned, NoCrystals };
    Why Result = Why::Done;
    int32_t CrystalsSpent = 0;
    [[nodiscard]] bool Done() const { return Result == Why::Done; }
};

// Adds skin `skinId` to the wardrobe for `price` crystals; the list stored then names the
// classic skin too.
SkinPurchase BuySkin(SaveData& save, int skinId, int price);

struct SkinChange {
    enum class Why { Done, NotOwned, Worn };
    Why Result = Why::Done;
    [[nodiscard]] bool Done() const { return Result == Why::Done; }
};

// The queen wears skin `skinId` from now on, in every hive.
SkinChange WearSkin(SaveData& save, int skinId);

}  // namespace game
