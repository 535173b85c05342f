// The main menu's home tab: the game's name and version, and the ways to the mission game, the
// mail box of bee facts, the bulletin, the settings and the credits.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets.h"
#include "engine/ui.h"
#include "menu/main_menu.h"

namespace game {

class BulletinScript;

class MainTab : public engine::Widget, public IMainMenuTab {
public:
    // The longest text one tip bubble shows comfortably.
    static constexpr int kChunkSize = 200;

    engine::Text* AppVerText = nullptr;
    // Bee facts, one a line.
    std::string Beefacts;
    int ChunkSize = kChunkSize;
    engine::Widget* Bulletin = nullptr;
    engine::Widget* Settings = nullptr;
    engine::Widget* Credits = nullptr;
    engine::Widget* Statistics = nullptr;
    BulletinScript* StatisticsScript = nullptr;
    // Only with the debug tools.
    engine::Widget* CheatFunctions = nullptr;
    engine::Button* BulletinButton = nullptr;
    engine::Button* MailBoxButton = nullptr;
    engine::Button* PachinkoButton = nullptr;
    engine::Button* SettingsButton = nullptr;
    engine::Button* CreditsButton = nullptr;
    engine::Button* StatisticsButton = nullptr;
    engine::Button* CheatButton = nullptr;

    void Start() override;
    void ActivateTab() override;
    void CloseTab() override {}

    // The bulletin, statistics, mail box, mission and credits wait for the first honey harvest.
    void UpdateButtons();
    // A random bee fact, as a tip that is shown on every click.
    void MailBoxClicked();
    void BulletinClicked();
    void SettingsClicked();
    void CreditsClicked();
    // The statistics, posted to the leaderboard as they show.
    void StatisticsClicked();
    void PachinkoClick();
    void CheatHiveClick();

    // `text` cut into pieces of at most `maxChunkSize` characters from the start; a text no
    // longer than that stays whole (an empty text is one empty piece).
    [[nodiscard]] static std::vector<std::string> ChunksUpto(std::string_view text,
                                                             int maxChunkSize);
    // Lines split at "\r\n", "\r" and "\n", empty lines kept; the break that ends the last
    // line does not start another.
    [[nodiscard]] static std::vector<std::string> SplitLines(std::string_view text);
    // The bee facts of the game's assets, read once; "" (logged once) when they cannot be read.
    [[nodiscard]] static const std::string& LoadBeefacts(const engine::AssetLoader& assets);
};

// Builds the home tab under `parent` at kMenuTabRect.
MainTab* BuildMainTab(engine::Scene& scene, engine::Widget* parent);

}  // namespace game
