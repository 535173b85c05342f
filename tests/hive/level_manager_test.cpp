// The hive clock: fast-forward timers and the time scale, and effects that go away on real time.
#include <gtest/gtest.h>

#include "hive/level_manager.h"
#include "hivescene/game_manager.h"
#include "record/game_loader.h"
#include "tests/support/stand_in_hive.h"
#include "ui/dialogs.h"
#include "ui/tips.h"
#include "upgrades/upgrade_helper.h"

namespace {

class HiveClockTest : public testing_support::StandInHiveTest {
protected:
    void SetUp() override {
        StandInHiveTest::SetUp();
        // Taken after the base SetUp, which makes the manager.
        levels = manager->LevelManager;
    }
    game::LevelManager* levels = nullptr;
};

// The scale is 2 to the power of the running timers. The first timer starts at 0 s and the second
// at 20 s, so they end at 60 s and 80 s of real time. The checks at 61 s and 81 s fall just after
// each end, and would fail if the timers ran on the faster hive time.
TEST_F(HiveClockTest, EachTimerDoublesTheSpeedAndEndingOneHalvesIt) {
    levels->FastForwardSeconds = 60;
    EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
    levels->FastForward();
    EXPECT_EQ(engine.Time().TimeScale(), 2.0f);
    RunSeconds(20);
    levels->FastForward();
    EXPECT_EQ(engine.Time().TimeScale(), 4.0f);
    EXPECT_EQ(levels->ActiveFastForward, 2.0f);
    RunSeconds(41);  // the first timer runs out after 60 real seconds
    EXPECT_EQ(engine.Time().TimeScale(), 2.0f);
    EXPECT_EQ(levels->ActiveFastForward, 1.0f);
    RunSeconds(20);
    EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
    // Timers that have run out are removed from the scene, not just stopped.
    EXPECT_EQ(engine.ActiveScene()->Count<game::FastForward>(), 0u);
}

TEST_F(HiveClockTest, BonusMinutesLengthenATimerAndItsFillStartsAboveOne) {
    // The bonus has to be in place before the timer is started, because the length is read
    // straight after the start.
    game::UpgradeHelper::Create(&game::Game::Manager->SaveData()->CurrentRunData.UpgradeData)
        ->Bonus.FastForwardTimeBonusMinutes = 1;
    levels->FastForwardSeconds = 60;
    game::FastForward* timer = levels->FastForward();
    // 60 s plus one bonus minute gives 120 s. The fill is measured against the length without the
    // bonus, 120 / 60 = 2, so it starts above a full ring.
    EXPECT_FLOAT_EQ(timer->TimeLeft, 120.0f);
    EXPECT_FLOAT_EQ(timer->TimerImage->fillAmount, 2.0f);
}

TEST_F(HiveClockTest, ARestoredTimerAlreadyOverEndsOnTheFirstFrame) {
    game::FastForward* timer = levels->FastForward();
    timer->TimeLeft = -5.0f;  // restored from a snapshot taken long ago
    engine.Frame();
    EXPECT_EQ(levels->ActiveFastForward, 0.0f);
    // Ending late still takes back exactly one doubling, so the scale returns to 1.
    EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
}

TEST_F(HiveClockTest, ATimerShowsItsWholeSecondsLeftUpToABillion) {
    game::FastForward* timer = levels->FastForward();
    ASSERT_NE(timer->TimerText, nullptr);
    struct Case {
        float left;
        const char* shown;
    };
    // A restored timer can hold any float; past a billion seconds it shows a billion.
    for (const Case& c : {Case{12.25f, "13"}, Case{3.0e38f, "1000000000"},
                          Case{2.5e9f, "1000000000"}, Case{1e9f, "1000000000"}}) {
        SCOPED_TRACE(c.shown);
        // The extra sixtieth of a second is what the next frame takes off, so about 12.25 s are
        // left and show as 13, rounded up. At a billion and beyond it is lost in the float's
        // precision. 3.0e38 is far outside an int's range, so the cap has to come before any
        // conversion to a whole number.
        timer->TimeLeft = c.left + 1.0f / 60.0f;
        engine.Frame();
        EXPECT_EQ(timer->TimerText->text, c.shown);
    }
}

TEST_F(HiveClockTest, TimersStandStillWhileTimeIsStopped) {
    game::FastForward* timer = levels->FastForward();
    const float left = timer->TimeLeft;
    // Set after the start, since starting a timer changes the scale itself.
    engine.Time().SetTimeScale(0.0f);  // a tip is open
    RunSeconds(5);
    // Compared exactly: not even one frame may be taken off. A timer counts real seconds, but not
    // while the scale is 0.
    EXPECT_EQ(timer->TimeLeft, left);
}

TEST_F(HiveClockTest, FloatingTextsGoAfterTheirRealDurationAtAnySpeed) {
    // A scale of 0 is included because, unlike the timers, these texts have to go even while time
    // is stopped.
    for (float scale : {0.0f, 1.0f, 8.0f}) {
        engine.Time().SetTimeScale(scale);
        levels->DoTextFloat("Complete", {0, 0, 0}, engine::Color::Rgb(0xF6C343), 3.0f);
        engine.Frame();
        EXPECT_EQ(engine.ActiveScene()->Count<game::TextFloat>(), 1u) << scale;
        RunSeconds(2.9);
        EXPECT_EQ(engine.ActiveScene()->Count<game::TextFloat>(), 1u) << scale;
        // 2.9 + 0.2 s passes the 3 s duration. The text is gone at the end of each round, so the
        // next one starts with none.
        RunSeconds(0.2);
        EXPECT_EQ(engine.ActiveScene()->Count<game::TextFloat>(), 0u) << scale;
    }
}

TEST_F(HiveClockTest, EventsReachEachSubscriptionInOrder) {
    std::vector<int> calls;
    // The first listener logs the amount and the second a fixed 2, so {1, 2} shows both that a
    // tick carries 1 and that listeners are called in the order they subscribed.
    auto a = levels->OnObjectiveTick.Subscribe([&](float amount) { calls.push_back(int(amount)); });
    auto b = levels->OnObjectiveTick.Subscribe([&](float) { calls.push_back(2); });
    levels->InvokeObjectiveTick();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    levels->InvokeResourceCollected(game::CostType::NoType, 0);  // no subscriber: nothing happens
}

}  // namespace
