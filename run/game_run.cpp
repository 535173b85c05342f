/*
 * Keeps one pointer to the installed run and hands each layer the address of its part in it, so
 * nested runs work as a stack.
 */
#include "run/game_run.h"

namespace game {

namespace {
GameRun* current = nullptr;
}  // namespace

GameRun::GameRun() : previous_(current) {
    Install(this);
}

// The replaced run is held by plain pointer and must outlive this one.
GameRun::~GameRun() {
    if (current == this)
        Install(previous_);
}

GameRun* GameRun::Current() {
    return current;
}

// Assigns in place, so the addresses Install handed out stay valid.
void GameRun::Reset() {
    records_ = RunRecords{};
    online_ = OnlineServices{};
    upgrades_ = RunUpgrades{};
    ui_ = RunUi{};
    hive_ = RunHive{};
    menu_ = RunMenu{};
    StartScene = nullptr;
    FirstScene = kMainMenuScene;
}

void GameRun::Install(GameRun* run) {
    InstallRecords(run ? &run->records_ : nullptr);
    InstallOnline(run ? &run->online_ : nullptr);
    InstallUpgradeRun(run ? &run->upgrades_ : nullptr);
    InstallUiRun(run ? &run->ui_ : nullptr);
    InstallHiveRun(run ? &run->hive_ : nullptr);
    InstallMenuRun(run ? &run->menu_ : nullptr);
    current = run;
}

}  // namespace game
