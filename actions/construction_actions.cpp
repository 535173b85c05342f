/*
 * Prices and starts the two kinds of construction a bee can be ordered to do. Both orders search
 * outward from the cell nearest the bee, adjust the site's build time through the upgrade helper
 * and then send the bee to it. The purchase counters in the hive's record tie the parts together:
 * ActionCost reads them to set the price, and a successful DoAction raises them, so the next price
 * is higher until it reaches its cap.
 */
#include "actions/construction_actions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

#include "engine/saturating.h"
#include "hive/building.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_context.h"
#include "hive/inside_bee.h"
#include "hive/kinds.h"
#include "hive/level_manager.h"
#include "hive/merge_manager.h"
#include "hive/resource_manager.h"
#include "hive/scaffold.h"
#include "upgrades/upgrade_helper.h"

namespace game {

namespace {

// The upgrade helper of the run; without one, the numbers without any bonus.
const UpgradeHelper& Helper() {
    // A reference is returned, so the stand-alone helper has to be static. The run's instance is
    // looked up on each call, so one that appears later is used from then on.
    static const UpgradeHelper none{nullptr};
    return UpgradeHelper::Instance() ? *UpgradeHelper::Instance() : none;
}

HexTile* NearestCell(const InsideBee& bee, HexMapScript& map) {
    const engine::Vec3 at = bee.Position();
    return map.NearestHex({at.x, at.y});
}

bool HasFreeScaffold(const HexTile& cell) {
    // The scaffold must also have no bee yet, so two workers are not sent to the same one.
    if (cell.CurrentState != HexState::Scaffolding)
        return false;
    const Scaffold* scaffold = cell.Scaffold();
    return scaffold && !scaffold->BuildingBee;
}

// Both tests are needed: the cell holds nothing, and it is an Idle cell and not, for example, a
// scaffold.
bool IsBuildSite(const HexTile& cell) {
    return !cell.ZonedPermanent.Get() && cell.CurrentState == HexState::Idle;
}

Scaffold* ScaffoldOn(HexTile& cell) {
    if (Scaffold* own = cell.Scaffold())
        return own;
    // When the cell itself names no scaffold, the scene is searched for one that names the cell as
    // its parent. Destroyed ones still listed are skipped.
    for (Scaffold* scaffold : cell.GetScene().All<Scaffold>())
        if (!scaffold->IsDestroyed() && scaffold->ParentHex.Get() == &cell)
            return scaffold;
    return nullptr;
}

// The helper's reductions work in single precision, which holds 32-bit prices only up to here.
constexpr double kLargestReducibleBase = 2147483520.0;

// The bonus the kind's row names; none for a kind without a row.
BuildBonus BonusOf(std::string_view kind) {
    const BuildingKind* row = FindBuildingKind(kind);
    return row ? row->Bonus : BuildBonus::None;
}

}  // namespace

int32_t GrowingBuildPrice(std::string_view kind, double base, int n) {
    // With base 100 and n = 2 this is 1.07^2 x 100 = 114.49, cut to 114 before the bonus. With n =
    // 0 it is the base itself.
    const double raw = std::trunc(std::pow(1.07, static_cast<double>(n)) * base);
    // 2147483647 has no exact float and would round up to 2147483648, outside the 32-bit range.
    // The limit is the largest float below that.
    const double reducible =
        std::min(static_cast<double>(ClampedPrice(raw)), kLargestReducibleBase);
    return Helper().GetBuildCost(static_cast<float>(reducible), BonusOf(kind));
}

int32_t TenfoldBuildPrice(double base, int n) {
    // With base 10, n = 3 gives 10000. With n = 9 the result is 10^10, which ClampedPrice holds at
    // 2147483647.
    return ClampedPrice(std::pow(10.0, static_cast<double>(n)) * base);
}

int32_t CrystalPrice(int n) {
    return TenfoldBuildPrice(10.0, n);
}

// --- BuildHexAction ---

BuildHexAction::BuildHexAction(InsideBee* bee) : workerBee(bee) {
}

ResourceCost BuildHexAction::ActionCost() {
    const HiveData* hive = HiveRecord();
    // Without a hive record the price is that of the first expansion.
    return {CostType::Wax, Helper().GetBuildHexCost(hive ? hive->PurchasesMade.HexCreated : 0)};
}

std::vector<ActionRequirement> BuildHexAction::Requirements() {
    std::vector<ActionRequirement> lines;
    InsideBee* bee = workerBee.Get();
    lines.push_back(bee ? bee->AvailibleToBuild() : ActionRequirement{false, "Bee is Ready"});
    lines.push_back(ActionCost().HaveEnoughResourceRequiremnt());
    HexMapScript* map = HiveMap();
    const int revealed = map ? static_cast<int>(map->ActiveHexes.size()) : 0;
    const int largest = Helper().GetMaxHex();
    lines.push_back({revealed <= largest, "Does not Exceed Maximum Hex per Hive (" +
                                              std::to_string(revealed) + "/" +
                                              std::to_string(largest) + ")"});
    return lines;
}

bool BuildHexAction::DoAction() {
    InsideBee* bee = workerBee.Get();
    HexMapScript* map = HiveMap();
    if (!bee || !map)
        return false;
    HexTile* start = NearestCell(*bee, *map);
    if (!start)
        return false;
    // The search starts at the bee's nearest cell and gives up after its budget. Up to the build
    // time below nothing has been changed, so each failed step can simply return false.
    HexTile* cell = map->BreadthFirstSearch(&HasFreeScaffold, *start, kScaffoldSearchBudget, 1);
    if (!cell)
        return false;
    Scaffold* scaffold = ScaffoldOn(*cell);
    if (!scaffold)
        return false;
    // Set before Build, so the bee starts work with the adjusted time.
    scaffold->BuildTimeMax = Helper().GetHexBuildTime(scaffold->BuildTimeMax);
    bee->Build(scaffold, true);
    // Counted when the work starts: an abandoned site does not give it back.
    if (HiveData* hive = HiveRecord()) {
        int& built = hive->PurchasesMade.HexCreated;
        // The reference writes straight into the record. At the largest int the counter stays
        // there instead of overflowing.
        built = engine::SaturatingAdd(built, 1);
    }
    return true;
}

// --- BuildPermanentAction ---

BuildPermanentAction::BuildPermanentAction(InsideBee* bee, std::string buildingType,
                                           game::CostType resourceType, PriceFunction costFunction,
                                           std::string property)
    : buildBee(bee),
      BuildingType(std::move(buildingType)),
      ResourceType(resourceType),
      CostFunction(std::move(costFunction)),
      property_(std::move(property)) {
}

std::unique_ptr<BuildPermanentAction> BuildPermanentAction::ForKind(InsideBee* bee,
                                                                    std::string_view kind) {
    const BuildingKind* row = FindBuildingKind(kind);
    if (!row || row->Builder.empty())
        return nullptr;  // only play puts it up
    PriceFunction price;
    // The closures keep the pointer to the row, so the table of kinds must outlive the action. The
    // kind and counter names are copied into strings.
    if (row->Price.Growth == PriceGrowth::Tenfold)
        price = [row](int n) { return TenfoldBuildPrice(row->Price.Base, n); };
    else
        price = [row](int n) { return GrowingBuildPrice(row->Kind, row->Price.Base, n); };
    return std::make_unique<BuildPermanentAction>(bee, std::string(row->Kind), row->Cost,
                                                  std::move(price), std::string(row->Counter));
}

Purchases* BuildPermanentAction::Target() const {
    HiveData* hive = HiveRecord();
    return hive ? &hive->PurchasesMade : nullptr;
}

int* BuildPermanentAction::Counter() const {
    Purchases* target = Target();
    if (!target)
        return nullptr;
    int* found = nullptr;
    // The counter is found by its name among the record's fields. The compile-time test drops
    // fields that are not int, whose address could not go into an int pointer.
    Purchases::Visit(*target, [&](std::string_view name, auto& field) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, int>)
            if (name == property_)
                found = &field;
    });
    return found;
}

