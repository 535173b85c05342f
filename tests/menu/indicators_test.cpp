// The main menu's counters on a live engine with a fixed wall clock: smoke regeneration at the
// menu's opening and by countdown (also from a period start after now), the countdown texts,
// the swarm bound, counters at the ends of the int range, and buying smoke with crystals
// through the prompt.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "menu/indicators.h"
#include "menu/main_resource_overlay.h"
#include "menu/smoke_prompt.h"
#include "record/game_loader.h"
#include "record/game_time.h"
#include "record/text_formats.h"
#include "tests/support/fresh_run.h"
#include "ui/dialogs.h"
#include "upgrades/upgrade_helper.h"

namespace {

using namespace std::chrono;
using game::IndicatorBase;

// The save game and the game's wall clock are static state shared by the process, so the fixture
// resets the run before and after each test. The overlay, prompt and reward pointers stay null
// until OpenMenu loads the scene. A test therefore arranges the save first, opens the menu, and
// only then touches a widget.
class IndicatorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::ResetRun();
        auto wall = std::make_unique<engine::ManualWallClock>(
            *engine::ParseIsoDateTime("2026-12-17T16:00:00Z"));
        // The engine takes ownership of the clock in the next line. This plain pointer is kept
        // before the move so that a test can still advance the time.
        wall_ = wall.get();
        engine.SetWallClock(std::move(wall));
        game::SetWallClock(&engine.Wall());
        game::GameLoader::GameSaveData() =
            std::make_unique<game::SaveData>(game::SaveData::Default());
        // Takes the address of upgrade data inside the save game, so the save has to be created
        // first.
        game::UpgradeHelper::Create(&Run().UpgradeData);
        // The builder runs when the scene is loaded, so opening the menu a second time points
        // these three members at the new scene's widgets.
        engine.RegisterScene("Counters", [this](engine::Scene& scene) {
            auto* canvas = scene.Create<engine::Canvas>();
            overlay = game::CreateMainResourceOverlay(scene, canvas);
            prompt = game::CreatePromptCanvas(scene);
            reward = game::CreateRewardCanvas(scene);
        });
    }
    void TearDown() override { testing_support::ResetRun(); }

    // Dereferences the current save, so it must not be called once a test has dropped the save
    // game.
    static game::RunData& Run() { return game::GameLoader::GameSaveData()->CurrentRunData; }
    // Smoke `count` whose period began `ago` before now.
    void SetSmoke(int count, engine::Ticks ago) {
        Run().SmokeCount = count;
        // A negative `ago` puts the period's start after now. At the fixture's first time, 150
        // minutes gives a start of 13:30.
        Run().RegenStartString = game::FormatIsoTime(game::UtcNow() - ago);
    }
    // The menu opens: the overlay starts and the counters show their first frame.
    void OpenMenu() {
        engine.LoadScene("Counters");
        engine.Frame();
    }
    // Layout comes first so that the rectangle is current. Press and release each get their own
    // frame, so the engine sees the button go down and then up. The wall clock stands still
    // meanwhile.
    void Tap(engine::Widget* w) {
        engine.UI().Layout();
        const engine::Rect r = w->ScreenRect();
        engine.Input().PressPointer({r.x + r.w / 2, r.y + r.h / 2});
        engine.Frame();
        engine.Input().ReleasePointer();
        engine.Frame();
    }
    // What the smoke cell shows: the count, else the countdown.
    std::string SmokeShown() const {
        const game::SmokeIndicator* smoke = overlay->SmokeIndicator;
        // Exactly one of the two texts may be active. EXPECT is used because gtest's ASSERT macros
        // need a function that returns void.
        EXPECT_NE(smoke->CountText->ActiveSelf(), smoke->CountDownText->ActiveSelf());
        return smoke->CountText->ActiveSelf() ? smoke->CountText->text : smoke->CountDownText->text;
    }
    // The smoke counter once a count to its new figure has ended; the count's true text is
    // known before.
    std::string SmokeSettled() {
        // The target text is read before the frames run, so the comparison below shows that the
        // animation ended on the figure announced at its start.
        const std::string final = overlay->SmokeIndicator->CountFinalText();
        // Turns the animation's length into frames at 60 a second; the two extra frames cover the
        // fraction lost in the cast.
        engine.RunFrames(static_cast<int>(game::TickingNumber::kSeconds * 60) + 2);
        EXPECT_EQ(SmokeShown(), final);
        return SmokeShown();
    }
    std::string NowIso() const { return game::FormatIsoTime(game::UtcNow()); }

    engine::NullPlatform platform;
    // Built from `platform`, which has to be declared above it: members are constructed in order
    // of declaration and destroyed in reverse.
    engine::Engine engine{platform};
    engine::ManualWallClock* wall_ = nullptr;
    game::MainResourceOverlay* overlay = nullptr;
    game::PromptCanvas* prompt = nullptr;
    game::RewardCanvas* reward = nullptr;
};

