/*
 * Builds the records of a new game, moves a run's smoke and swarm counters within their limits,
 * and judges records that were loaded. SaveData::Default() assembles the new game from
 * RunData::StartData(), and SanitizeRunCounters() builds one as well, taking its floors and
 * replacement values from it. A changed starting value therefore also changes how stored games are
 * read. Smoke and swarms share one timer, kept in RunData as two texts that RegenStart() and
 * RegenTime() parse on each call.
 */
#include "record/save_data.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/saturating.h"
#include "record/game_time.h"
#include "record/text_formats.h"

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

// Lists the categories by hand, so a category added to UpgradeData needs its line here. LabStarted
// is not a level and keeps its value.
void UpgradeData::SetAllLevels(int level) {
    SetLevel(WorkerBeeUpgrades, level);
    SetLevel(QueenBeeUpgrades, level);
    SetLevel(HiveUpgrades, level);
    SetLevel(ResourceUpgrades, level);
    SetLevel(BeeKeeperUpgrades, level);
    SetLevel(FlowerUpgrades, level);
}

// Reads the clock, and SaveTime takes part in ==, so two otherwise equal snapshots made at
// different times can differ.
HiveProgress::HiveProgress() : SaveTime(FormatSaveTime(UtcNowLocal())) {
}

HiveProgress HiveProgress::ReadDefault() {
    HiveProgress p;
    p.SaveTime.clear();
    return p;
}

// Reads HivesCount without raising it: until the caller counts the hive, a second call gives the
// same name. With HivesCount 1 and level 0 the result is "Hive 1" with 1 harvest left.
HiveData HiveData::NewHiveData(const SaveData& save) {
    HiveData hive;
    hive.Name = "Hive " + std::to_string(save.PlayerData.HivesCount);
    // The snapshot below is stamped with the current time although nobody has been in the hive;
    // this flag makes LatestHiveSaveTime() pass over it.
    hive.Initialized = false;
    hive.HiveProgress = game::HiveProgress();
    hive.PurchasesMade = Purchases();
    hive.HarvestsLeft = engine::SaturatingAdd(
        save.CurrentRunData.UpgradeData.BeeKeeperUpgrades.HarvestsPerHive.Level, 1);
    return hive;
}

