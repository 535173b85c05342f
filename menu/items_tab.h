// The main menu's items tab, the garden: seeds are held on "Discover" to find a random flower,
// and each owned flower has a card with its picture, name and description, for the kinds that are
// harvested its growth countdown and bar and a "Harvest" hold, and a "Dig Up" hold that gives its
// seed back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "collectibles/collectible_item_definition.h"
#include "engine/clock.h"
#include "engine/ui.h"
#include "menu/main_menu.h"
#include "operations/garden.h"
#include "ui/hud_widgets.h"

namespace game {

class ItemsTab;

// "H:mm:ss" of a growth time left; the hours run past a day.
[[nodiscard]] std::string FormatCountdown(engine::Ticks remaining);

// One owned flower's card.
class CollectibleItem : public engine::Widget {
public:
    ItemsTab* Parent = nullptr;
    std::string ID;
    engine::Image* ItemImage = nullptr;
    // Over the picture: a tap says what the flower is ("About <name>" for scripts).
    engine::Button* PictureArea = nullptr;
    engine::Text* Title = nullptr;
    engine::Text* Description = nullptr;
    LongHoldButton* Trash = nullptr;
    engine::Slider* TrashSlider = nullptr;
    // The countdown and its bar; shown for the kinds that are harvested.
    engine::Widget* TimerObject = nullptr;
    engine::Slider* ProgressSlider = nullptr;
    engine::Text* TimeLeftText = nullptr;
    LongHoldButton* HarvestButton = nullptr;
    std::shared_ptr<const CollectibleItemDefinition> ItemDefinition;
    // Start of the growth period, the card's own copy of its record's.
    engine::WallTime StartTime{};
    engine::Slider* HarvestSlider = nullptr;
    bool HarvestAvailible = false;
    bool trashed = false;
    // Names the hold under way.
    engine::Text* HoldText = nullptr;

    void Setup(std::shared_ptr<const CollectibleItemDefinition> def, ItemsTab* parent);
    // The countdown, the bar and the harvest button as of now.
    void Refresh();
    void Update() override;

    void HarvestStart();
    void HarvestCancel();
    void HarvestFinish();
    void TrashStart();
    void TrashCancel();
    void TrashFinished();
    void DisableHarvest();
};

class ItemsTab : public engine::Widget, public IMainMenuTab {
public:
    static constexpr int kSeedCost = kFlowerSeedCost;

    engine::ListLayout* ItemContainer = nullptr;
    engine::Text* SeedCountText = nullptr;
    engine::Text* SeedCostText = nullptr;
    LongHoldButton* DiscoverButton = nullptr;
    // Shown while the discover button is held, with the hold's bar.
    engine::Widget* AscendPanel = nullptr;
    engine::Slider* AscendSlider = nullptr;
    bool Ascending = false;

    // Offered once the save game has opened the garden.
    [[nodiscard]] bool Availible() const;

    void Start() override;
    void Update() override;
    void ActivateTab() override;
    void CloseTab() override {}

    void AscendStart();
    void AscendCancel();
    void DiscoverItemClicked();
    // Shows the flower a seed grew: its flash, then its card.
    void Reveal(const FlowerDiscovery& planted);
    void ItemHarvested(CollectibleItem& row);
    void ItemTrashed(CollectibleItem& row);
    CollectibleItem* AddDiscoveredItem(std::shared_ptr<const CollectibleItemDefinition> def);
    void UpdateUI();

    // The cards, in list order.
    [[nodiscard]] std::vector<CollectibleItem*> Rows() const;
    // A discovery's flash is playing.
    [[nodiscard]] bool Discovering() const { return discovering_; }

    // The garden for the state dump: seeds, the cards and the summed flower bonuses.
    [[nodiscard]] nlohmann::ordered_json Describe() const;

private:
    // The owned flowers changed: the tab, the run's list of flowers and their bonuses follow.
    void FlowersChanged();
    bool discovering_ = false;
};

// Builds the items tab under `parent` at kMenuTabRect.
ItemsTab* BuildItemsTab(engine::Scene& scene, engine::Widget* parent);

}  // namespace game
