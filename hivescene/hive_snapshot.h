// The hive's snapshot and its restore: what an open hive holds becomes its HiveProgress record
// when the player leaves it (or the application pauses or quits), and the record becomes a live
// hive again when the hive opens, with the time away replayed: constructions advance, the
// fast-forward timers run down and idle bees produce.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/clock.h"
#include "hive/idle_replay.h"
#include "record/save_data.h"

namespace game {

class GameManager;
class HexMapScript;
class MergeManager;

// Fills `progress` from the live objects of the manager's hive scene; SaveTime = `now`.
void CaptureHive(GameManager& manager, HiveProgress& progress, const engine::LocalDateTime& now);

// The highest level a stored bee, building or item may have: a house of that level gives 4^15
// room, and one level more would not fit the population count.
inline constexpr int kHighestStoredLevel = 16;
// The most room a stored bee or larva may take: what a house of the highest level gives.
inline constexpr int kMostStoredSupply = 1 << 30;

// Why `progress` cannot be rebuilt on `map` with the templates of `merges`, or nullopt when it
// can: every coordinate must name one cell (things one cell each, building sites next to the
// comb), every building bee a bee of the record, every kind a template, every time and
// identity text must read, every bee its own identity; levels, room and stocks must be numbers
// that play can give.
[[nodiscard]] std::optional<std::string> CheckSnapshot(const HiveProgress& progress,
                                                       const HexMapScript& map,
                                                       const MergeManager& merges);
// CheckSnapshot of the hive's record, after what the record of the hive itself must hold in
// `run` (CheckHiveRecord).
[[nodiscard]] std::optional<std::string> CheckHive(const HiveData& hive, const RunData& run,
                                                   const HexMapScript& map,
                                                   const MergeManager& merges);

// The time a restore replays: the time away, the fast-forward bonus and their sum, seconds.
struct TimeAway {
    double away = 0.0;
    double bonus = 0.0;
    [[nodiscard]] double Effective() const { return away + bonus; }
};
// Each saved timer counts its remaining time (at most the time away) once for itself and once
// for every longer one.
[[nodiscard]] TimeAway TimeAwayFor(const HiveProgress& progress, engine::WallTime nowUtc);

// What a restore did with the time away, as the player is told it on coming back.
struct AwaySummary {
    // Below this time away there is nothing to tell.
    static constexpr double kWorthTellingSeconds = 60.0;

    double seconds = 0.0;  // the time away (0 when the clock went back)
    // Credited to the stock, and what its capacity turned away.
    int64_t wax = 0, waxLost = 0;
    int64_t bread = 0, breadLost = 0;
    int64_t nectar = 0, nectarLost = 0;
    int64_t items = 0;                // placed on the comb
    int64_t larvae = 0;               // placed on the comb
    int64_t constructions = 0;        // finished by the work while away
    double fastForwardSeconds = 0.0;  // run down while away
    int64_t honey = 0;                // to harvest, from jars finished while away

    [[nodiscard]] bool WorthTelling() const { return seconds >= kWorthTellingSeconds; }
    bool operator==(const AwaySummary&) const = default;
};

// Rebuilds the manager's (empty) hive from a record that CheckSnapshot accepted, and replays
// the time from its SaveTime to `nowUtc` with `replay` (ReplayIdleProduction when empty).
// Returns what the time away gave.
AwaySummary RestoreHive(GameManager& manager, const HiveProgress& progress, engine::WallTime nowUtc,
                        const IdleReplay& replay = {});

// A save-time text moved `advance` into the past; nullopt when the text does not read.
[[nodiscard]] std::optional<engine::LocalDateTime> AdvanceTime(std::string_view timeString,
                                                               engine::Ticks advance);

}  // namespace game
