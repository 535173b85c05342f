#include "record/game_time.h"

#include "record/run_records.h"

namespace game {

namespace {

engine::WallClock& MachineClock() {
    static engine::SystemWallClock clock;
    return clock;
}

// The run's clock; the machine's when the run set none, or before there is a run.
engine::WallClock& Wall() {
    const RunRecords* records = InstalledRecords();
    return records && records->Clock ? *records->Clock : MachineClock();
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
    Records().Clock = clock;
}

}  // namespace game
