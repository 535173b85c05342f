// The swarm mission's tuning values: how long a run lasts, what it costs, how the launcher
// throws, how bees fall and bounce, and what the pins and animals take and give. They live in
// assets/tuning/mission.json; the built-in values here are the same and stand in for any value
// the file lacks or gets wrong, each such value reported by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets.h"
#include "engine/math.h"

namespace game {

// A rectangle of the field in world units (y up).
struct FieldArea {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// What one kind of pin or animal takes and gives.
struct HittableTuning {
    int HitPointMax = 0;
    int DiePoints = 10;
    float radius = 0.3f;       // of the collider, world units
    float restitution = 0.3f;  // added bounce of a bee off it
};

struct AnimalTuning {
    HittableTuning hit;
    float Speed = 1.0f;      // units per second
    float threshold = 0.1f;  // arrival distance at a patrol point
};

struct MissionTuning {
    // The run.
    float StartTime = 40.0f;
    float BoostCooldownTimeMax = 8.0f;
    int StartSwarmCost = 1;

    // The launcher: its place, the pause between bees, and the push it gives each bee.
    engine::Vec2 launcherPosition{0.0f, 5.3f};
    float SpawnInterval = 0.5f;
    float BoostSpawnInterval = 0.1f;
    float BoostSeconds = 2.0f;
    float VerticalForce = -12.0f;
    float MinH = -18.0f;
    float MaxH = 18.0f;

    // A launched bee.
    int Damage = 1;
    float CollisionStartYThreshold = 4.7f;
    float OutofBoundsYThreshold = -8.5f;
    float beeRadius = 0.19f;
    float beeDensity = 1.0f;
    float beeRestitution = 0.55f;
    float beeGravityScale = 0.6f;
    float beeLifeSeconds = 30.0f;

    // The field.
    int PinCount = 60;
    FieldArea PinArea{-3.9f, -4.6f, 3.9f, 3.9f};
    FieldArea BearSpawnArea{-3.4f, -3.8f, 3.4f, 3.2f};
    FieldArea CameraBounds{-0.5f, -2.0f, 0.5f, 2.0f};
    float wallX = 4.5f;  // the side walls stand at -wallX and wallX
    HittableTuning NormalPin{0, 1, 0.3f, 0.3f};
    HittableTuning BluePin{1, 3, 0.32f, 0.3f};
    HittableTuning RedPin{3, 10, 0.34f, 0.3f};
    AnimalTuning Hornet{{6, 20, 0.55f, 0.5f}, 1.6f, 0.1f};
    AnimalTuning Bear{{15, 50, 0.8f, 0.6f}, 0.7f, 0.1f};

    // Reads a tuning text over the built-in values; each bad value keeps its built-in value and
    // adds one line to `problems` naming it ("run.StartTime: must be a number above 0").
    [[nodiscard]] static MissionTuning Parse(std::string_view text,
                                             std::vector<std::string>& problems);
    // The tuning of the game's assets folder; problems go to standard error and the start-up log.
    [[nodiscard]] static MissionTuning Read(const engine::AssetLoader& assets);
};

}  // namespace game
