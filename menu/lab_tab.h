// The main menu's lab tab, where harvested honey buys research. The first visit shows one button
// that opens the lab for a honey; after that, the six categories (closed ones greyed out), the
// shown category's title, description and how many of its levels are bought, and one card per
// upgrade with its picture, name and level, description and a buy button with the price, or
// "Complete". A purchase takes the honey and raises the level at once, stored, and flashes the
// upgrade's title; the lab's buttons rest until the flash ends.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui.h"
#include "menu/main_menu.h"
#include "upgrades/upgrade_catalogue.h"

namespace game {

class HoneyTabFunctions;

// One upgrade's card.
class Upgrade : public engine::Widget {
public:
    engine::Text* UpgradeTitleText = nullptr;
    engine::Text* UpgradeDescriptionText = nullptr;
    // Labelled with the upgrade's title for scripts; its text shows the price.
    engine::Button* UpgradeButton = nullptr;
    engine::Text* UpgradeButtonText = nullptr;
    engine::Image* UpgradeImage = nullptr;
    // Over the picture: a tap says what the upgrade is ("About <title>" for scripts).
    engine::Button* PictureArea = nullptr;
    // The kind shown; none before Setup.
    std::optional<game::UpgradeInfo> UpgradeInfo;
    // Runs after a purchase of this card's upgrade.
    std::function<void()> UpdateClickableAction;
    // The card's face, the honey before the price and the tick of a bought-out upgrade.
    engine::Panel* Card = nullptr;
    engine::Image* PriceIcon = nullptr;
    engine::Widget* CompleteMark = nullptr;
    // The lab the card belongs to: while one purchase is under way no other starts.
    HoneyTabFunctions* Lab = nullptr;

    void Setup(const game::UpgradeInfo& upgradeInfo, std::function<void()> updateClickable);
    // A next level exists, may be bought, and the run has the honey for it.
    [[nodiscard]] bool CanPurchaseAndAfford() const;
    void OnClick();
    void UpdateClickable();
    // What a tap on its picture says: its name and what it does.
    [[nodiscard]] std::string About() const;
    // The card lights up and its title swells for kPulseSeconds: it was just bought.
    void Pulse();
    [[nodiscard]] bool Pulsing() const { return pulse_ >= 0.0f; }
    void Update() override;

    static constexpr float kPulseSeconds = 0.45f;

private:
    engine::Color cardColor_;
    float titleSize_ = 0.0f;
    float pulse_ = -1.0f;  // seconds into the pulse; below 0 at rest
};

// A category button and the category it shows.
struct UpgradeCategoryButton {
    UpgradableTraits UpgradeCateogry;
    engine::Button* Button = nullptr;
};

class HoneyTabFunctions : public engine::Widget, public IMainMenuTab {
public:
    engine::Text* TitleText = nullptr;
    engine::Text* DescriptionText = nullptr;
    // The share of the shown category's levels bought, 0..1.
    engine::Slider* ProgressSlider = nullptr;
    engine::Text* ProgressText = nullptr;
    engine::ListLayout* UpgradesList = nullptr;
    // The lab proper, once it is open; the panel with the button that opens it, before.
    engine::Widget* UpgradesObject = nullptr;
    engine::Widget* UnlockLabObject = nullptr;
    engine::Button* UnlockButton = nullptr;
    std::vector<UpgradeCategoryButton> UpgradeButtons;
    // Rims the category whose cards are shown (the highlight colour may be on another).
    engine::Widget* ShownMarker = nullptr;

    // The category shown, kept for the run (RunMenu).
    [[nodiscard]] static int& SelectedIndex();

    // Offered once the save game has opened the lab's feature.
    [[nodiscard]] bool Availible() const;

    void Start() override;
    void ActivateTab() override;
    void CloseTab() override;

    void UpgradeButtonClicked(int index);
    void UnlockLab();
    void UpdateClickable(int index);
    void SetUpgrades(const std::vector<game::UpgradeInfo>& upgrades);

    [[nodiscard]] std::vector<Upgrade*> Rows() const;
    // A purchase's flash is playing: every buy button rests until it ends.
    [[nodiscard]] bool Purchasing() const { return purchasing_; }
    // Runs a card's purchase: the honey and the level at once, then the flash.
    void Purchase(Upgrade& row);

    // The lab for the state dump: started, the category shown, its cards and the progress.
    [[nodiscard]] nlohmann::ordered_json Describe() const;

private:
    bool purchasing_ = false;
    int highlighted_ = 0;
    engine::Subscription dataChanged_;
};

// The lab's categories in the order of their buttons, with their titles and descriptions.
[[nodiscard]] std::vector<UpgradableTraits> LabCategories();

// Builds the lab tab under `parent` at kMenuTabRect.
HoneyTabFunctions* BuildLabTab(engine::Scene& scene, engine::Widget* parent);

}  // namespace game
