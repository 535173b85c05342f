#include "economy/action_framework.h"

#include <array>

#include <fmt/format.h>

#include "economy/resource_manager.h"
#include "hivescene/game_manager.h"
#include "record/game_loader.h"

namespace game {

namespace {
struct KindTexts {
    std::string_view name;
    CostTypeInformationAttribute info;
};
constexpr std::array<KindTexts, 5> kKinds = {{
    {"NoType", {""}},
    {"Wax", {"Bees Wax"}},
    {"Bread", {"Bee Bread"}},
    {"Premium", {"Premium"}},
    {"Nectar", {"Nectar"}},
}};

const KindTexts* Find(CostType type) {
    const auto i = static_cast<int32_t>(type);
    return i >= 0 && i < static_cast<int32_t>(kKinds.size()) ? &kKinds[i] : nullptr;
}

// Whether the hive that is open could pay `cost` now.
bool CanPurchaseHere(const ResourceCost& cost) {
    if (Game::Manager && Game::Manager->ResourceManager)
        return Game::Manager->ResourceManager->CanPurchase(cost);
    // No hive open: only crystals can be judged, from the save game.
    if (cost.CostType == CostType::Premium)
        return !GameLoader::GameSaveData() ||
               GameLoader::GameSaveData()->PremiumCurrency >= cost.Amount;
    return cost.CostType == CostType::NoType;
}
}  // namespace

std::string_view CostTypeName(CostType type) {
    const KindTexts* k = Find(type);
    return k ? k->name : std::string_view{};
}

template <>
const CostTypeInformationAttribute* EnumHelper::GetAttributeOfType<CostTypeInformationAttribute>(
    CostType value) {
    const KindTexts* k = Find(value);
    return k ? &k->info : nullptr;
}

ActionRequirement ResourceCost::HaveEnoughResourceRequiremnt() const {
    if (CostType != game::CostType::NoType && Amount != 0) {
        return {CanPurchaseHere(*this),
                fmt::format("Have at least {} {}", Amount, CostTypeName(CostType))};
    }
    return {true, "No Cost"};
}

bool CostedAction::CanUse() {
    for (const ActionRequirement& r : Requirements())
        if (!r.Fulfilled)
            return false;
    return true;
}

bool SpendAndExecute(ISelectedAction& action, ResourceManager& resources) {
    if (!action.CanUse())
        return false;
    const ResourceCost price = action.ActionCost();
    if (!action.DoAction())
        return false;
    resources.Spend(price);
    return true;
}

}  // namespace game
