// The owned flowers in memory, rebuilt from the save game at start-up and whenever run data
// changes, and the registry of flower kinds they are made from.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "collectibles/collectible_item_definition.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/event.h"

namespace game {

// One owned flower.
struct ActiveItem {
    std::string ID;
    engine::LocalDateTime StartTime;
    std::shared_ptr<const CollectibleItemDefinition> ItemDefinition;
};

struct UpgradeUtil {
    struct Kind {
        std::string_view name;
        std::function<std::shared_ptr<const CollectibleItemDefinition>()> make;
    };
    // Every flower kind, in declaration order.
    [[nodiscard]] static const std::vector<Kind>& PossibleItems();
    // A new instance of the kind saved as `templateId`, or nullptr when there is none.
    [[nodiscard]] static std::shared_ptr<const CollectibleItemDefinition> MakeItem(
        std::string_view templateId);
};

class CommonUpgrades : public engine::Object {
public:
    // The live component of the run, or nullptr.
    [[nodiscard]] static CommonUpgrades* Instance();
    std::vector<ActiveItem> ActiveItems;

    void Awake() override;
    void OnDestroy() override;
    // Follows the run's data-changed event (owned flowers and bonuses are rebuilt on each) and
    // writes what cannot be restored to `log` as well as to standard error.
    void Follow(engine::Event<>& dataChanged, std::function<void(std::string_view)> log);
    // Start-up has loaded the save game: the owned flowers and their bonuses follow it.
    void AfterLoad();
    // Rebuilds ActiveItems from the save game's items, in order. A record naming no kind stays
    // in the save game but out of the list, and is reported once.
    void RestoreItems();

private:
    engine::Subscription dataChanged_;
    std::function<void(std::string_view)> log_;
    // The unknown records already reported, as "<ID> <TemplateID>".
    std::set<std::string> reported_;
};

}  // namespace game
