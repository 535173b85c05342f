// The base of the collectible flower kinds. A kind is stateless: what it is called, its picture,
// its growth time, and either a bonus it adds while owned (passive) or a reward paid on each
// harvest (active). The save game names a kind by its TemplateID.
#pragma once

#include <functional>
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

// The reward of a harvest, run when the reward flash ends; true when it changed the save game.
using HarvestReward = std::function<bool()>;
// Shows the reward flash with `text` and runs `reward` when it ends.
using RewardFlash = std::function<void(std::string text, HarvestReward reward)>;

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
    // One harvest: calls `flash` with the text announcing the reward and the reward itself,
    // which works on `save` when the flash ends (`save` and `random` must outlive the flash).
    // Storing the save game and raising the data-changed event after a reward that returned true is
    // the caller's part; the reward does neither, as it knows nothing of the screens.
    virtual void HarvestAction(SaveData& save, engine::Random& random,
                               const RewardFlash& flash) const {
        (void)save;
        (void)random;
        (void)flash;
    }
    [[nodiscard]] virtual std::string_view Description() const = 0;
};

}  // namespace game