ResourceCost BuildPermanentAction::ActionCost() {
    const int* counter = Counter();
    // A missing counter is priced as n = 0, and an action without a price function costs nothing.
    const int32_t amount = CostFunction ? CostFunction(counter ? *counter : 0) : 0;
    return {ResourceType, amount};
}

std::vector<ActionRequirement> BuildPermanentAction::Requirements() {
    InsideBee* bee = buildBee.Get();
    // A full comb has nowhere to put the building: the button says so instead of doing nothing.
    // Looked at only when the HUD refreshes its buttons, and without the search's random order.
    const HexMapScript* map = HiveMap();
    // The same test of a cell as in DoActionLevel, but over every revealed cell and stopping at
    // the first match. No map means no room.
    const bool room = map && std::any_of(map->ActiveHexes.begin(), map->ActiveHexes.end(),
                                         [](const HexTile* cell) { return IsBuildSite(*cell); });
    return {bee ? bee->AvailibleToBuild() : ActionRequirement{false, "Bee is Ready"},
            ActionCost().HaveEnoughResourceRequiremnt(),
            {room, "A Free Cell to Build On"}};
}

bool BuildPermanentAction::DoAction() {
    // The counter grows only after the building has been placed and the bee sent, so a failed
    // order does not raise the next price.
    if (!DoActionLevel(1, nullptr))
        return false;
    if (int* counter = Counter())
        *counter = engine::SaturatingAdd(*counter, 1);
    if (ResourceManager* resources = HiveResources())
        resources->UpdateBuildingEffect();
    return true;
}

// A cell passed in is used as it is, without the IsBuildSite test, so the caller must choose an
// empty one. This method leaves the purchase counter alone; DoAction raises it.
bool BuildPermanentAction::DoActionLevel(int level, HexTile* cell) {
    InsideBee* bee = buildBee.Get();
    MergeManager* merges = HiveMerges();
    if (!bee || !merges || bee->BeeState != BeeState::Ready)
        return false;
    if (!cell) {
        HexMapScript* map = HiveMap();
        HexTile* start = map ? NearestCell(*bee, *map) : nullptr;
        if (!start)
            return false;
        cell = map->BreadthFirstSearch(&IsBuildSite, *start, kBuildSiteSearchBudget, 1);
        if (!cell)
            return false;
    }
    Building* building = merges->CreateBuilding(BuildingType, level, *cell);
    if (!building)
        return false;
    // The kind's one bonus shortens the build time here and lowers the price in GrowingBuildPrice.
    // It is applied before the bee starts.
    building->BuildTimeMax = Helper().GetBuildTime(building->BuildTimeMax, BonusOf(BuildingType));
    bee->Build(building, true);
    return true;
}

}  // namespace game
