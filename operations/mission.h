// The mission's operations on the run: a run started for a swarm, continued for more, and its
// crystals paid when its results come up. Each checks, changes the save game's records, marks
// the run changed and says what it did; the mission's screens only show that.
#pragma once

#include "record/save_data.h"

namespace game {

// The swarms a mission's start takes.
inline constexpr int kMissionStartSwarms = 1;

struct MissionStart {
    enum class Why { Done };
    Why Result = Why::Done;
    // What the start took: none when the run held no swarm left to take.
    int SwarmsSpent = 0;
    int MissionsPlayed = 0;
    [[nodiscard]] bool Done() const { return Result == Why::Done; }
};

// Starts a mission: a swarm goes (never below none) and the mission is counted. The start
// button asks for the swarms first.
MissionStart StartMission(SaveData& save);

struct MissionContinue {
    enum class Why { Done, NoSwarms };
    Why Result = Why::Done;
    int SwarmsSpent = 0;
    [[nodiscard]] bool Done() const { return Result == Why::Done; }
};

// Runs the mission on for `swarmCost` swarms.
MissionContinue ContinueMission(SaveData& save, int swarmCost);

// The crystals a mission of `score` that killed `flowers` flowers earns: a crystal a hundred.
[[nodiscard]] int MissionCrystals(int score, int flowers);

struct MissionPayout {
    enum class Why { Done };
    Why Result = Why::Done;
    int Crystals = 0;
    [[nodiscard]] bool Done() const { return Result == Why::Done; }
};

// Ends a mission: its crystals are the player's, and stored, from the moment its results come
// up; the count that follows only shows how they were earned.
MissionPayout EndMission(SaveData& save, int score, int flowers);

}  // namespace game
