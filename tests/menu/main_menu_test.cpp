// The main menu's tab bar: its tabs in order, each clickable once the save game's flag for it is
// set, and a click shows that tab's content alone, with the run's counters above some of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/preference_store.h"
#include "menu/main_menu.h"
#include "record/game_loader.h"
#include "record/game_time.h"
#include "services/play_games_manager.h"
#include "ui/tips.h"
#include "upgrades/upgrade_helper.h"

#include "tests/support/fresh_run.h"
#include "tests/support/test_dir.h"

using namespace game;

namespace {

// Runs the real menu scene in a live engine and drives it from both ends: the test writes feature
// flags into the save game, has MainTabs refresh its buttons, then taps one by simulated pointer
// input and reads which tab content is active. Save game, wall clock and tip switch sit behind
// static accessors, so they outlive a test. They are filled before the scene is loaded and reset
// at both ends of the test.
class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
        dir_ = testing_support::FreshTestDir("main-menu");
        store_ = std::make_unique<engine::PreferenceStore>(dir_.string());
        testing_support::ResetRun();
        GameLoader::SetStore(store_.get());
        SetWallClock(&engine.Wall());
        TipHelper::DEBUG_SHOWTIPS() = false;
        PlayGamesManager::Initialized() = true;
        GameLoader::GameSaveData() = std::make_unique<SaveData>(SaveData::Default());
        engine.RegisterScene(MainMenuScript::MainMenuSceneName, BuildMainMenu);
        engine.LoadScene(MainMenuScript::MainMenuSceneName);
        engine.RunFrames(60);
        tabs = engine.ActiveScene()->FindFirst<MainTabs>();
        ASSERT_NE(tabs, nullptr);
    }
    // The statics were given raw pointers to store_ and to the engine's clock. The reset runs
    // while both still exist, because members are destroyed after TearDown.
    void TearDown() override {
        testing_support::ResetRun();
        std::filesystem::remove_all(dir_);
    }
    // Press and release get a frame each, so the UI sees the pointer go down and then up at the
    // button's centre. A button at x 100 with width 40 is hit at x 120.
    void Tap(engine::Button* b) {
        const engine::Rect r = b->ScreenRect();
        engine.Input().PressPointer({r.x + r.w / 2, r.y + r.h / 2});
        engine.Frame();
        engine.Input().ReleasePointer();
        engine.Frame();
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::PreferenceStore> store_;
    engine::NullPlatform platform;
    // Must stay below platform, which its initializer uses: members are built in this order and
    // destroyed in reverse.
    engine::Engine engine{platform};
    MainTabs* tabs = nullptr;
};

TEST_F(MainMenuTest, EachTabOpensWithItsFlagAndShowsItsContentAlone) {
    struct Tab {
        std::string label;
        // The flag that opens it; none for a tab open from the start.
        bool GameFeatureProgress::*feature;
        bool counters;
    };
    const Tab expected[] = {
        {"Home", nullptr, false},
        {"Hives", &GameFeatureProgress::ShowHives, true},
        {"Lab", &GameFeatureProgress::ShowLab, true},
        {"Shop", &GameFeatureProgress::ShowShop, true},
        {"Items", &GameFeatureProgress::ShowItem, false},
    };
    const size_t n = std::size(expected);
    // The loops below index Buttons and Tabs by the table's length, so a mismatch has to end the
    // test here.
    ASSERT_EQ(tabs->Buttons.size(), n);
    ASSERT_EQ(tabs->Tabs.size(), n);
    for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(tabs->Buttons[i]->Label(), expected[i].label) << i;

    for (size_t open = 0; open < n; ++open) {
        // Only this tab's flag is set.
        GameLoader::GameSaveData()->FeatureProgress = {};
        // Home has a null member pointer, and applying that to the save game would be undefined
        // behaviour.
        if (expected[open].feature)
            GameLoader::GameSaveData()->FeatureProgress.*expected[open].feature = true;
        // Called by hand because the flags were written straight into the save game; the checks
        // follow without a frame in between.
        tabs->UpdateTabButtons();
        // With Lab opened (open = 2), buttons 0 and 2 react and 1, 3 and 4 do not.
        for (size_t i = 0; i < n; ++i)
            EXPECT_EQ(tabs->Buttons[i]->interactable, !expected[i].feature || i == open)
                << expected[open].label << " opened, " << expected[i].label;

        // The content of the previous round's tab is still showing although its flag is now
        // cleared, so the tap also has to hide that one.
        Tap(tabs->Buttons[open]);
        EXPECT_EQ(MainTabs::CurrentTabIndex(), static_cast<int>(open)) << expected[open].label;
        for (size_t i = 0; i < n; ++i)
            EXPECT_EQ(tabs->Tabs[i]->ActiveSelf(), i == open)
                << expected[open].label << " open, " << expected[i].label;
        ASSERT_NE(tabs->Indicator, nullptr);
        EXPECT_EQ(tabs->Indicator->ActiveSelf(), expected[open].counters) << expected[open].label;
    }
}

}  // namespace
