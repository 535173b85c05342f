// The shop's operations: a swarm for crystals, a skin bought into the wardrobe and a skin put on,
// each done or refused with its reason; only what was done changes the run and marks it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "operations/shop.h"
#include "record/game_loader.h"
#include "tests/operations/fresh_save.h"

using namespace game;

namespace {

using testing_support::FreshSave;

TEST(ShopOperationsTest, BuySwarmChargesTenCrystalsForOneSwarmOrSaysWhyNot) {
    struct Case {
        const char* name;
        int crystals;
        int swarms;
        SwarmPurchase::Why why;
    };
    // The edge cases are written from kSwarmCrystals, so they follow the price if it changes; the
    // 50 only has to stay at or above it. Holding 7 swarms does not stop the purchase, which makes
    // 8.
    const Case cases[] = {
        {"exactly the price", kSwarmCrystals, 0, SwarmPurchase::Why::Done},
        {"past the run's swarm maximum", 50, 7, SwarmPurchase::Why::Done},
        {"a crystal short", kSwarmCrystals - 1, 0, SwarmPurchase::Why::NoCrystals},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData& save = FreshSave();
        save.PremiumCurrency = c.crystals;
        save.CurrentRunData.SwarmCount = c.swarms;
        const SwarmPurchase result = BuySwarm(save);
        const bool done = c.why == SwarmPurchase::Why::Done;
        EXPECT_EQ(result.Result, c.why);
        EXPECT_EQ(result.CrystalsSpent, done ? kSwarmCrystals : 0);
        EXPECT_EQ(result.Swarms, done ? 1 : 0);
        EXPECT_EQ(save.PremiumCurrency, c.crystals - result.CrystalsSpent);
        // A refusal reports 0 swarms, so the same sum covers both outcomes.
        EXPECT_EQ(save.CurrentRunData.SwarmCount, c.swarms + result.Swarms);
        EXPECT_EQ(GameLoader::Changed(), done);
    }
}

TEST(ShopOperationsTest, BuySkinAddsItToTheWardrobeWithTheClassicOneOrSaysWhyNot) {
    struct Case {
        const char* name;
        std::vector<int> owned;
        int skin;
        int crystals;
        SkinPurchase::Why why;
        std::vector<int> ownedAfter;
    };
    // The lists are compared in order: the classic skin, id 0, comes first and a new skin goes at
    // the end. Buying 3 with an empty list therefore gives {0, 3}. Skin 0 counts as owned even
    // when the list lacks it, so buying it is refused and the empty list stays empty.
    const Case cases[] = {
        {"a first skin", {0}, 3, 50, SkinPurchase::Why::Done, {0, 3}},
        {"a list without the classic skin gains it", {}, 3, 50, SkinPurchase::Why::Done, {0, 3}},
        {"another", {0, 3}, 5, 20, SkinPurchase::Why::Done, {0, 3, 5}},
        {"owned already", {0, 3}, 3, 50, SkinPurchase::Why::Owned, {0, 3}},
        {"the classic skin, never listed", {}, 0, 50, SkinPurchase::Why::Owned, {}},
        {"a crystal short", {0}, 3, 19, SkinPurchase::Why::NoCrystals, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData& save = FreshSave();
        save.UnlockedSkinIds = c.owned;
        save.PremiumCurrency = c.crystals;
        // The price is given by the caller, 20 in every case: a balance of exactly 20 is enough
        // and ends at 0, while 19 is refused.
        const SkinPurchase result = BuySkin(save, c.skin, 20);
        const bool done = c.why == SkinPurchase::Why::Done;
        EXPECT_EQ(result.Result, c.why);
        EXPECT_EQ(result.CrystalsSpent, done ? 20 : 0);
        EXPECT_EQ(save.PremiumCurrency, c.crystals - result.CrystalsSpent);
        EXPECT_EQ(save.UnlockedSkinIds, c.ownedAfter);
        // Asked after the purchase, so it is true both for a skin just bought and for one owned
        // before; only the case short of crystals leaves it false.
        EXPECT_EQ(SkinOwned(save, c.skin), done || c.why == SkinPurchase::Why::Owned);
        EXPECT_EQ(GameLoader::Changed(), done);
    }
}

TEST(ShopOperationsTest, WearSkinPutsOnAnOwnedSkinOrSaysWhyNot) {
    struct Case {
        const char* name;
        std::vector<int> owned;
        int worn;
        int skin;
        SkinChange::Why why;
    };
    // The classic skin can be worn though the list {3} does not name it. Putting on the skin
    // already worn is a refusal, not a quiet success, so it causes no write.
    const Case cases[] = {
        {"an owned skin", {0, 3}, 0, 3, SkinChange::Why::Done},
        {"back to the classic skin", {3}, 3, 0, SkinChange::Why::Done},
        {"not owned", {0}, 0, 3, SkinChange::Why::NotOwned},
        {"worn already", {0, 3}, 3, 3, SkinChange::Why::Worn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData& save = FreshSave();
        save.UnlockedSkinIds = c.owned;
        save.CurrentSkinID = c.worn;
        const SkinChange result = WearSkin(save, c.skin);
        const bool done = c.why == SkinChange::Why::Done;
        EXPECT_EQ(result.Result, c.why);
        EXPECT_EQ(save.CurrentSkinID, done ? c.skin : c.worn);
        // Wearing never edits the wardrobe: going back to the classic skin leaves {3} as it was,
        // without adding 0.
        EXPECT_EQ(save.UnlockedSkinIds, c.owned);
        EXPECT_EQ(GameLoader::Changed(), done);
    }
}

}  // namespace
