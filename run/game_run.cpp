#include "run/game_run.h"

namespace game {

namespace {
GameRun* current = nullptr;
}  // namespace

GameRun::GameRun() : previous_(current) {
    Install();
}

GameRun::~GameRun() {
    if (current != this)
        return;
    if (previous_) {
        previous_->Install();
        return;
    }
    InstallRecords(nullptr);
    InstallOnline(nullptr);
    InstallUpgradeRun(nullptr);
    InstallUiRun(nullptr);
    InstallHiveRun(nullptr);
    InstallMenuRun(nullptr);
    current = nullptr;
}

GameRun* GameRun::Current() {
    return current;
}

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

void GameRun::Install() {
    InstallRecords(&records_);
    InstallOnline(&online_);
    InstallUpgradeRun(&upgrades_);
    InstallUiRun(&ui_);
    InstallHiveRun(&hive_);
    InstallMenuRun(&menu_);
    current = this;
}

}  // namespace game