TEST_F(IndicatorsTest, OpeningTurnsEveryWholePeriodIntoSmokeAndRestartsThePeriod) {
    // With a period of one hour, 150 minutes hold two whole periods, which also just fills the
    // default maximum of 2.
    SetSmoke(0, minutes{150});
    OpenMenu();
    EXPECT_EQ(Run().SmokeCount, 2);
    EXPECT_EQ(Run().RegenStartString, NowIso());
    EXPECT_EQ(SmokeShown(), "2/2");
}

TEST_F(IndicatorsTest, PartOfAPeriodWithSmokeLeftAddsNothingUntilTheMenuOpensAgain) {
    SetSmoke(1, minutes{59});
    const std::string start = Run().RegenStartString;
    OpenMenu();
    // This completes the hour, yet the open menu adds nothing while smoke is left; the unchanged
    // start keeps the elapsed time for the next opening.
    wall_->Advance(minutes{1});
    engine.RunFrames(3);
    EXPECT_EQ(Run().SmokeCount, 1);
    EXPECT_EQ(Run().RegenStartString, start);
    EXPECT_EQ(SmokeShown(), "1/2");

    // The overlay starts afresh and finds 60 minutes since the stored start, which is one whole
    // period.
    OpenMenu();
    EXPECT_EQ(Run().SmokeCount, 2);
}

TEST_F(IndicatorsTest, WithNoSmokeTheCountdownRunsAndAddsOneAtTheHour) {
    // 30 seconds of the hour remain, so the text below is in seconds.
    SetSmoke(0, minutes{59} + seconds{30});
    OpenMenu();
    EXPECT_EQ(SmokeShown(), "30s");
    wall_->Advance(seconds{29});
    engine.Frame();
    EXPECT_EQ(SmokeShown(), "1s");
    EXPECT_EQ(Run().SmokeCount, 0);

    wall_->Advance(seconds{1});
    engine.Frame();
    EXPECT_EQ(Run().SmokeCount, 1);
    EXPECT_EQ(Run().RegenStartString, NowIso());
    EXPECT_EQ(SmokeSettled(), "1/2");
}

TEST_F(IndicatorsTest, APeriodThatStartsAfterNowStartsNow) {
    struct Case {
        const char* name;
        engine::Ticks ahead;
    };
    // A device clock once set ahead by a century, a day, a second.
    for (const Case& c : {Case{"a century", hours{24 * 36525}}, Case{"a day", hours{24}},
                          Case{"a second", seconds{1}}}) {
        SCOPED_TRACE(c.name);
        // The negated value places the start ahead of now. It is relative to the current time, so
        // the hour each pass adds to the clock does not disturb the next case.
        SetSmoke(0, -c.ahead);
        OpenMenu();
        EXPECT_EQ(SmokeShown(), "60m");
        wall_->Advance(minutes{30});
        engine.Frame();
        // Half an hour gone from a full hour shows that the period was moved to the moment of
        // opening and did not wait for the stored start.
        EXPECT_EQ(SmokeShown(), "30m");
        wall_->Advance(minutes{30});
        engine.Frame();
        EXPECT_EQ(Run().SmokeCount, 1);
        EXPECT_EQ(SmokeSettled(), "1/2");
    }
}

