// The shared vocabulary of actions: the kinds of resource, a price, a requirement line, the
// action interfaces the HUD turns into buttons, and the one function that runs an action and
// charges its price.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw.h"
#include "engine/event.h"

namespace game {

enum class CostType : int32_t { NoType = 0, Wax = 1, Bread = 2, Premium = 3, Nectar = 4 };

// The member's own name as text ("Wax", "Bread", …), used in requirement and action labels.
[[nodiscard]] std::string_view CostTypeName(CostType type);

// The display name attached to each resource kind, used in the floating feedback of collecting.
struct CostTypeInformationAttribute {
    std::string_view ResourceName;
};

struct EnumHelper {
    // The attribute of type T attached to `value`'s member, or nullptr when it has none.
    template <class T>
    [[nodiscard]] static const T* GetAttributeOfType(CostType value);
};

template <>
const CostTypeInformationAttribute* EnumHelper::GetAttributeOfType<CostTypeInformationAttribute>(
    CostType value);

// One line of an action's requirement list.
struct ActionRequirement {
    bool Fulfilled = false;
    std::string Message;
};

// A price, or an amount of one resource. Created fresh by whoever asks for a price.
struct ResourceCost {
    game::CostType CostType = game::CostType::NoType;
    int32_t Amount = 0;

    [[nodiscard]] static ResourceCost Free() { return {}; }
    // "Have at least {0} {1}", fulfilled when the current hive can pay; "No Cost" for a free
    // price (no kind, or an amount of 0).
    [[nodiscard]] ActionRequirement HaveEnoughResourceRequiremnt() const;
};

// An action a selected thing offers; the HUD shows it as a button.
class ISelectedAction {
public:
    virtual ~ISelectedAction() = default;
    [[nodiscard]] virtual std::string ActionName() const = 0;
    // The price of running the action now; computed on every call.
    [[nodiscard]] virtual ResourceCost ActionCost() = 0;
    // Whether the button is enabled.
    [[nodiscard]] virtual bool CanUse() = 0;
    // Runs the action; true when it took effect. It never spends its price itself.
    virtual bool DoAction() = 0;
    // Built fresh on every read, in display order.
    [[nodiscard]] virtual std::vector<ActionRequirement> Requirements() = 0;
};

// An action that shows a reward flash before it runs.
class IFlashAction {
public:
    virtual ~IFlashAction() = default;
    [[nodiscard]] virtual bool Busy() const = 0;
    virtual void SetBusy(bool busy) = 0;
    [[nodiscard]] virtual engine::PictureId ActionSprite() const = 0;
    [[nodiscard]] virtual std::string ActionText() const = 0;
};

// An action that asks for confirmation first and flashes after its asynchronous effect.
class IPromptedFlashAction {
public:
    virtual ~IPromptedFlashAction() = default;
    [[nodiscard]] virtual std::string Prompt() const = 0;
    [[nodiscard]] virtual bool Busy() const = 0;
    virtual void SetBusy(bool busy) = 0;
    [[nodiscard]] virtual engine::PictureId ActionSprite() const = 0;
    [[nodiscard]] virtual std::string ActionText() const = 0;
    [[nodiscard]] virtual const std::function<void()>& PostAction() const = 0;
    // Set by the HUD just before DoAction; the action calls it when its effect is complete.
    virtual void SetPostAction(std::function<void()> action) = 0;
};

// The base most actions follow: usable when every requirement is fulfilled.
class CostedAction : public ISelectedAction {
public:
    [[nodiscard]] bool CanUse() override;
};

// What pays for actions: the open hive's resources.
class Wallet {
public:
    virtual ~Wallet() = default;
    [[nodiscard]] virtual bool CanPurchase(const ResourceCost& cost) const = 0;
    virtual void Spend(const ResourceCost& cost) = 0;
    // Raised after every SpendAndExecute through this wallet, whether the action took effect
    // or not: what shows the actions (the HUD's buttons) follows.
    engine::Event<> ActionRun;
};

// The hive that pays, as far as prices need to know it; the hive that is open registers itself.
class Payer {
public:
    virtual ~Payer() = default;
    // Null while the hive has no resources.
    [[nodiscard]] virtual Wallet* PayingWallet() = 0;
};
[[nodiscard]] Payer* OpenPayer();
void SetOpenPayer(Payer* payer);

// Runs `action` the one way every caller must: if it can be used, read its price, run it, and
// charge the price read before it ran only when it reports success. True when it took effect.
bool SpendAndExecute(ISelectedAction& action, Wallet& wallet);

}  // namespace game
