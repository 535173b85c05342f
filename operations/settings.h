// Deleting the save game, from the settings. Checks, hands the deletion to the online games
// service and says what it did; the settings panel only asks first and shows that.
#pragma once

#include "record/online_services.h"

namespace game {

struct SaveDeletion {
    enum class Why { Done, NoService };
    Why Result = Why::Done;
    [[nodiscard]] bool Done() const { return Result == Why::Done; }
};

// Deletes the save game everywhere, the cloud copy too, and the game quits. The run is not
// marked changed: a write at the frame's end would store what was just deleted.
SaveDeletion DeleteSave(OnlineGamesService* games);

}  // namespace game
