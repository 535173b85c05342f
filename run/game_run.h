// GameRun: the state of one run of the game, from start-up to quit, in one object the program
// owns (the application; the tests, the tools). Each layer keeps its part in a small struct of
// its own (records, online services, upgrade numbers, interface, hive scene, main menu) that the
// layer reaches through its accessor; a GameRun owns one of each and installs them while it
// lives. A new GameRun is a fresh start; when it ends, the run it replaced is installed again.
#pragma once

#include <string>

#include "hivescene/run_hive.h"
#include "menu/run_menu.h"
#include "record/online_services.h"
#include "record/run_records.h"
#include "ui/run_ui.h"
#include "ui/scenes.h"
#include "upgrades/run_upgrades.h"

namespace game {

class Common;

class GameRun {
public:
    GameRun();
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // The installed run, or nullptr.
    [[nodiscard]] static GameRun* Current();

    // Every part back to what a new run starts with, the registered objects forgotten.
    void Reset();

    // The start scene's service object, registered by itself; nullptr before start-up made it
    // and after it is gone.
    Common* StartScene = nullptr;
    // The scene start-up opens once the save game is loaded (RegisterScenes sets it).
    std::string FirstScene = kMainMenuScene;

private:
    // Makes `run`'s parts the installed ones; none for null.
    static void Install(GameRun* run);

    RunRecords records_;
    OnlineServices online_;
    RunUpgrades upgrades_;
    RunUi ui_;
    RunHive hive_;
    RunMenu menu_;
    GameRun* previous_ = nullptr;
};

}  // namespace game
