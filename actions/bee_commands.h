// The commands of bees and larvae: hatching a larva into a bee of its caste, and the queen's
// putting every bee to sleep or waking them all.
#pragma once

#include <string>
#include <vector>

#include "economy/action_framework.h"
#include "engine/object.h"
#include "hive/templates.h"

namespace engine {
class Scene;
}

namespace game {

class InsideBee;
class LarvaeScript;
class QueenBee;

// A level-1 bee of the caste where the larva was, using the larva's population room.
class HatchAction : public CostedAction {
public:
    HatchAction(LarvaeScript* larva, Template<InsideBee> beeTemplate);

    // The larva hatched; reads as none once it has left play.
    engine::Handle<LarvaeScript> larvae;
    Template<InsideBee> BeeTemplate;

    [[nodiscard]] std::string ActionName() const override { return "Hatch"; }
    [[nodiscard]] ResourceCost ActionCost() override { return ResourceCost::Free(); }
    // The free price can always be paid.
    [[nodiscard]] bool CanUse() override { return true; }
    bool DoAction() override;
    [[nodiscard]] std::vector<ActionRequirement> Requirements() override { return {}; }
};

// Puts every Ready bee of the hive to sleep, the queen included; busy bees work on.
class SleepAllAction : public CostedAction {
public:
    explicit SleepAllAction(QueenBee* queen);

    [[nodiscard]] QueenBee* Queen() const;

    [[nodiscard]] std::string ActionName() const override { return "Sleep All"; }
    [[nodiscard]] ResourceCost ActionCost() override { return ResourceCost::Free(); }
    // While some bee is awake.
    [[nodiscard]] bool CanUse() override;
    bool DoAction() override;
    // The "No Cost" line.
    [[nodiscard]] std::vector<ActionRequirement> Requirements() override;

private:
    engine::Handle<engine::Object> queen_;
};

// Wakes every bee of the hive, busy ones included.
class WakeAllAction : public CostedAction {
public:
    explicit WakeAllAction(QueenBee* queen);

    [[nodiscard]] QueenBee* Queen() const;

    [[nodiscard]] std::string ActionName() const override { return "Wake All"; }
    [[nodiscard]] ResourceCost ActionCost() override { return ResourceCost::Free(); }
    // While some bee sleeps.
    [[nodiscard]] bool CanUse() override;
    bool DoAction() override;
    // The "No Cost" line.
    [[nodiscard]] std::vector<ActionRequirement> Requirements() override;

private:
    engine::Handle<engine::Object> queen_;
};

}  // namespace game
