// Buying smoke with crystals. Checks, changes the save game's records, marks the run changed and
// says what it did; the smoke prompt only shows that.
#pragma once

#include <cstdint>

#include "record/save_data.h"

namespace game {

struct SmokePurchase {
    enum class Why { Done, NothingAsked, NoCrystals };
    Why Result = Why::Done;
    int Smoke = 0;
    int32_t CrystalsSpent = 0;
    [[nodiscard]] bool Done() const { return Result == Why::Done; }
};

// Buys `count` smoke at `crystalsEach`. The prompt offers no more than the free room, and bought
// smoke leaves the regeneration period running as it was.
SmokePurchase BuySmoke(SaveData& save, int count, int crystalsEach);

struct SmokeReturn {
    enum class Why { Done, NothingAsked };
    Why Result = Why::Done;
    // The smoke added: no more than the room below the maximum.
    int Smoke = 0;
    [[nodiscard]] bool Done() const { return Result == Why::Done; }
};

// Smoke that came back with time: `periods` units up to the maximum, and the period starts
// again now (what part of one had passed beyond the last whole one is dropped).
SmokeReturn ReturnSmoke(RunData& run, int periods);

}  // namespace game