RunData RunData::StartData() {
    RunData run;
    run.UpgradeData = UpgradeData::Default();
    // These two must follow Default(), which sets every level to 0.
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

// The test comes before the subtraction, while a full count can still be seen. From 2 of 2, using
// one restarts the timer and leaves 1; using the next, at 1 of 2, lets the running period go on.
void RunData::UseSmoke(int count) {
    if (SmokeCount == SmokeMax)
        ResetSmokeTimer();
    SmokeCount = engine::SaturatingSub(SmokeCount, count);
}

// With 1 of 2 smoke, adding 5 gives 2. The timer restarts only on request, even when the count
// becomes full.
void RunData::AddSmoke(int count, bool resetTimer) {
    SmokeCount = std::min(engine::SaturatingAdd(SmokeCount, count), SmokeMax);
    if (resetTimer)
        ResetSmokeTimer();
}

void RunData::ResetSmokeTimer() {
    RegenStartString = FormatIsoTime(UtcNow());
}

// With SwarmMax 1 and a bonus of 2 the count stops at 3. A count already above that limit is
// brought down to it.
void RunData::AddSwarm(int count, bool resetTimer, int bonus) {
    SwarmCount =
        std::min(engine::SaturatingAdd(SwarmCount, count), engine::SaturatingAdd(SwarmMax, bonus));
    if (resetTimer)
        ResetSmokeTimer();
}

namespace {

// Fits only records whose Visit passes nothing but bools; a field of another type stops the build
// at the visitor.
template <class R>
R AllFlagsSet() {
    R record;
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
    save.FeatureProgress.ShowHives = true;
    save.CurrentSkinID = 0;
    save.UnlockedSkinIds = {0};
    save.MusicVolume = 0.2799179f;
    save.SFXVolume = 0.7812091f;
    save.SeedCount = 0;
    return save;
}

GameFeatureProgress GameFeatureProgress::ReadDefault() {
    GameFeatureProgress features;
    features.ShowHives = true;
    return features;
}

namespace {

// Collects one start-up-log line per value read as something else.
class CounterCheck {
public:
    // Holds a reference, so the vector must outlive the checker.
    explicit CounterCheck(std::vector<std::string>& lines) : lines_(lines) {}

    void AtLeast(std::string_view name, int& value, int floor) {
        if (value < floor)
            Replace(name, value, floor, fmt::format("below {}", floor).c_str());
    }
    void AtLeastZero(std::string_view name, int& value) { AtLeast(name, value, 0); }
    // A value out of range becomes `otherwise`, not the nearer bound: a SmokeMax of 5000 is read
    // as the new game's 2, not as 1000.
    void Within(std::string_view name, int& value, int low, int high, int otherwise) {
        if (value < low || value > high)
            Replace(name, value, otherwise, fmt::format("is outside {} to {}", low, high).c_str());
    }
    void Replace(std::string_view name, int& value, int with, const char* why) {
        // Written before the assignment, because the line shows the old value.
        lines_.push_back(fmt::format("{} {} {}: read as {}", name, value, why, with));
        value = with;
    }

private:
    std::vector<std::string>& lines_;
};

// The most smoke or swarms a run can hold; a larger maximum only comes from a damaged file.
constexpr int kLargestCounterMax = 1000;

// f(key, field, the field in `start`) for each field of `record`, all of type T.
template <class T, class R, class F>
void EachWithStart(R& record, const R& start, F&& f) {
    // Visit walks one record at a time, so the start values are collected first and then paired by
    // position. This relies on Visit giving the same order for both records.
    std::vector<T> starts;
    R::Visit(start, [&starts](const char*, const T& v) { starts.push_back(v); });
    size_t k = 0;
    R::Visit(record, [&](const char* key, T& v) { f(key, v, starts[k++]); });
}

}  // namespace

// At level 3 a new hive gets 4 and its unlock adds 3, so the result is 7. A negative level counts
// as 0, so the result is at least 1.
int MostHarvestsLeft(const RunData& run) {
    const int level = std::max(run.UpgradeData.BeeKeeperUpgrades.HarvestsPerHive.Level, 0);
    return engine::SaturatingAdd(1, engine::SaturatingAdd(level, level));
}

std::optional<std::string> CheckHiveRecord(const HiveData& hive, const RunData& run) {
    // The hive list and the scripts find a hive by its name.
    if (hive.Name.empty())
        return "it has no name";
    if (hive.Name.size() > kLongestHiveName)
        return fmt::format("its name is {} characters long, more than {}", hive.Name.size(),
                           kLongestHiveName);
    if (hive.HarvestsLeft < 0)
        return fmt::format("its harvests left {} are below 0", hive.HarvestsLeft);
    if (hive.HarvestsLeft > MostHarvestsLeft(run))
        return fmt::format("its harvests left {} are more than the {} this run gives a hive",
                           hive.HarvestsLeft, MostHarvestsLeft(run));
    std::optional<std::string> bad;
    // Visit cannot be stopped early; testing `bad` first keeps the first negative count as the
    // reason.
    Purchases::Visit(hive.PurchasesMade, [&bad](const char* key, int count) {
        if (!bad && count < 0)
            bad = fmt::format("its count {} {} is below 0", key, count);
    });
    return bad;
}

// Compares the UTC times, and passes over hives whose text does not parse.
std::optional<engine::WallTime> LatestHiveSaveTime(const SaveData& save) {
    std::optional<engine::WallTime> latest;
    for (const HiveData& hive : save.CurrentRunData.PruchasedHives) {
        if (!hive.Initialized)
            continue;
        if (const auto t = ParseSaveTime(hive.HiveProgress.SaveTime);
            t && (!latest || t->utc > *latest))
            latest = t->utc;
    }
    return latest;
}

std::vector<std::string> SanitizeRunCounters(SaveData& save) {
    std::vector<std::string> lines;
    CounterCheck check(lines);
    const SaveData newGame = SaveData::Default();
    const RunData& fresh = newGame.CurrentRunData;
    RunData& run = save.CurrentRunData;

    check.AtLeastZero("PremiumCurrency", save.PremiumCurrency);
    check.AtLeastZero("SeedCount", save.SeedCount);
    // Counters only grow from their new-game values (the hive number starts at 1).
    EachWithStart<int>(save.PlayerData, newGame.PlayerData,
                       [&](const char* key, int& counter, int start) {
                           // HivesCount has the floor 1 and the other player counters 0, so a
                           // stored HivesCount of 0 becomes 1.
                           check.AtLeast(fmt::format("PlayerData.{}", key), counter, start);
                       });
    check.AtLeastZero("CurrentHoney", run.CurrentHoney);
    // Only the floor is checked: the upper limit also depends on the bonus given to AddSwarm(),
    // which is not known here.
    check.AtLeastZero("SwarmCount", run.SwarmCount);
    check.Within("SwarmMax", run.SwarmMax, 1, kLargestCounterMax, fresh.SwarmMax);
    check.Within("SmokeMax", run.SmokeMax, 1, kLargestCounterMax, fresh.SmokeMax);
    check.AtLeastZero("SmokeCount", run.SmokeCount);
    // Must follow the check of SmokeMax. With a stored maximum of 0 and a count of 7, the maximum
    // first becomes 2 and then the count does too.
    if (run.SmokeCount > run.SmokeMax)
        check.Replace("SmokeCount", run.SmokeCount, run.SmokeMax,
                      fmt::format("above its maximum {}", run.SmokeMax).c_str());
    // Without a period smoke would never come back.
    const std::optional<engine::Ticks> period = ParseDuration(run.RegenTimeString);
    if (!period || *period <= engine::Ticks{0}) {
        lines.push_back(fmt::format("RegenTimeString \"{}\" is no period: read as {}",
                                    run.RegenTimeString, fresh.RegenTimeString));
        run.RegenTimeString = fresh.RegenTimeString;
    }
    // Levels only grow from a new run's (two traits start at 1).
    const auto traits = [&check](const char* category) {
        // Binds the category name and returns the visitor for its traits, giving names such as
        // "ResourceUpgrades.WaxMergeLevelMax". Levels get no upper limit, which is why sums over
        // them elsewhere saturate.
        return [&check, category](const char* key, UpgradeTraitData& trait,
                                  const UpgradeTraitData& start) {
            check.AtLeast(fmt::format("{}.{}", category, key), trait.Level, start.Level);
        };
    };
    game::UpgradeData& upgrades = run.UpgradeData;
    const game::UpgradeData& starts = fresh.UpgradeData;
    // Each category is its own type and needs its own call; one left out would keep its levels
    // unchecked.
    EachWithStart<UpgradeTraitData>(upgrades.WorkerBeeUpgrades, starts.WorkerBeeUpgrades,
                                    traits("WorkerBeeUpgrades"));
    EachWithStart<UpgradeTraitData>(upgrades.QueenBeeUpgrades, starts.QueenBeeUpgrades,
                                    traits("QueenBeeUpgrades"));
    EachWithStart<UpgradeTraitData>(upgrades.HiveUpgrades, starts.HiveUpgrades,
                                    traits("HiveUpgrades"));
    EachWithStart<UpgradeTraitData>(upgrades.ResourceUpgrades, starts.ResourceUpgrades,
                                    traits("ResourceUpgrades"));
    EachWithStart<UpgradeTraitData>(upgrades.BeeKeeperUpgrades, starts.BeeKeeperUpgrades,
                                    traits("BeeKeeperUpgrades"));
    EachWithStart<UpgradeTraitData>(upgrades.FlowerUpgrades, starts.FlowerUpgrades,
                                    traits("FlowerUpgrades"));
    return lines;
}

AppSettings AppSettings::NewSettings() {
    AppSettings settings;
    settings.AutoLogin = true;
    settings.Volume = 0;
    return settings;
}

// Only the returned value is moved to now. The record keeps its text, so later calls also answer
// with the current time until the clock passes the stored start or ResetSmokeTimer() replaces it.
// A text that does not parse gives nullopt.
std::optional<engine::LocalDateTime> RegenStart(const RunData& run) {
    std::optional<engine::LocalDateTime> start = ParseIsoTime(run.RegenStartString);
    // A device clock once set ahead left a start after now: the period starts now instead.
    if (start && start->utc > UtcNow())
        start = UtcNowLocal();
    return start;
}

// Does not test that the period is above zero; for loaded games SanitizeRunCounters() sees to
// that.
std::optional<engine::Ticks> RegenTime(const RunData& run) {
    return ParseDuration(run.RegenTimeString);
}

}  // namespace game
