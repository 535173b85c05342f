// The hive's simple commands: collecting a finished item or crystal into the stock, and speeding
// up the hive's clock from the throne (for a crystal, or for watching a rewarded advert). Also
// the two hive command panels, selectable scene objects that offer no actions.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "economy/action_framework.h"
#include "engine/object.h"
#include "hive/interfaces.h"
#include "hive/templates.h"

namespace game {

class Building;
class Permanent;

// Adds what a finished thing yields to the hive's stock and removes the thing; a full stock
// refuses visibly and leaves the thing where it is.
class CollectAction : public CostedAction {
public:
    CollectAction(Permanent* collected, ResourceCost yield);

    // The thing collected; reads as none once it has left play.
    engine::Handle<Permanent> permanent;
    ResourceCost resources;

    // "Collect {amount} {kind}".
    [[nodiscard]] std::string ActionName() const override;
    [[nodiscard]] ResourceCost ActionCost() override { return ResourceCost::Free(); }
    bool DoAction() override;
    [[nodiscard]] std::vector<ActionRequirement> Requirements() override { return {}; }
};

// Timers beyond this many are refused by both fast-forward commands.
inline constexpr int kMaxFastForwardTimers = 3;

// "Less than 3 Active": fewer than three fast-forward timers in the hive scene.
[[nodiscard]] ActionRequirement FastForwardRoomRequirement();

// One more fast-forward timer for a crystal.
class FastForwardAction : public CostedAction, public IFlashAction {
public:
    [[nodiscard]] std::string ActionName() const override { return "Fast Forward"; }
    [[nodiscard]] ResourceCost ActionCost() override { return {CostType::Premium, 1}; }
    bool DoAction() override;
    [[nodiscard]] std::vector<ActionRequirement> Requirements() override;
    [[nodiscard]] bool Busy() const override { return busy_; }
    void SetBusy(bool busy) override { busy_ = busy; }
    // The throne, which keeps the hive's time.
    [[nodiscard]] engine::PictureId ActionSprite() const override;
    [[nodiscard]] std::string ActionText() const override { return "Fast Time"; }

private:
    bool busy_ = false;
};

// One more fast-forward timer once a rewarded advert has been watched.
class FastForwardAdAction : public CostedAction, public IPromptedFlashAction {
public:
    [[nodiscard]] std::string ActionName() const override { return "Fast Forward with Ad"; }
    [[nodiscard]] ResourceCost ActionCost() override { return ResourceCost::Free(); }
    // Asks for the advert and succeeds at once; the timer starts when the advert has run.
    bool DoAction() override;
    [[nodiscard]] std::vector<ActionRequirement> Requirements() override;
    [[nodiscard]] std::string Prompt() const override { return "Fast Forward with Rewarded Ad?"; }
    [[nodiscard]] bool Busy() const override { return busy_; }
    void SetBusy(bool busy) override { busy_ = busy; }
    // The throne, which keeps the hive's time.
    [[nodiscard]] engine::PictureId ActionSprite() const override;
    [[nodiscard]] std::string ActionText() const override { return "Fast Time"; }
    [[nodiscard]] const std::function<void()>& PostAction() const override { return postAction_; }
    void SetPostAction(std::function<void()> action) override { postAction_ = std::move(action); }

private:
    bool busy_ = false;
    std::function<void()> postAction_;
};

// A selectable panel that stands for something other than a thing on the comb: it shows a title
// and a description, offers no actions and cannot be dragged.
class SelectablePanel : public engine::Object, public IGrabbable, public ISelectable {
public:
    [[nodiscard]] ActionList Actions() override { return {}; }
    [[nodiscard]] bool Draggable() override { return false; }
    [[nodiscard]] bool CanGrab() override { return true; }
    void Grabbed() override {}
    void UnGrabbed() override {}
    [[nodiscard]] engine::Object* Object() override { return this; }
    void Clicked() override {}
    void DoubleClicked() override {}
    [[nodiscard]] engine::Object* ImgaeCanvas() override { return nullptr; }
    void UpdateSortOrder() override {}
    void LevelUp() {}
    void Merge() {}
};

// The panel standing for the whole hive.
class HiveFunctions : public SelectablePanel {
public:
    [[nodiscard]] std::string SelectedName() const override { return "Hive"; }
    [[nodiscard]] std::string SelectedDescription() const override { return "Hive Upgrades"; }
};

// The same panel for the buildings; its templates are scene settings no command reads yet.
class BuildingHiveFunctions : public SelectablePanel {
public:
    Template<Building> HouseTemplate;
    Template<Building> CrystalTemplate;
    Template<Building> HoneyJarTemplate;
    engine::Handle<engine::Object> BuildingContainer;

    [[nodiscard]] std::string SelectedName() const override { return "Building Hive"; }
    [[nodiscard]] std::string SelectedDescription() const override { return "Add Buildings"; }
};

}  // namespace game
