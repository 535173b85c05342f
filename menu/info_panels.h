// The home tab's information panels: the statistics (the honey harvested and the harvests, posted
// to the leaderboard when shown), the credits (who the game is built on, with the licences and
// their web pages), and the bulletin.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/ui.h"

namespace game {

// The statistics panel.
class BulletinScript : public engine::Object {
public:
    engine::Text* BeekeeperXPText = nullptr;
    engine::Text* HarvestCountText = nullptr;
    engine::Widget* Panel = nullptr;

    // The numbers of the save game, and the honey harvested posted to the leaderboard.
    void Setup();
    void ShowScoresClicked();
    void BackClicked();
};

class CreditsScript : public engine::Object {
public:
    engine::Widget* Panel = nullptr;
    void BackClicked();
};

// One library the game is built on.
struct CreditLine {
    const char* name;
    const char* use;
    const char* licence;
    const char* url;
};
// In the order the credits list them.
[[nodiscard]] const std::vector<CreditLine>& Credits();

// Each panel over `parent`, hidden; the script that runs it.
BulletinScript* BuildStatisticsPanel(engine::Scene& scene, engine::Widget* parent);
CreditsScript* BuildCreditsPanel(engine::Scene& scene, engine::Widget* parent);

}  // namespace game
