/*
 * Adds smoke to the run, either paid for in crystals or given back for elapsed periods; a count of
 * zero or less changes nothing.
 */
#include "operations/smoke.h"

#include <algorithm>

#include "engine/saturating.h"
#include "record/game_loader.h"

namespace game {

SmokePurchase BuySmoke(SaveData& save, int count, int crystalsEach) {
    if (count <= 0)
        return {SmokePurchase::Why::NothingAsked};
    // The product saturates, so a huge count cannot wrap to a small price that passes the check
    // below.
    const int price = engine::SaturatingMul(crystalsEach, count);
    if (save.PremiumCurrency < price)
        return {SmokePurchase::Why::NoCrystals};
    save.PremiumCurrency -= price;
    RunData& run = save.CurrentRunData;
    run.SmokeCount = engine::SaturatingAdd(run.SmokeCount, count);
    GameLoader::MarkChanged();
    return {SmokePurchase::Why::Done, count, price};
}

SmokeReturn ReturnSmoke(RunData& run, int periods) {
    if (periods <= 0)
        return {SmokeReturn::Why::NothingAsked};
    // The gain is measured: 8 before and 10 after reports 2, even for 5 periods.
    const int before = run.SmokeCount;
    run.AddSmoke(periods, true);
    GameLoader::MarkChanged();
    return {SmokeReturn::Why::Done, std::max(0, run.SmokeCount - before)};
}

}  // namespace game
