// The game's access to the wall clock. Records that stamp "now" (a new run, a new hive's
// snapshot, the smoke timer) read it here, so tests and scripts fix the time with a
// ManualWallClock.
#pragma once

#include "engine/clock.h"

namespace game {

[[nodiscard]] engine::WallTime UtcNow();
// Local now with the local offset (the pause moment).
[[nodiscard]] engine::LocalDateTime LocalNow();
// UTC now as a date-time with offset +00:00 (what save times are written from).
[[nodiscard]] engine::LocalDateTime UtcNowLocal();
// The run's clock; nullptr goes back to the machine's clock. The clock is not owned and must
// outlive its use.
void SetWallClock(engine::WallClock* clock);

}  // namespace game
