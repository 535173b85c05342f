// The construction a selected bee can be ordered to do: expand the comb by one of the scaffold
// cells at its edge, or put up a new building near itself. Both prices grow with what the hive
// has already bought (its Purchases record), and both counters grow when the work starts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "economy/action_framework.h"
#include "engine/object.h"
#include "engine/saturating.h"
#include "record/save_data.h"

namespace game {

class HexTile;
class InsideBee;

// Cells the expansion looks through for a scaffold no bee works on.
inline constexpr int kScaffoldSearchBudget = 50;
// Cells a new building looks through for an empty revealed cell.
inline constexpr int kBuildSiteSearchBudget = 500;

// A price computed in double precision, truncated, and held at 2147483647 once it leaves the
// 32-bit range (also for a value that is not a number).
[[nodiscard]] inline int32_t ClampedPrice(double price) {
    return engine::SaturatingTrunc(price);
}
// The price of the next building of `kind` after `n` of them: trunc(1.07^n x base), less the
// kind's build-cost bonus.
[[nodiscard]] int32_t GrowingBuildPrice(std::string_view kind, double base, int n);
// The price of the next building after `n` of a kind whose price grows tenfold:
// trunc(10^n x base), never reduced.
[[nodiscard]] int32_t TenfoldBuildPrice(double base, int n);
// The price of the next crystal after `n`: trunc(10^n x 10), never reduced.
[[nodiscard]] int32_t CrystalPrice(int n);

// "Expand Hive": the worker goes to build a scaffold cell near it.
class BuildHexAction : public CostedAction {
public:
    explicit BuildHexAction(InsideBee* bee);

    engine::Handle<InsideBee> workerBee;

    [[nodiscard]] std::string ActionName() const override { return "Expand Hive"; }
    // Wax, growing with every expansion the hive has started.
    [[nodiscard]] ResourceCost ActionCost() override;
    // Bee is Ready; the price; the comb is not past its largest size.
    [[nodiscard]] std::vector<ActionRequirement> Requirements() override;
    bool DoAction() override;
};

// "Build " + kind: a level-1 building on the nearest empty cell around the bee, which then goes
// to build it.
class BuildPermanentAction : public CostedAction {
public:
    using PriceFunction = std::function<int32_t(int)>;

    BuildPermanentAction(InsideBee* bee, std::string buildingType, game::CostType resourceType,
                         PriceFunction costFunction, std::string property);
    // The action of a kind bees build (its row in hive/kinds names a builder), with the row's
    // resource, counter and price; null for any other kind.
    [[nodiscard]] static std::unique_ptr<BuildPermanentAction> ForKind(InsideBee* bee,
                                                                       std::string_view kind);

    engine::Handle<InsideBee> buildBee;
    std::string BuildingType;
    game::CostType ResourceType;
    PriceFunction CostFunction;

    // The active hive's purchase counters; null without a hive.
    [[nodiscard]] Purchases* Target() const;
    // The name of the counter of Target this kind uses.
    [[nodiscard]] const std::string& Property() const { return property_; }
    // That counter; null without a hive or for a name Purchases does not have.
    [[nodiscard]] int* Counter() const;

    [[nodiscard]] std::string ActionName() const override { return "Build " + BuildingType; }
    [[nodiscard]] ResourceCost ActionCost() override;
    // Bee is Ready; the price.
    [[nodiscard]] std::vector<ActionRequirement> Requirements() override;
    bool DoAction() override;
    // The build itself: a building of `level` on `cell` (or on the nearest free cell around the
    // bee when null), built by the bee. False when the bee is busy or there is no free cell.
    bool DoActionLevel(int level, HexTile* cell);

private:
    std::string property_;
};

}  // namespace game
