#include "economy/action_framework.h"

#include <array>

#include <fmt/format.h>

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

// Not state of the run: which hive is open, registered for its lifetime.
Payer* openPayer = nullptr;

// Whether the hive that is open could pay `cost` now.
bool CanPurchaseHere(const ResourceCost& cost) {
    if (Wallet* wallet = openPayer ? openPayer->PayingWallet() : nullptr)
        return wallet->CanPurchase(cost);
    // No hive open: only crystals can be judged, from the save game.
    if (cost.CostType == CostType::Premium)
        return !GameLoader::GameSaveData() ||
               GameLoader::GameSaveData()->PremiumCurrency >= cost.Amount;
    return cost.CostType == CostType::NoType;
}
}  // namespace

Payer* OpenPayer() {
    return openPayer;
}

void SetOpenPayer(Payer* payer) {
    openPayer = payer;
}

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

bool SpendAndExecute(ISelectedAction& action, Wallet& wallet) {
    bool done = false;
    if (action.CanUse()) {
        // Read before the action runs: an action that changes its own price pays the one shown.
        const ResourceCost price = action.ActionCost();
        if (action.DoAction()) {
            wallet.Spend(price);
            done = true;
        }
    }
    wallet.ActionRun.Invoke();
    return done;
}

}  // namespace game
