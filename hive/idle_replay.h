// The hive's work while the game was closed, replayed when the hive opens: every idle bee gathers
// one minute of idle time per round, and a bee whose product's period has passed makes one
// product (an item or a larva on the first free cell, or, with the comb full, the item's worth
// for the stock) and starts again from zero. Rounds go by minute, bees in list order.
//
// The replay here gives exactly what running the rounds one by one gives, but its cost does not
// grow with the time away: each bee's productions are worked out arithmetically, products are
// placed one by one only while free cells last, and the worth of the rest is summed per resource
// as one clamped sum.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "economy/action_framework.h"

namespace game {

class HexMapScript;
class InsideBee;
class MergeManager;
class ResourceManager;

// What a replay made, for the account the player reads on coming back.
struct IdleReplayCounts {
    int64_t items = 0;   // placed on the comb
    int64_t larvae = 0;  // placed on the comb
    // The summed worth of the products that found the comb full, before the capacities cut
    // it (below zero when items of levels that yield nothing took more away); the stock tells
    // what was kept.
    int64_t waxWorth = 0;
    int64_t breadWorth = 0;
    int64_t nectarWorth = 0;

    // Adds `amount` to the worth sum of `type`; other kinds than the three stocks count nothing.
    void AddWorth(CostType type, int64_t amount);
};

// What the replay works on.
struct IdleReplayContext {
    HexMapScript& map;
    MergeManager& merges;
    ResourceManager& resources;
    // The bees that were idle when the hive closed, in list order.
    const std::vector<InsideBee*>& idleBees;
    // Where the replay counts what it made; none: nothing is counted.
    IdleReplayCounts* counts = nullptr;
};

// Runs `rounds` rounds of one minute (none for 0 or fewer), then credits the remembered worth
// of the products that found no cell.
using IdleReplay = std::function<void(IdleReplayContext&, int64_t rounds)>;
void ReplayIdleProduction(IdleReplayContext& context, int64_t rounds);

// The idle time a replay adds in each round, seconds.
inline constexpr float kIdleRoundSeconds = 60.0f;

// The steps of one production, shared by every way of replaying: a finished item of the bee's
// level on `cell` with the bee moved onto it; a finished larva of supply 1 on `cell`.
class HexTile;
struct ResourceCost;
void PlaceIdleItem(IdleReplayContext& context, InsideBee& bee, HexTile& cell);
void PlaceIdleLarva(IdleReplayContext& context, InsideBee& bee, HexTile& cell);

// What a bee's kind makes while idle, as the replay sees it.
enum class IdleProduct { None, Item, Larva, Nothing };
struct IdleProductOf {
    IdleProduct kind = IdleProduct::None;
    // Idle seconds that one product takes.
    float period = 0.0f;
};
[[nodiscard]] IdleProductOf IdleProductFor(const MergeManager& merges, const InsideBee& bee);

// `steps` single-precision additions of `increment` to `start`, as a loop of `x += increment`
// would give them, without the loop: the first `steps` whose sum reaches `threshold` stops
// early. Returns the value and how many additions were made.
struct FloatSteps {
    float value = 0.0f;
    int64_t steps = 0;
    bool reached = false;
};
[[nodiscard]] FloatSteps AddRepeatedly(float start, float increment, int64_t steps,
                                       float threshold);

}  // namespace game
