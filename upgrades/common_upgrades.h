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
    // The live component of the run, or nullptr.
    [[nodiscard]] static CommonUpgrades* Instance();
    std::vector<ActiveItem> ActiveItems;

    void Awake() override;
    void OnDestroy() override;
    // Start-up has loaded the save game: the owned flowers and their bonuses follow it.
    void AfterLoad();
    // Rebuilds ActiveItems from the save game's items, in order; stops at the first record
    // whose kind is unknown (the flowers after it are not in the list).
    void RestoreItems();
};

}  // namespace game
