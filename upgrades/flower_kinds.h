// The twenty collectible flower kinds, one table row each, in the order the discovery draws
// from. A row is everything about a kind: its name, picture, description, growth time, and its
// bonus or its harvest; a new flower is one row and its drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "collectibles/collectible_item_definition.h"
#include "collectibles/flower_pictures.h"
#include "upgrades/upgrade_helper.h"

namespace game {

// What a kind is; passive kinds name the bonus field they raise, active kinds their harvest.
struct FlowerKindRow {
    std::string_view TemplateID;
    // Its picture, "Items/<TemplateID>".
    FlowerDrawing Picture = nullptr;
    std::string_view Description;
    int PrepareMinutes = 1;
    int32_t UpgradeEffect::*BonusField = nullptr;
    int32_t BonusAmount = 0;
    std::string_view FlashText;
    // The reward of a harvest, paid at once; true when it changed the save game. Null for a
    // passive kind.
    bool (*Reward)(SaveData& save, engine::Random& random) = nullptr;
};

// Every kind, in declaration order.
[[nodiscard]] std::span<const FlowerKindRow> FlowerKindRows();
// One line for each piece a row of `rows` lacks ("flower kind 'Iris': no picture") and for a
// kind named twice; empty when complete.
[[nodiscard]] std::vector<std::string> FlowerKindProblems(std::span<const FlowerKindRow> rows);

// Registers "Items/<Kind>" for each kind's row, in the rows' order, and "Items/Default"; a path
// already in the library keeps its picture, so calling it again is free.
void RegisterFlowerPictures(engine::PictureLibrary& library);
// The kinds' names in the order the pictures are registered (the rows' order).
[[nodiscard]] std::vector<std::string_view> FlowerPictureKinds();

// A flower kind made from its row.
class FlowerKind final : public CollectibleItemDefinition {
public:
    explicit FlowerKind(const FlowerKindRow& row) : row_(&row) {}

    [[nodiscard]] std::string_view TemplateID() const override { return row_->TemplateID; }
    [[nodiscard]] engine::Ticks PrepareTime() const override;
    void ApplyBonus(UpgradeEffect& bonus) const override;
    [[nodiscard]] bool IsActive() const override { return row_->Reward != nullptr; }
    [[nodiscard]] std::optional<HarvestOutcome> HarvestAction(
        SaveData& save, engine::Random& random) const override;
    [[nodiscard]] std::string_view Description() const override { return row_->Description; }

private:
    const FlowerKindRow* row_;
};

}  // namespace game
