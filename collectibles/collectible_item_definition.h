// The base of the collectible flower kinds. A kind is stateless: what it is called, its picture,
// its growth time, and either a bonus it adds while owned (passive) or a reward paid on each
// harvest (active). The save game names a kind by its TemplateID.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/clock.h"
#include "engine/draw.h"
#include "engine/random.h"
#include "record/save_data.h"

namespace game {

struct UpgradeEffect;

// Spaces before the capitals of a joined-up name: "MayLily" -> "May Lily". With
// `preserveAcronyms` a run of capitals stays together except before its last capital when a
// lower-case letter follows ("HTMLPage" -> "HTML Page"). Blank text gives "".
[[nodiscard]] std::string AddSpacesToSentence(std::string_view text, bool preserveAcronyms);

// What one harvest gave: the text the reward flash announces it with, and whether the save game
// changed (a hive or flower time with nothing to move back changes nothing).
struct HarvestOutcome {
    std::string FlashText;
    bool Changed = false;
};

class CollectibleItemDefinition {
public:
    virtual ~CollectibleItemDefinition() = default;

    // The kind's name as the save game stores it ("BleedingHeart").
    [[nodiscard]] virtual std::string_view TemplateID() const = 0;
    // The name the player reads ("Bleeding Heart").
    [[nodiscard]] std::string ItemName() const;
    // "Items/<TemplateID>" when there is such a picture, else "Items/Default".
    [[nodiscard]] std::string ItemSprite(const engine::PictureLibrary& pictures) const;

    // How long the flower takes to grow.
    [[nodiscard]] virtual engine::Ticks PrepareTime() const { return std::chrono::minutes{1}; }
    // Adds what owning one flower of the kind gives; a second flower adds it again.
    virtual void ApplyBonus(UpgradeEffect& bonus) const { (void)bonus; }
    // Grown and harvested, rather than giving a bonus.
    [[nodiscard]] virtual bool IsActive() const { return false; }
    // One harvest: pays its reward into `save` at once and says what to announce; nothing for a
    // kind that is not harvested. Storing the save game is the caller's part, in the same frame,
    // so that a quit during the flash keeps the reward; the kind knows nothing of the screens.
    [[nodiscard]] virtual std::optional<HarvestOutcome> HarvestAction(
        SaveData& save, engine::Random& random) const {
        (void)save;
        (void)random;
        return std::nullopt;
    }
    [[nodiscard]] virtual std::string_view Description() const = 0;
};

}  // namespace game
