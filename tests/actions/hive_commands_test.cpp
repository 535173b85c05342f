// The hive's commands on a live hive: collecting items and crystals (and refusing into a full
// stock), the two fast-forwards and their limit of three timers, and the advert fast-forward's
// reward.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actions/hive_commands.h"
#include "engine/engine.h"
#include "hive/building.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_item.h"
#include "hive/level_manager.h"
#include "hive/resource_manager.h"
#include "hivescene/game_manager.h"
#include "record/game_loader.h"
#include "services/ad_manager.h"
#include "services/local_advert_service.h"
#include "tests/support/stand_in_hive.h"
#include "ui/dialogs.h"

using namespace game;

namespace {

// Items are placed on free cells of a live hive and commands are run on them, with results read
// from the stock, the cell, the floating texts and the number of running timers. Fast-forwards are
// counted as scene objects, so a reward shows as one more timer. The advert test also depends on
// time: the advert must become ready, be shown and close before the reward arrives a frame later.
class HiveCommandsTest : public testing_support::StandInHiveTest {
protected:
    void SetUp() override {
        StandInHiveTest::SetUp();
        // Comes after the base SetUp, since Resources() reaches through the manager.
        Resources().UpdateBuildingEffect();
    }
    engine::Scene& Scene() { return *engine.ActiveScene(); }
    ResourceManager& Resources() { return *manager->ResourceManager; }
    LevelManager& Levels() { return *manager->LevelManager; }
    // Zones a new T onto the first placable cell. With none free it records a non-fatal failure
    // and returns the object without a cell, so the test carries on.
    template <class T>
    T* Place(int level) {
        T* t = Scene().Create<T>();
        t->Level = level;
        for (HexTile* hex : Levels().InsideHexMap->ActiveHexes)
            if (hex->Placable()) {
                hex->ZonedBy(t, true);
                return t;
            }
        ADD_FAILURE() << "no free cell";
        return t;
    }
    // A floating text reading `text` is on screen.
    bool Shown(const std::string& text) {
        // The whole text must match; floats without a text component or already destroyed are
        // passed over.
        for (TextFloat* t : Scene().All<TextFloat>())
            if (t->FloatText && !t->IsDestroyed() && t->FloatText->text == text)
                return true;
        return false;
    }
    int Timers() { return static_cast<int>(Scene().Count<FastForward>()); }
};

TEST_F(HiveCommandsTest, CollectingAddsTheYieldFreesTheCellAndRemovesTheItem) {
    // Yields depend on both kind and level: level 3 wax gives 15, level 2 nectar 4, level 1 bread
    // 1.
    struct Row {
        CostType kind;
        int level, amount;
        const char* name;
        const char* text;
    };
    for (const Row& r :
         std::vector<Row>{{CostType::Wax, 3, 15, "Collect 15 Wax", "+15 Bees Wax"},
                          {CostType::Nectar, 2, 4, "Collect 4 Nectar", "+4 Nectar"},
                          {CostType::Bread, 1, 1, "Collect 1 Bread", "+1 Bee Bread"}}) {
        SCOPED_TRACE(r.name);
        // Emptied for each row, so the stock afterwards equals the yield alone.
        Resources().RawResources = BeeResources{0, 0, 0};
        // The branches create different types, so each is cast to the common base for the
        // conditional to have one type.
        HiveItem* item =
            r.kind == CostType::Wax      ? static_cast<HiveItem*>(Place<HiveBeesWax>(r.level))
            : r.kind == CostType::Nectar ? static_cast<HiveItem*>(Place<HiveNectar>(r.level))
                                         : static_cast<HiveItem*>(Place<HiveBeeBread>(r.level));
        // Fetched before collecting, because the item is destroyed by the time the cell is
        // checked.
        HexTile* cell = item->LivingHex.Get();
        CollectAction collect(item, item->CollectResource(item->Level));
        EXPECT_EQ(collect.ActionName(), r.name);
        EXPECT_TRUE(collect.CanUse());
        EXPECT_TRUE(collect.DoAction());
        const BeeResources& stock = Resources().RawResources;
        const int got = r.kind == CostType::Wax      ? stock.BeesWax
                        : r.kind == CostType::Nectar ? stock.Nectar
                                                     : stock.BeeBread;
        EXPECT_EQ(got, r.amount);
        EXPECT_TRUE(item->FlaggedForDestroy);
        EXPECT_TRUE(item->IsDestroyed());
        EXPECT_EQ(cell->CurrentZonedState, ZonedState::UnZoned);
        EXPECT_TRUE(Shown(r.text));
        // Run only after the last look at the item, whose raw pointer should not be used past this
        // frame.
        engine.Frame();
    }
}

TEST_F(HiveCommandsTest, AFullStockRefusesAndLeavesTheItem) {
    // With the stock at its maximum there is no room for any of the yield, and the item must stay
    // zoned in its cell.
    Resources().RawResources.BeesWax = Resources().WaxMax;
    auto* wax = Place<HiveBeesWax>(2);
    CollectAction collect(wax, wax->CollectResource(2));
    EXPECT_FALSE(collect.DoAction());
    EXPECT_FALSE(wax->IsDestroyed());
    EXPECT_FALSE(wax->FlaggedForDestroy);
    EXPECT_EQ(wax->LivingHex->CurrentZonedState, ZonedState::Zoned);
    EXPECT_TRUE(Shown("Bees Wax Full"));
}

TEST_F(HiveCommandsTest, CollectingACrystalGivesOneCrystalAndRemovesIt) {
    auto* crystal = Place<Crystal>(1);
    // Compared as a difference, so the test does not rely on the starting amount.
    const int32_t before = manager->SaveData()->PremiumCurrency;
    ActionList actions = crystal->Actions();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0]->ActionName(), "Collect 1 Premium");
    EXPECT_TRUE(SpendAndExecute(*actions[0], Resources()));
    EXPECT_EQ(manager->SaveData()->PremiumCurrency, before + 1);
    EXPECT_TRUE(crystal->IsDestroyed());
    EXPECT_TRUE(Shown("+1 Premium"));
}

