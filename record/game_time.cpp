#include "record/game_time.h"

namespace game {

namespace {

engine::WallClock& MachineClock() {
    static engine::SystemWallClock clock;
    return clock;
}

engine::WallClock* current = nullptr;

engine::WallClock& Wall() {
    return current ? *current : MachineClock();
}

}  // namespace

engine::WallTime UtcNow() {
    return Wall().UtcNow();
}

engine::LocalDateTime LocalNow() {
    return Wall().LocalNow();
}

engine::LocalDateTime UtcNowLocal() {
    return {Wall().UtcNow(), std::chrono::minutes{0}};
}

void SetWallClock(engine::WallClock* clock) {
    current = clock;
}

}  // namespace game