TEST_F(IndicatorsTest, ACenturyOfPeriodsUnderAHugeMaximumIsCountedAtOnce) {
    // The default maximum of 2 would cap the count and hide the number of periods.
    Run().SmokeMax = std::numeric_limits<int>::max();
    // 36525 days of 24 hours make 876600 whole periods. The extra half hour earns nothing and is
    // not carried over, since the start becomes now.
    SetSmoke(0, hours{24 * 36525} + minutes{30});
    OpenMenu();
    EXPECT_EQ(Run().SmokeCount, 24 * 36525);
    EXPECT_EQ(Run().RegenStartString, NowIso());
}

TEST_F(IndicatorsTest, AClockThatGoesBackWhileTheMenuIsShownRestartsTheCountdown) {
    SetSmoke(0, minutes{10});
    OpenMenu();
    EXPECT_EQ(SmokeShown(), "50m");
    // The period began at 15:50 and the clock now reads 11:00. Counting from the old start would
    // leave 350 minutes; a start after now restarts the hour instead.
    wall_->Advance(-hours{5});
    engine.Frame();
    EXPECT_EQ(SmokeShown(), "60m");
}

TEST_F(IndicatorsTest, CountersAtTheEndsOfTheRangeStayThere) {
    Run().SwarmMax = std::numeric_limits<int>::max();
    // Upgrade levels are added to the swarm maximum, so the sum would pass the int range unless it
    // is held at the top.
    Run().UpgradeData.WorkerBeeUpgrades.MaxSwarmLevel.Level = 5;
    Run().CurrentHoney = std::numeric_limits<int>::max() - 1;
    game::GameLoader::GameSaveData()->PremiumCurrency = std::numeric_limits<int>::max();
    OpenMenu();
    // Adding 10 to a value one below the top would overflow a signed int; the counter has to stop
    // at the maximum.
    overlay->HoneyIndicator->Increment(10);
    overlay->CrystalIndicator->Increment(10);
    engine.Frame();
    EXPECT_EQ(Run().CurrentHoney, std::numeric_limits<int>::max());
    EXPECT_EQ(game::GameLoader::GameSaveData()->PremiumCurrency, std::numeric_limits<int>::max());
    // The largest maximum, too wide for its box in full, is shortened, not wrapped.
    EXPECT_EQ(overlay->SwarmIndicator->CountText->text, "0/2.1B");
}

