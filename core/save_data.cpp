/*
 * Gives the save records their starting values and holds the rules for changing smoke and swarm
 * counts during a run. SaveData::Default builds on RunData::StartData, which in turn builds on
 * UpgradeData::Default, and each step overrides a few fields after the broader default is in
 * place. Times are kept in the run as text: the timer methods format them, and RegenStart and
 * RegenTime parse them back.
 */
#include "core/save_data.h"

#include <algorithm>

#include "core/game_time.h"
#include "core/text_formats.h"
#include "upgrades/upgrade_helper.h"

namespace game {

UpgradeData UpgradeData::Default() {
    UpgradeData data;
    data.SetAllLevels(0);
    return data;
}

UpgradeData UpgradeData::DebugUpgrades() {
    UpgradeData data;
    data.SetAllLevels(5);
    return data;
}

void UpgradeData::SetAllLevels(int level) {
    SetLevel(WorkerBeeUpgrades, level);
    SetLevel(QueenBeeUpgrades, level);
    SetLevel(HiveUpgrades, level);
    SetLevel(ResourceUpgrades, level);
    SetLevel(BeeKeeperUpgrades, level);
    SetLevel(FlowerUpgrades, level);
}

HiveProgress::HiveProgress() : SaveTime(FormatSaveTime(UtcNowLocal())) {
}

// The constructor has already stamped the current time, so it is cleared here to leave a record
// that claims no save time.
HiveProgress HiveProgress::ReadDefault() {
    HiveProgress p;
    p.SaveTime.clear();
    return p;
}

HiveData HiveData::NewHiveData(const SaveData& save) {
    HiveData hive;
    hive.Name = "Hive " + std::to_string(save.PlayerData.HivesCount);
    hive.Initialized = false;
    hive.HiveProgress = game::HiveProgress();
    hive.PurchasesMade = Purchases();
    // One harvest is granted even without the upgrade: level 0 gives 1, level 3 gives 4.
    hive.HarvestsLeft = save.CurrentRunData.UpgradeData.BeeKeeperUpgrades.HarvestsPerHive.Level + 1;
    return hive;
}

RunData RunData::StartData() {
    RunData run;
    run.UpgradeData = UpgradeData::Default();
    // These two levels must be set after the defaults are assigned, which would otherwise put them
    // back to 0.
    run.UpgradeData.ResourceUpgrades.WaxMergeLevelMax.Level = 1;
    run.UpgradeData.WorkerBeeUpgrades.WorkerMaxMergeLevel.Level = 1;
    run.CurrentHoney = 0;
    run.SwarmCount = 0;
    run.SwarmMax = 1;
    run.SmokeCount = 2;
    run.SmokeMax = 2;
    run.RegenStartString = FormatIsoTime(UtcNow());
    run.RegenTimeString = FormatDuration(std::chrono::hours{1});
    return run;
}

void RunData::UseSmoke(int count) {
    // The timer starts when the first smoke leaves a full stock. With 2 of 2, the first use
    // restarts it; the next use, at 1 of 2, leaves the running timer alone. The test must
    // therefore come before the subtraction.
    if (SmokeCount == SmokeMax)
        ResetSmokeTimer();
    SmokeCount -= count;
}

void RunData::AddSmoke(int count, bool resetTimer) {
    // Anything above the maximum is dropped: 1 + 5 with a maximum of 2 gives 2.
    SmokeCount = std::min(SmokeCount + count, SmokeMax);
    if (resetTimer)
        ResetSmokeTimer();
}

void RunData::ResetSmokeTimer() {
    RegenStartString = FormatIsoTime(UtcNow());
}

void RunData::AddSwarm(int count, bool resetTimer) {
    const UpgradeHelper* helper = UpgradeHelper::Instance;
    // Without a helper or its upgrade data the bonus is 0 and the cap is SwarmMax alone; with a
    // SwarmMax of 1 and level 2 the cap is 3.
    const int bonus = helper && helper->UpgradeData
                          ? helper->UpgradeData->WorkerBeeUpgrades.MaxSwarmLevel.Level
                          : 0;
    SwarmCount = std::min(SwarmCount + count, SwarmMax + bonus);
    if (resetTimer)
        ResetSmokeTimer();
}

namespace {

template <class R>
R AllFlagsSet() {
    R record;
    // Visit hands over the flags by reference, so a flag is set here only if its record's Visit
    // reports it.
    R::Visit(record, [](const char*, bool& flag) { flag = true; });
    return record;
}

}  // namespace

TutorialProgress TutorialProgress::Skipped() {
    return AllFlagsSet<TutorialProgress>();
}

GameFeatureProgress GameFeatureProgress::Skipped() {
    return AllFlagsSet<GameFeatureProgress>();
}

SaveData SaveData::Default() {
    SaveData save;
    save.PlayerData = BeekeeperData{};
    save.PlayerData.HivesCount = 1;
    save.CurrentRunData = RunData::StartData();
    save.PremiumCurrency = 30;
    save.Items.clear();
    save.TutorialProgress = game::TutorialProgress{};
    save.FeatureProgress = GameFeatureProgress{};
    // Set after the whole record is replaced, or the replacement would clear it.
    save.FeatureProgress.ShowHives = true;
    save.CurrentSkinID = 0;
    // Holds the id in CurrentSkinID, so the skin in use counts as unlocked from the start.
    save.UnlockedSkinIds = {0};
    save.MusicVolume = 0.2799179f;
    save.SFXVolume = 0.7812091f;
    save.SeedCount = 0;
    return save;
}

AppSettings AppSettings::NewSettings() {
    AppSettings settings;
    settings.AutoLogin = true;
    settings.Volume = 0;
    return settings;
}

std::optional<engine::LocalDateTime> RegenStart(const RunData& run) {
    return ParseIsoTime(run.RegenStartString);
}

std::optional<engine::Ticks> RegenTime(const RunData& run) {
    return ParseDuration(run.RegenTimeString);
}

}  // namespace game
