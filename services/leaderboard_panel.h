// The local online games service's leaderboard screen: the best scores, this player's row
// marked, over whatever scene is open, until "Close".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui.h"
#include "services/cloud_store.h"

namespace game {

class LeaderboardPanel : public engine::Canvas {
public:
    static constexpr int kRows = 10;
    // Each row as shown: rank, player, score, and whether it is this player's.
    struct Row {
        int rank = 0;
        std::string player;
        int64_t score = 0;
        bool mine = false;
    };
    std::vector<Row> rows;
    std::string message;  // shown instead of rows: why there are none

    static LeaderboardPanel* Show(engine::Scene& scene,
                                  const std::vector<CloudStore::ScoreEntry>& entries,
                                  std::string_view player, std::string message);
    // The open panel of any loaded scene, or null.
    static LeaderboardPanel* Current(engine::Engine& engine);
};

}  // namespace game
