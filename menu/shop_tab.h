// The main menu's shop tab: the queen in the skin she wears, the way into the dressing room, and
// a swarm for crystals.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/event.h"
#include "engine/ui.h"
#include "menu/main_menu.h"
#include "operations/shop.h"

namespace game {

class ShopTab : public engine::Widget, public IMainMenuTab {
public:
    static constexpr int kSwarmCost = kSwarmCrystals;

    engine::Image* QueenDressImage = nullptr;
    engine::Text* SkinNameText = nullptr;
    engine::Button* DressingRoomButton = nullptr;
    engine::Button* BuySwarmButton = nullptr;

    // Offered once the save game has opened the shop.
    [[nodiscard]] bool Availible() const;

    void Start() override;
    void ActivateTab() override;
    void CloseTab() override {}

    void Buy1SwarmClick();
    void DressingRoomClicked();
    // The queen's picture and the swarm button as of the run's data now.
    void Refresh();
    [[nodiscard]] bool Purchasing() const { return purchasing_; }

    // The skins for the state dump: the one worn and the ones owned.
    [[nodiscard]] nlohmann::ordered_json DescribeSkins() const;

private:
    engine::Subscription dataChanged_;
    bool purchasing_ = false;
};

// Builds the shop tab under `parent` at kMenuTabRect.
ShopTab* BuildShopTab(engine::Scene& scene, engine::Widget* parent);

}  // namespace game
