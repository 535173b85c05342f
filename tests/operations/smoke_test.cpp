// Buying smoke with crystals and smoke coming back with time: done or refused with the reason,
// and only what was done changes the run and marks it for the save.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "operations/smoke.h"
#include "record/game_loader.h"
#include "tests/operations/fresh_save.h"

using namespace game;

namespace {

using testing_support::FreshSave;

TEST(SmokeOperationsTest, BuySmokeChargesTheCrystalsOrSaysWhyNot) {
    struct Case {
        const char* name;
        int crystals;
        int smoke;
        int count;
        int each;
        SmokePurchase::Why why;
        int spent;
    };
    // The price is count times each: 2 at 10 take 20 of 25 crystals and leave 5, while 19 are one
    // short. A count of 0 or -1 is refused before any charge; -1 at 10 would otherwise come to a
    // price of -10.
    const Case cases[] = {
        {"two for twenty", 25, 0, 2, 10, SmokePurchase::Why::Done, 20},
        {"one, all the crystals", 10, 1, 1, 10, SmokePurchase::Why::Done, 10},
        {"nothing asked", 25, 0, 0, 10, SmokePurchase::Why::NothingAsked, 0},
        {"less than nothing asked", 25, 0, -1, 10, SmokePurchase::Why::NothingAsked, 0},
        {"a crystal short", 19, 0, 2, 10, SmokePurchase::Why::NoCrystals, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData& save = FreshSave();
        save.PremiumCurrency = c.crystals;
        save.CurrentRunData.SmokeCount = c.smoke;
        // A copy taken before the purchase, so the later check compares with the old value and not
        // with the field itself.
        const std::string periodStart = save.CurrentRunData.RegenStartString;

        const SmokePurchase result = BuySmoke(save, c.count, c.each);
        const bool done = c.why == SmokePurchase::Why::Done;
        EXPECT_EQ(result.Result, c.why);
        EXPECT_EQ(result.Done(), done);
        EXPECT_EQ(result.CrystalsSpent, c.spent);
        EXPECT_EQ(result.Smoke, done ? c.count : 0);
        EXPECT_EQ(save.PremiumCurrency, c.crystals - c.spent);
        EXPECT_EQ(save.CurrentRunData.SmokeCount, c.smoke + result.Smoke);
        // Bought smoke leaves the regeneration period as it was.
        EXPECT_EQ(save.CurrentRunData.RegenStartString, periodStart);
        EXPECT_EQ(GameLoader::Changed(), done);
    }
}

TEST(SmokeOperationsTest, ReturnSmokeFillsUpToTheMaximumAndRestartsThePeriod) {
    struct Case {
        const char* name;
        int smoke;
        int periods;
        SmokeReturn::Why why;
        int added;
    };
    // Each period brings one smoke, but only up to the maximum: holding 1 of 2, five periods add 1
    // and the other four are lost.
    const Case cases[] = {
        {"one period", 0, 1, SmokeReturn::Why::Done, 1},
        {"two periods", 0, 2, SmokeReturn::Why::Done, 2},
        {"more periods than room", 1, 5, SmokeReturn::Why::Done, 1},
        {"no period", 0, 0, SmokeReturn::Why::NothingAsked, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData& save = FreshSave();
        RunData& run = save.CurrentRunData;
        // The amounts in the cases are worked out for a maximum of 2, so the test stops here if a
        // default run has another one.
        ASSERT_EQ(run.SmokeMax, 2);
        run.SmokeCount = c.smoke;
        // A fixed moment far in the past, so a period restarted at the present time cannot give
        // the same text.
        run.RegenStartString = "2000-01-01T00:00:00.0000000+00:00";

        // Takes only the run, not the whole save, yet the change must still show in
        // GameLoader::Changed().
        const SmokeReturn result = ReturnSmoke(run, c.periods);
        const bool done = c.why == SmokeReturn::Why::Done;
        EXPECT_EQ(result.Result, c.why);
        EXPECT_EQ(result.Smoke, c.added);
        EXPECT_EQ(run.SmokeCount, c.smoke + c.added);
        // The start moves only when smoke was returned; with no full period it must stay, or the
        // time already waited would be lost.
        EXPECT_EQ(run.RegenStartString != "2000-01-01T00:00:00.0000000+00:00", done);
        EXPECT_EQ(GameLoader::Changed(), done);
    }
}

}  // namespace
