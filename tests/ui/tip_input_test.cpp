// Bea's tips in a live hive, opened by selecting things on the comb: presses while a tip opens,
// the first tap after one closes, the throne's fast-forward that follows its tip, and the pace
// the hive runs at once a tip is gone.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/ui.h"
#include "hive/bee_castes.h"
#include "hive/building.h"
#include "hive/input_manager.h"
#include "hive/inside_bee.h"
#include "hive/level_manager.h"
#include "hive/resource_manager.h"
#include "tests/support/stand_in_hive.h"
#include "ui/shared_ui.h"
#include "ui/tips.h"

using namespace game;

namespace {

class HiveTipTest : public testing_support::StandInHiveTest {
protected:
    void SetUp() override {
        StandInHiveTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterTipScene(engine);
        // Only the tips a test opens: the hive's welcome, due once the curtain is open, was read.
        manager->SaveData()->TutorialProgress.HiveWelcome = true;
        TipHelper::DEBUG_SHOWTIPS() = true;
        // The curtain opens before anything can be pressed.
        RunSeconds(1.0);
        throne = engine.FindFirst<Throne>();
        queen = engine.FindFirst<QueenBee>();
        ASSERT_NE(throne, nullptr);
        ASSERT_NE(queen, nullptr);
        watch = manager->Input->OnItemSelected.Subscribe(
            [this](IGrabbable* item) { lastSelected = item; });
    }

    void TapAt(engine::Vec2 screen) {
        engine.Input().MovePointer(screen);
        engine.Input().PressPointer(screen);
        engine.Frame();
        engine.Input().ReleasePointer();
        engine.Frame();
    }
    void Tap(const engine::Object& thing) {
        TapAt(engine.MainCamera().WorldToScreen(thing.Position().XY()));
    }
    // Holds the queen still and away from the throne, so that a tap finds her alone.
    void ParkQueen() {
        queen->SetSleep(true);
        queen->SetPosition(throne->Position() + engine::Vec3{2.0f, 0.0f, 0.0f});
        engine.Frame();
    }
    void PressEscape() {
        engine.Input().PressKey(engine::Key::Escape);
        engine.Frame();
        engine.Input().ReleaseKey(engine::Key::Escape);
        engine.Frame();
    }
    // Steps through the tip showing until its overlay begins to close.
    void ReadToTheEnd() {
        for (int k = 0; k < 10 && TipHelper::ShownLine(); ++k)
            PressEscape();
        ASSERT_EQ(TipHelper::ShownLine(), std::nullopt);
    }

    Throne* throne = nullptr;
    QueenBee* queen = nullptr;
    IGrabbable* lastSelected = nullptr;
    engine::Subscription watch;
};

TEST_F(HiveTipTest, TheFirstTapAfterATipOpenedByASelectionActs) {
    ParkQueen();
    Tap(*throne);
    ASSERT_EQ(lastSelected, static_cast<IGrabbable*>(throne));
    EXPECT_FALSE(manager->Input->Grabbing) << "the grab ends before the tip stops time";
    RunSeconds(1.1);
    ASSERT_EQ(TipHelper::ShownLine(), TipDialogue::ThroneSelected.front());
    ReadToTheEnd();

    Tap(*queen);
    EXPECT_EQ(lastSelected, static_cast<IGrabbable*>(queen));
    EXPECT_EQ(manager->SharedUI->Selected(), static_cast<IGrabbable*>(queen));
}

TEST_F(HiveTipTest, PressesOnTheHudWhileATipOpensRunNoAction) {
    // The throne's tip was read long ago; its panel shows with "Add Wax".
    manager->SaveData()->TutorialProgress.ThroneSelected = true;
    ParkQueen();
    Tap(*throne);
    ASSERT_EQ(manager->SharedUI->Selected(), static_cast<IGrabbable*>(throne));
    engine.Frame();
    engine::Button* addWax = engine.UI().FindVisibleButton("Add Wax");
    ASSERT_NE(addWax, nullptr);
    const engine::Rect r = addWax->ScreenRect();
    const engine::Vec2 onAddWax{r.x + r.w / 2, r.y + r.h / 2};
    const int crystals = manager->SaveData()->PremiumCurrency;
    const int wax = manager->ResourceManager->RawResources.BeesWax;

    // A tip opens on its own (the queen's, as a selection by the game would open it) while the
    // player keeps tapping the button: for the whole second of the opening, nothing may run.
    TipHelper::LoadTips(manager, TipDialogue::QueenBeeSelected,
                        manager->SaveData()->TutorialProgress.QueenBeeSelected, nullptr);
    for (int k = 0; k < 40 && !TipHelper::ShownLine(); ++k)
        TapAt(onAddWax);
    ASSERT_TRUE(TipHelper::ShownLine());
    ReadToTheEnd();
    RunSeconds(3.0);
    EXPECT_EQ(manager->SaveData()->PremiumCurrency, crystals);
    EXPECT_EQ(manager->ResourceManager->RawResources.BeesWax, wax);

    // The button still works once the tip has gone.
    TapAt(onAddWax);
    RunSeconds(3.0);
    EXPECT_EQ(manager->SaveData()->PremiumCurrency, crystals - 1);
}

TEST_F(HiveTipTest, TheThronesFastForwardWaitsForItsOwnTipOpenedWhileAnotherFadesOut) {
    ParkQueen();
    Tap(*queen);
    RunSeconds(1.1);
    ASSERT_EQ(TipHelper::ShownLine(), TipDialogue::QueenBeeSelected.front());
    ReadToTheEnd();
    EXPECT_EQ(engine.Time().TimeScale(), 1.0f);

    // While the queen's tip fades out, the throne is selected and its own tip opens.
    RunSeconds(0.2);
    Tap(*throne);
    ASSERT_EQ(lastSelected, static_cast<IGrabbable*>(throne));
    for (int k = 0; k < 150; ++k) {
        engine.Frame();
        ASSERT_EQ(manager->LevelManager->ActiveFastForward, 0.0f)
            << "the fast-forward began under the throne's tip, frame " << k;
    }
    ASSERT_EQ(TipHelper::ShownLine(), TipDialogue::ThroneSelected.front());
    EXPECT_EQ(engine.Time().TimeScale(), 0.0f);

    ReadToTheEnd();
    EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
    RunSeconds(1.6);
    EXPECT_EQ(manager->LevelManager->ActiveFastForward, 1.0f);
    EXPECT_EQ(engine.Time().TimeScale(), 2.0f);
}

TEST_F(HiveTipTest, ClosingATipRestoresThePaceTheHiveClockSetsNow) {
    // A fast-forward runs when a tip opens, and another begins under it (the closing action of
    // an earlier list): time stays still until the tip closes, then runs at the pace of both.
    manager->LevelManager->FastForward();
    ASSERT_EQ(engine.Time().TimeScale(), 2.0f);
    ParkQueen();
    Tap(*queen);
    RunSeconds(1.1);
    ASSERT_TRUE(TipHelper::ShownLine());
    EXPECT_EQ(engine.Time().TimeScale(), 0.0f);
    manager->LevelManager->FastForward();
    EXPECT_EQ(engine.Time().TimeScale(), 0.0f) << "the hive ran on under the tip";
    ReadToTheEnd();
    EXPECT_EQ(engine.Time().TimeScale(), 4.0f);
}

}  // namespace
