// The small widgets the hive HUD is built from, also used by other screens: a button for one
// action of the selected thing, the panel listing why an action cannot be used, a button that
// must be held to confirm, and the resource labels with their details panel.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "economy/action_framework.h"
#include "engine/event.h"
#include "engine/ui.h"
#include "ui/ticking_number.h"

namespace game {

class AbilityDetailsPanel;

// Requirement lines: pure green when met, pure red when not.
inline constexpr engine::Color kRequirementMetColor{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr engine::Color kRequirementUnmetColor{1.0f, 0.0f, 0.0f, 1.0f};

// One action of the selected thing: its name, its price and whether it can be used now.
// Pressing it while it is greyed out shows the requirements until the finger lifts.
class ActionButton : public engine::Widget {
public:
    engine::Panel* ButtonImage = nullptr;
    engine::Text* Name = nullptr;
    engine::Image* ResourceImage = nullptr;
    engine::Text* CostAmount = nullptr;
    ResourceCost Cost;
    // Shared with the HUD: a flash keeps its action alive after the buttons are rebuilt.
    std::shared_ptr<ISelectedAction> Action;
    engine::Button* ActionButtonObject = nullptr;
    engine::Color DisabledColor{0.55f, 0.5f, 0.45f, 1.0f};
    engine::Color ActiveColor = engine::Color::White();
    // The HUD's panel of requirements.
    AbilityDetailsPanel* DetailsPanel = nullptr;
    // The HUD's click handler; reset to stop listening.
    engine::Subscription ClickListener;

    void Setup(std::shared_ptr<ISelectedAction> action);
    // Name, price and usability from the action as it is now.
    void UpdateButton();
    void SetCost(ResourceCost cost);
    // A greyed-out button shows the requirements; an enabled one leaves that to its click.
    void OnPointerDown();
    void OnPointerUp();
    // The toast of a tap on the greyed-out button: the requirements not met.
    void TellWhatIsMissing() const;

    // Press and release reach a greyed-out button too, so they are read from its state.
    void Update() override;

    static ActionButton* Create(engine::Scene& scene, engine::Widget* parent, engine::Rect rect);

private:
    bool wasPressed_ = false;
};

// Why an action cannot be used: its name and one line per requirement.
class AbilityDetailsPanel : public engine::Widget {
public:
    engine::Text* ActionNameText = nullptr;
    engine::ListLayout* ListContainer = nullptr;
    std::shared_ptr<ISelectedAction> CurrentAction;

    void Setup(std::shared_ptr<ISelectedAction> action);
    void Refresh();
    // The requirement lines shown now, in order.
    [[nodiscard]] std::vector<const engine::Text*> Lines() const;

    static AbilityDetailsPanel* Create(engine::Scene& scene, engine::Widget* parent,
                                       engine::Rect rect);

private:
    // Lines are kept and reused; the first `shown_` are active.
    std::vector<engine::Text*> lines_;
    size_t shown_ = 0;
};

// A button that must be held for TimeMax seconds of real time; onFinish fires when the hold
// completes, onUp whenever the finger lifts.
// What a tap on a hold button labelled `label` says: "Hold to harvest honey".
[[nodiscard]] std::string HoldHint(std::string_view label);

class LongHoldButton : public engine::Button {
public:
    engine::Event<> onDown;
    engine::Event<> onUp;
    engine::Event<> onFinish;
    bool Holding = false;
    float TimeLeft = 1.0f;

    [[nodiscard]] float TimeMax() const { return timeMax_; }
    void SetTimeMax(float seconds) { timeMax_ = seconds; }
    void HoldStart();
    // Also from an onDown handler: the press then holds nothing.
    void HoldCancel();

    void Update() override;

    static LongHoldButton* Create(engine::Scene& scene, engine::Widget* parent, std::string label,
                                  engine::Rect rect);

protected:
    void OnPointerPress(engine::Vec2 at) override;
    void OnPointerRelease(engine::Vec2 at, bool inside) override;

private:
    float timeMax_ = 1.0f;
    bool cancelledThisPress_ = false;
};

// A hold button for `seconds` with a bold label of `fontSize` in `ink`, on `color`.
LongHoldButton* AddHoldButton(engine::Scene& scene, engine::Widget* parent, const char* label,
                              engine::Rect rect, float seconds, engine::Color color,
                              engine::Color ink, float fontSize, bool wrap = false);

// The name of a resource and how far it merges, shown while its label is pressed.
class ResourceDetails : public engine::Widget {
public:
    engine::Text* ResourceName = nullptr;
    engine::Text* MergeDetails = nullptr;

    void SetDetails(const std::string& resourceName, int mergelv);

    static ResourceDetails* Create(engine::Scene& scene, engine::Widget* parent, engine::Rect rect);
};

// One resource of the hive: its picture, a bar filled to value / maximum and "value/maximum".
// Value and maximum are read each time it updates.
class ResourceLabel : public engine::Button {
public:
    std::string ResourceName;
    // What makes it and what holds more of it, which a tap tells with the stock.
    std::string Hint;
    int MaxMerge = 0;
    std::function<int()> GetValue;
    std::function<int()> GetMax;
    engine::Image* ResourceImage = nullptr;
    engine::Image* Fill = nullptr;
    engine::Text* Text = nullptr;
    ResourceDetails* DetailsPanel = nullptr;
    // A change counts to the new figure; false shows it at once (the population, which is not
    // gathered or spent but follows the bees).
    bool Counts = true;

    // Reads the value and maximum; a changed value counts to its new figure.
    void UpdateResource();
    // Moves a count under way on.
    void Update() override;
    // The figure as it reads once any count ends.
    [[nodiscard]] const std::string& FinalText() const { return count_.FinalText(); }

    static ResourceLabel* Create(engine::Scene& scene, engine::Widget* parent, engine::Rect rect);

protected:
    void OnPointerPress(engine::Vec2 at) override;
    void OnPointerRelease(engine::Vec2 at, bool inside) override;

private:
    engine::Text* caption_ = nullptr;
    TickingText count_;
};

}  // namespace game
