// The base of the collectible flower kinds: each kind adds its bonus to the summed effects while
// the player owns one.
#pragma once

#include <string_view>

namespace game {

struct UpgradeEffect;

class CollectibleItemDefinition {
public:
    virtual ~CollectibleItemDefinition() = default;
    // The kind text saved as an item's TemplateID ("Lavender").
    [[nodiscard]] virtual std::string_view KindName() const = 0;
    virtual void ApplyBonus(UpgradeEffect& bonus) const = 0;
};

}  // namespace game