TEST_F(HiveCommandsTest, FastForwardCostsACrystalAndStopsAtThreeTimers) {
    FastForwardAction forward;
    FastForwardAdAction advert;
    EXPECT_EQ(forward.ActionText(), "Fast Time");
    // Crystals are spent from the open hive's save game.
    SaveData& save = *manager->SaveData();
    // Five crystals leave 2 after three purchases, so the fourth is refused by the timer limit and
    // not for lack of crystals.
    save.PremiumCurrency = 5;
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(forward.CanUse());
        ASSERT_TRUE(SpendAndExecute(forward, Resources()));
        EXPECT_EQ(Timers(), n);
    }
    EXPECT_EQ(save.PremiumCurrency, 2);
    EXPECT_EQ(engine.Time().TimeScale(), 8.0f);
    // Both ways of speeding up share one limit, so timers bought with crystals also block the
    // advert.
    for (ISelectedAction* action : std::vector<ISelectedAction*>{&forward, &advert}) {
        SCOPED_TRACE(action->ActionName());
        EXPECT_FALSE(action->CanUse());
        const auto requirements = action->Requirements();
        ASSERT_FALSE(requirements.empty());
        EXPECT_EQ(requirements[0].Message, "Less than 3 Active");
        EXPECT_FALSE(requirements[0].Fulfilled);
    }
    EXPECT_FALSE(SpendAndExecute(forward, Resources()));
    EXPECT_EQ(Timers(), 3);
}

TEST_F(HiveCommandsTest, TheAdvertFastForwardWaitsForTheAdvertAndGivesOneTimerAfterIt) {
    auto* ads = Scene().Create<AdManager>();
    FastForwardAdAction advert;
    EXPECT_EQ(advert.Prompt(), "Fast Forward with Rewarded Ad?");
    const auto requirements = advert.Requirements();
    ASSERT_EQ(requirements.size(), 2u);
    EXPECT_TRUE(requirements[0].Fulfilled);
    EXPECT_EQ(requirements[1].Message, "Rewarded Ads Ready");
    EXPECT_FALSE(requirements[1].Fulfilled);
    EXPECT_FALSE(advert.CanUse());
    // The extra 0.1 second carries the run safely past the moment of readiness.
    RunSeconds(LocalAdvertService::kReadySeconds + 0.1);
    EXPECT_TRUE(advert.Requirements()[1].Fulfilled);
    ASSERT_TRUE(advert.CanUse());

    LocalAdvertService& local = *ads->Local();
    // The second advert runs while the first reward speeds the game up: adverts keep real time.
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skipped" : "watched");
        // Taken anew in each pass, since the timer from the first reward may still be running.
        const int before = Timers();
        int flashes = 0;
        // Set again in each pass: the callback holds a reference to this pass's own counter, which
        // ends with the pass.
        advert.SetPostAction([&flashes] { ++flashes; });
        // True means only that the advert has started; the reward is still to come.
        ASSERT_TRUE(advert.DoAction());
        ASSERT_TRUE(local.Showing());
        if (skip) {
            // Skipping is tried only once the advert has run past its minimum time.
            RunSeconds(LocalAdvertService::kSkipAfterSeconds + 0.1);
            local.Skip();
        }
        // Capped at 3600 frames, so an advert that does not close fails the assertion below
        // instead of hanging the test.
        for (int i = 0; i < 60 * 60 && local.Showing(); ++i)
            engine.Frame();
        ASSERT_FALSE(local.Showing());
        // Closing the advert gives nothing yet; the timer and the post action both arrive in the
        // next frame.
        EXPECT_EQ(Timers(), before);
        EXPECT_EQ(flashes, 0);
        engine.Frame();
        EXPECT_EQ(Timers(), before + 1);
        EXPECT_EQ(flashes, 1);
        // Further frames must not pay the same reward twice.
        engine.RunFrames(3);
        EXPECT_EQ(Timers(), before + 1);
        EXPECT_EQ(flashes, 1);
    }
}

}  // namespace
