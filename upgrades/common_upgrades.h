// The owned flowers in memory, rebuilt from the save game at start-up, and the registry of
// flower kinds they are made from.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "collectibles/collectible_item_definition.h"
#include "engine/clock.h"
#include "engine/engine.h"

namespace game {

// One owned flower.
struct ActiveItem {
    std::string ID;
    engine::LocalDateTime StartTime;
    std::shared_ptr<const CollectibleItemDefinition> ItemDefinition;
};

struct UpgradeUtil {
    struct Kind {
        std::string name;
        std::function<std::shared_ptr<const CollectibleItemDefinition>()> make;
    };
    // Every flower kind, in declaration order. Empty until the flower kinds register.
    static std::vector<Kind>& PossibleItems();
    static void RegisterItemKind(
        std::string name, std::function<std::shared_ptr<const CollectibleItemDefinition>()> make);
};

class CommonUpgrades : public engine::Object {
public:
    static CommonUpgrades* Instance() { return instance_; }
    std::vector<ActiveItem> ActiveItems;

    // Subscribes to the start-up's initialised event: it must exist before start-up raises it.
    void Awake() override;
    void OnDestroy() override;
    // Rebuilds ActiveItems from the save game's items, in order; stops at the first record
    // whose kind is unknown (the flowers after it are not in the list).
    void RestoreItems();

private:
    engine::Subscription initialized_;
    static inline CommonUpgrades* instance_ = nullptr;
};

}  // namespace game
