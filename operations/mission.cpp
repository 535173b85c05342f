/*
 * Changes the run's swarms, the player's mission count and the crystals in the loaded records,
 * then marks the run changed; totals that grow are added with saturation, so they stop at the
 * integer limit instead of wrapping.
 */
#include "operations/mission.h"

#include <algorithm>

#include "engine/saturating.h"
#include "record/game_loader.h"

namespace game {

MissionStart StartMission(SaveData& save) {
    RunData& run = save.CurrentRunData;
    const int before = run.SwarmCount;
    run.SwarmCount = std::max(0, run.SwarmCount - kMissionStartSwarms);
    save.PlayerData.MissionsPlayed = engine::SaturatingAdd(save.PlayerData.MissionsPlayed, 1);
    GameLoader::MarkChanged();
    return {MissionStart::Why::Done, std::max(0, before - run.SwarmCount),
            save.PlayerData.MissionsPlayed};
}

MissionContinue ContinueMission(SaveData& save, int swarmCost) {
    RunData& run = save.CurrentRunData;
    if (run.SwarmCount < swarmCost)
        return {MissionContinue::Why::NoSwarms};
    run.SwarmCount -= swarmCost;
    GameLoader::MarkChanged();
    return {MissionContinue::Why::Done, swarmCost};
}

int MissionCrystals(int score, int flowers) {
    // Only whole hundreds pay: a score of 250 with 60 flowers sums to 310 and gives 3, and a
    // negative sum gives 0.
    return std::max(0, engine::SaturatingAdd(score, flowers)) / 100;
}

MissionPayout EndMission(SaveData& save, int score, int flowers) {
    const int crystals = MissionCrystals(score, flowers);
    save.PremiumCurrency = engine::SaturatingAdd(save.PremiumCurrency, crystals);
    GameLoader::MarkChanged();
    return {MissionPayout::Why::Done, crystals};
}

}  // namespace game
