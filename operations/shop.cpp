/*
 * Spends crystals on swarms and skins and changes the skin worn; each refusal returns before the
 * first write, so a refused request leaves the records as they were.
 */
#include "operations/shop.h"

#include <algorithm>

#include "engine/saturating.h"
#include "record/game_loader.h"

namespace game {

SwarmPurchase BuySwarm(SaveData& save) {
    if (save.PremiumCurrency < kSwarmCrystals)
        return {SwarmPurchase::Why::NoCrystals};
    save.PremiumCurrency -= kSwarmCrystals;
    RunData& run = save.CurrentRunData;
    run.SwarmCount = engine::SaturatingAdd(run.SwarmCount, 1);
    GameLoader::MarkChanged();
    return {SwarmPurchase::Why::Done, kSwarmCrystals, 1};
}

bool SkinOwned(const SaveData& save, int skinId) {
    const std::vector<int>& owned = save.UnlockedSkinIds;
    return skinId == 0 || std::find(owned.begin(), owned.end(), skinId) != owned.end();
}

SkinPurchase BuySkin(SaveData& save, int skinId, int price) {
    // Ownership comes before the price, so a skin is neither paid for nor listed twice; skin 0
    // counts as owned and is refused here.
    if (SkinOwned(save, skinId))
        return {SkinPurchase::Why::Owned};
    if (save.PremiumCurrency < price)
        return {SkinPurchase::Why::NoCrystals};
    save.PremiumCurrency -= price;
    std::vector<int>& owned = save.UnlockedSkinIds;
    // Skin 0 goes in front when the list lacks it: buying skin 3 with an empty list stores 0, 3.
    if (std::find(owned.begin(), owned.end(), 0) == owned.end())
        owned.insert(owned.begin(), 0);
    owned.push_back(skinId);
    GameLoader::MarkChanged();
    return {SkinPurchase::Why::Done, price};
}

SkinChange WearSkin(SaveData& save, int skinId) {
    if (!SkinOwned(save, skinId))
        return {SkinChange::Why::NotOwned};
    if (save.CurrentSkinID == skinId)
        return {SkinChange::Why::Worn};
    save.CurrentSkinID = skinId;
    GameLoader::MarkChanged();
    return {SkinChange::Why::Done};
}

}  // namespace game
