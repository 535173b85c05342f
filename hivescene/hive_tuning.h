// The hive's tuning values: how fast bees fly and decide, how long eggs, items, buildings and
// building sites take, how long merges and fast-forwards last. They live in
// assets/tuning/hive.json so that they can be tuned without a rebuild; the built-in values here
// are the same and stand in for any value the file lacks or gets wrong.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets.h"

namespace game {

struct BeeTuning {
    float moveSpeed = 1.75f;
    float MinDistance = 0.05f;
    float WaitTime = 1.5f;
    int FullNess = 0;
    int FullNessPerEat = 0;
    int FullNessMax = 0;
    int HoneyMax = 0;
};

struct HiveTuning {
    // By caste kind text.
    std::map<std::string, BeeTuning, std::less<>> Bees;
    float EggGestationTimeMax = 10.0f;
    // Production time by item kind text.
    std::map<std::string, float, std::less<>> Items;
    float WorkerLarvaBuildTimeMax = 60.0f;
    // Construction time by building kind text.
    std::map<std::string, float, std::less<>> Buildings;
    float ScaffoldBuildTimeMax = 10.0f;
    float mergeTime = 0.6f;
    float mergeTimeDelay = 0.25f;
    float FastForwardSeconds = 60.0f;

    // The built-in values.
    [[nodiscard]] static HiveTuning Defaults();
    [[nodiscard]] const BeeTuning& Bee(std::string_view kind) const;
    [[nodiscard]] float ItemTime(std::string_view kind) const;
    [[nodiscard]] float BuildingTime(std::string_view kind) const;

    // Reads a tuning text (JSON with // comments) over the built-in values. Every value that is
    // missing, of the wrong type or out of range keeps its built-in value and adds one line to
    // `problems` naming it ("bees.QueenBee.WaitTime: must be a number of 0 or more").
    [[nodiscard]] static HiveTuning Parse(std::string_view text,
                                          std::vector<std::string>& problems);
    // The tuning of the game's assets folder, read once; problems go to the start-up log.
    [[nodiscard]] static const HiveTuning& Current(const engine::AssetLoader& assets);
};

}  // namespace game