TEST_F(IndicatorsTest, TimeLeftIsWholeSecondsUnderAMinuteElseWholeMinutes) {
    // Fractions are cut, never rounded up: 59.9 seconds read "59s". Exactly one minute already
    // switches to minutes.
    const struct {
        engine::Ticks left;
        const char* shown;
    } cases[] = {
        {minutes{45}, "45m"},
        {minutes{59} + seconds{59} + milliseconds{900}, "59m"},
        {seconds{59} + milliseconds{900}, "59s"},
        {minutes{1}, "1m"},
        {seconds{0}, "0s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IndicatorBase::ToTimeLeftString(c.left), c.shown) << c.shown;
}

TEST_F(IndicatorsTest, CountersShowTheRunAndTheSwarmBoundIncludesItsUpgrade) {
    Run().CurrentHoney = 1234;
    Run().SwarmMax = 1;
    Run().SwarmCount = 1;
    Run().UpgradeData.WorkerBeeUpgrades.MaxSwarmLevel.Level = 2;
    game::GameLoader::GameSaveData()->PremiumCurrency = 25;
    OpenMenu();
    EXPECT_EQ(overlay->HoneyIndicator->CountText->text, "1234");
    // The bound is the base maximum of 1 plus the upgrade level of 2.
    EXPECT_EQ(overlay->SwarmIndicator->CountText->text, "1/3");
    EXPECT_FALSE(overlay->SwarmIndicator->CountDownText->ActiveSelf());
    EXPECT_EQ(overlay->CrystalIndicator->CrystalCountText->text, "25");
}

TEST_F(IndicatorsTest, WithoutASaveGameTheCountersShowNothing) {
    // Run() cannot be used after this. The menu still has to open and run frames without a save.
    game::GameLoader::GameSaveData().reset();
    OpenMenu();
    engine.RunFrames(2);
    EXPECT_EQ(overlay->SmokeIndicator->CountText->text, "");
    EXPECT_EQ(overlay->CrystalIndicator->CrystalCountText->text, "");
}

TEST_F(IndicatorsTest, BuyingSmokeCostsItsCrystalsAtOnceAndFlashesTheSmoke) {
    game::GameLoader::GameSaveData()->PremiumCurrency = 25;
    SetSmoke(0, minutes{10});
    const std::string start = Run().RegenStartString;
    OpenMenu();
    Tap(overlay->BuySmokeButton);
    ASSERT_TRUE(prompt->IsShown());
    EXPECT_EQ(prompt->AmountSlider->minValue, 0.0f);
    // Two is the limit both by room, 2 minus 0, and by crystals, since 25 pay for two at 10 each.
    EXPECT_EQ(prompt->AmountSlider->maxValue, 2.0f);

    prompt->AmountSlider->SetValue(2.0f);
    // The cost of the chosen amount over the crystals owned.
    EXPECT_EQ(prompt->BeforeText->text, "20/25");
    EXPECT_EQ(prompt->AfterText->text, "2/2");
    EXPECT_EQ(prompt->CountText->text, "2");
    EXPECT_TRUE(prompt->OKButton->interactable);

    Tap(prompt->OKButton);
    EXPECT_FALSE(prompt->IsShown());
    EXPECT_EQ(reward->RewardText->text, "+2 Smoke");
    // Checked right after the tap, before the flash has ended: 25 less 20.
    EXPECT_EQ(game::GameLoader::GameSaveData()->PremiumCurrency, 5);
    EXPECT_EQ(Run().SmokeCount, 2);
    // Nothing to sell while the flash still shows: the smoke is already there.
    prompt->ShowPrompt();
    EXPECT_TRUE(prompt->ShowsFull());
    Tap(prompt->FullOKButton);
    // Runs over two seconds of frames, so that a second payment or delivery at the flash's end
    // would show.
    engine.RunFrames(130);
    EXPECT_EQ(game::GameLoader::GameSaveData()->PremiumCurrency, 5);
    EXPECT_EQ(Run().SmokeCount, 2);
    // Buying leaves the regeneration period's start alone.
    EXPECT_EQ(Run().RegenStartString, start);
}

TEST_F(IndicatorsTest, ChoosingNoSmokeCannotBeBought) {
    game::GameLoader::GameSaveData()->PremiumCurrency = 25;
    SetSmoke(1, minutes{10});
    OpenMenu();
    prompt->ShowPrompt();
    prompt->AmountSlider->SetValue(0.0f);
    // An amount of zero disables only the purchase; Cancel must still work.
    EXPECT_FALSE(prompt->OKButton->interactable);
    EXPECT_TRUE(prompt->CancelButton->interactable);
    Tap(prompt->CancelButton);
    EXPECT_FALSE(prompt->IsShown());
    EXPECT_EQ(game::GameLoader::GameSaveData()->PremiumCurrency, 25);
}

TEST_F(IndicatorsTest, TooFewCrystalsSaySoInsteadOfOpening) {
    OpenMenu();
    // Five crystals do not cover one smoke at 10, and the empty count rules out the full-smoke
    // message.
    game::GameLoader::GameSaveData()->PremiumCurrency = 5;
    Run().SmokeCount = 0;
    prompt->ShowPrompt();
    EXPECT_FALSE(prompt->IsShown());
    EXPECT_EQ(reward->RewardText->text, "No Smoke Availible");
}

// Smoke at its maximum has no period running, so nothing is on its way: the prompt says so and
// how smoke comes back, sells nothing and closes with OK.
TEST_F(IndicatorsTest, FullSmokeSaysItIsFullAndHowItComesBackAndSellsNothing) {
    const auto every = [](const char* period) {
        return "There is none to buy. Each honey harvest uses one, and one comes back " +
               std::string(period) + " until smoke is full again.";
    };
    // The row without crystals shows that fullness is checked before the means to pay. The periods
    // cover the wording: whole hours are named in hours, 90 minutes stay minutes, and a single
    // hour drops its number.
    const struct {
        int smoke, max, crystals;
        engine::Ticks period;
        const char* title;
        std::string text;
    } cases[] = {
        {2, 2, 100, hours{1}, "Smoke is full (2/2)", every("every hour")},
        {2, 2, 0, hours{1}, "Smoke is full (2/2)", every("every hour")},
        {3, 3, 25, minutes{30}, "Smoke is full (3/3)", every("every 30 minutes")},
        {1, 1, 25, hours{2}, "Smoke is full (1/1)", every("every 2 hours")},
        {2, 2, 25, minutes{90}, "Smoke is full (2/2)", every("every 90 minutes")},
        {2, 2, 25, seconds{45}, "Smoke is full (2/2)", every("every 45 seconds")},
    };
    OpenMenu();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        game::GameLoader::GameSaveData()->PremiumCurrency = c.crystals;
        Run().SmokeMax = c.max;
        // Ten minutes exceed the 45-second period many times over, yet at the maximum neither the
        // count nor the start may change.
        SetSmoke(c.smoke, minutes{10});
        Run().RegenTimeString = game::FormatDuration(c.period);
        const std::string start = Run().RegenStartString;
        // Clears what an earlier case may have left, so the check for no flash concerns this case
        // alone.
        reward->RewardText->text.clear();
        Tap(overlay->BuySmokeButton);
        ASSERT_TRUE(prompt->ShowsFull());
        EXPECT_EQ(prompt->TitleText->text, c.title);
        EXPECT_EQ(prompt->FullText->text, c.text);
        EXPECT_EQ(reward->RewardText->text, "") << "no flash";
        EXPECT_EQ(engine.UI().FindVisibleButton("Buy"), nullptr);
        EXPECT_EQ(engine.UI().FindVisibleButton("Cancel"), nullptr);
        EXPECT_FALSE(prompt->AmountSlider->ActiveInHierarchy());
        Tap(prompt->FullOKButton);
        EXPECT_FALSE(prompt->IsShown());
        EXPECT_EQ(game::GameLoader::GameSaveData()->PremiumCurrency, c.crystals);
        EXPECT_EQ(Run().SmokeCount, c.smoke);
        EXPECT_EQ(Run().RegenStartString, start);
    }
    // Below the maximum again the prompt sells smoke as before.
    game::GameLoader::GameSaveData()->PremiumCurrency = 25;
    Run().SmokeMax = 2;
    Run().SmokeCount = 1;
    Tap(overlay->BuySmokeButton);
    ASSERT_TRUE(prompt->IsShown());
    EXPECT_FALSE(prompt->ShowsFull());
    EXPECT_EQ(prompt->TitleText->text, "Buy Smoke");
    EXPECT_NE(engine.UI().FindVisibleButton("Buy"), nullptr);
    EXPECT_NE(engine.UI().FindVisibleButton("Cancel"), nullptr);
    EXPECT_EQ(engine.UI().FindVisibleButton("OK"), nullptr);
    // The second figure is the most that can be bought, not the smoke maximum: there is room for
    // one, though 25 crystals would pay for two.
    EXPECT_EQ(prompt->AfterText->text, "1/1");
}

}  // namespace
