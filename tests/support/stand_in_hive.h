// A hive scene started on its own (no hive picked, no save game loaded): the stand-in hive and
// save game of the hive scene, with tips off. The fixture of tests that need a live hive.
#pragma once

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "hivescene/game_manager.h"
#include "record/game_loader.h"
#include "tests/support/fresh_run.h"
#include "ui/tips.h"
#include "upgrades/upgrade_helper.h"

namespace testing_support {

class StandInHiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::ResetRun();
        engine.Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
        game::TipHelper::DEBUG_SHOWTIPS() = false;
        engine.RegisterScene("GameScene", game::BuildGameScene);
        engine.LoadScene("GameScene");
        engine.RunFrames(2);
        manager = game::Game::Manager;
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override { testing_support::ResetRun(); }
    // Runs real seconds at 60 frames a second.
    void RunSeconds(double s) { engine.RunFrames(static_cast<int>(s * 60 + 0.5)); }

    engine::NullPlatform platform;
    engine::Engine engine{platform};
    game::GameManager* manager = nullptr;
};

}  // namespace testing_support
