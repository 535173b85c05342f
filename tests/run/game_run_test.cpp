/*
 * Checks that state reached through static accessors belongs to the current game::GameRun. Parts()
 * is a table that pairs a way to change one piece of that state with a way to tell whether it
 * reads as new. One test changes a piece, opens a nested run that must read as new, and expects
 * the change back once the nested run ends. The other changes every piece and expects a single
 * Reset to clear them all. State added to a run is covered once it has a row in the table.
 */
#include "run/game_run.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hivescene/debug_panels.h"
#include "hivescene/game_manager.h"
#include "menu/main_menu.h"
#include "record/game_loader.h"
#include "record/online_services.h"
#include "run/startup_scenes.h"
#include "ui/tips.h"
#include "upgrades/upgrade_helper.h"

namespace {

// One part of the run: how a run changes it, and whether it reads as a new run's.
struct Part {
    const char* name;
    std::function<void()> change;
    std::function<bool()> fresh;
};

// Lives at namespace scope because Create is handed its address, and the helper is still looked at
// after the lambda has returned.
game::UpgradeData upgrades;

std::vector<Part> Parts() {
    return {
        {"save game", [] { game::GameLoader::GameSaveData() = std::make_unique<game::SaveData>(); },
         [] { return game::GameLoader::GameSaveData() == nullptr; }},
        {"save notice", [] { game::GameLoader::SaveProblem() = "disk full"; },
         [] { return game::GameLoader::SaveProblem().empty(); }},
        {"sign-in", [] { game::Online().Initialized = true; },
         [] { return !game::Online().Initialized; }},
        {"upgrade numbers", [] { game::UpgradeHelper::Create(&upgrades); },
         [] { return game::UpgradeHelper::Instance() == nullptr; }},
        {"tips", [] { game::TipHelper::DEBUG_SHOWTIPS() = false; },
         [] { return game::TipHelper::DEBUG_SHOWTIPS(); }},
        {"picked hive",
         [] {
             game::HiveData hive;
             hive.Name = "Hive 1";
             game::CurrentHive::ActiveHive() = &hive;
         },
         [] { return !game::CurrentHive::ActiveHive().IsSet(); }},
        {"debug tools", [] { game::DebugTools::Enabled() = true; },
         [] { return !game::DebugTools::Enabled(); }},
        {"menu tab", [] { game::MainTabs::CurrentTabIndex() = 3; },
         [] { return game::MainTabs::CurrentTabIndex() == 0; }},
        {"first scene",
         [] {
             // This engine ends with the lambda; the part under test is the first scene's name,
             // which must stay behind in the run.
             engine::NullPlatform platform;
             engine::Engine engine(platform);
             game::RegisterScenes(engine, {"GameScene"});
         },
         [] { return game::FirstSceneName() == game::MainMenuScript::MainMenuSceneName; }},
    };
}

TEST(GameRunTest, ANewRunStartsFreshAndTheRunItReplacedComesBackWithItsState) {
    for (const Part& part : Parts()) {
        SCOPED_TRACE(part.name);
        part.change();
        // Guards the test itself: if the change did not show, a fresh reading in the inner run
        // would prove nothing.
        ASSERT_FALSE(part.fresh());
        game::GameRun* outer = game::GameRun::Current();
        {
            // Becomes the current run by being constructed. The closing brace ends it, which must
            // make the outer run current again.
            game::GameRun inner;
            EXPECT_EQ(game::GameRun::Current(), &inner);
            EXPECT_TRUE(part.fresh());
        }
        EXPECT_EQ(game::GameRun::Current(), outer);
        EXPECT_FALSE(part.fresh());
    }
}

TEST(GameRunTest, ResetPutsEveryPartBackToANewRuns) {
    for (const Part& part : Parts())
        part.change();
    game::GameRun::Current()->Reset();
    for (const Part& part : Parts())
        EXPECT_TRUE(part.fresh()) << part.name;
}

}  // namespace
