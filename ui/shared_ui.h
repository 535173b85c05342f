// SharedUI: the heads-up display of a hive. It shows the hive's resources and the crystal count
// at the top, and for the thing the player selected on the comb its name, picture, progress,
// population cost, one button per action and a hold-to-trash button at the bottom. It runs the
// actions (paying their price), their reward flashes and confirmation prompts, highlights the
// cells a merge would take, rings the selected thing, shows its first-time tip, and leaves the
// hive. One per hive scene; reached through the hive scene's manager.
#pragma once

#include <array>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "economy/action_framework.h"
#include "engine/draw.h"
#include "engine/event.h"
#include "engine/ui.h"
#include "hive/interfaces.h"
#include "record/save_data.h"
#include "ui/hud_widgets.h"

namespace game {

class GameManager;
class GardenButton;
class HexTile;
class HiveContext;
class HiveHex;
class Permanent;

// The ring drawn on the comb round the selected thing.
class SelectionMarker : public engine::Object {
public:
    static constexpr float kRadius = 0.56f;
    static constexpr float kThickness = 0.07f;
    engine::Color color = engine::Color::White();

    void Awake() override;
    void Draw(engine::DrawList& list, const engine::Camera& camera) override;
};

// The first-time tip a selected thing shows: a list of lines and its flag.
struct SelectionTip {
    const std::vector<std::string>* Lines = nullptr;
    // The TutorialProgress flag that marks it shown.
    std::string_view Flag;
    // The throne's tip ends with a free fast-forward.
    bool FastForwardAfter = false;
};

class SharedUI : public engine::Canvas {
public:
    // The HUD sits over the comb and under the effects and dialogs.
    static constexpr int kHudSortOrder = 50;

    engine::Text* SelectedItemText = nullptr;
    // What the selected thing does ("Tends to the bees"), under its name.
    engine::Text* SelectedItemDescription = nullptr;
    engine::Image* SelectedItemImage = nullptr;
    engine::Widget* SelectionPanel = nullptr;
    engine::ListLayout* ActionButtonContainer = nullptr;
    LongHoldButton* TrashButton = nullptr;
    game::AbilityDetailsPanel* AbilityDetailsPanel = nullptr;
    std::vector<ActionButton*> ShowingActionButtons;
    engine::Widget* Progressable = nullptr;
    engine::Image* ProgressableFill = nullptr;
    engine::ListLayout* ResourceLabelContainer = nullptr;
    engine::ListLayout* ResourceLabelContainer2 = nullptr;
    std::vector<ResourceLabel*> ResourceLabels;
    engine::Button* ShopButton = nullptr;
    engine::Button* BackButton = nullptr;
    // Out to the garden and back; none without a garden.
    GardenButton* ViewButton = nullptr;
    int SelectedItemSortOrder = 0;
    SelectionMarker* SelectionIndicator = nullptr;
    engine::Color DraggableColor = engine::Color::Rgb(0xFFF3C4);
    engine::Color UndraggableColor = engine::Color::Rgb(0xE07A3C);
    ResourceDetails* ResourceDetailsPanel = nullptr;
    engine::Text* PopulationText = nullptr;
    engine::Widget* PopulationBg = nullptr;
    bool Trashing = false;
    engine::Slider* TrashSlider = nullptr;
    std::vector<engine::Handle<HiveHex>> HighlightedHex;

    // Once, when the hive has been built or restored: listens to the input, the hive's events
    // and its population, and builds the resource labels.
    void Setup();
    // Stores the hive and the save game, then closes the curtain and loads the main menu.
    void BackToMenu();
    // Escape and the phone's back key: the selection closes first, then the hive.
    void BackKeyPressed();
    void StartTrash();
    void CancelTrash();
    // Pays for and runs `action` the way its button does; true when it took effect.
    bool SpendAndExecute(ISelectedAction& action);
    bool ExecuteIPromptFlashAction(ISelectedAction& action);
    // Refreshes every button from its action; `forceBusy` disables them all.
    void UpdateButtons(std::vector<ActionButton*>& buttons, bool forceBusy);
    void UpdateResourceLabels();
    void UnSelect();
    // A tap on the selection's picture: a bee goes to sleep or wakes up.
    void SelectedImageClicked();
    // The input's item-selected event: `item` becomes the selection; null clears it.
    void OnItemSelected(IGrabbable* item);

    // The selected thing; null when none, or when it has left play.
    [[nodiscard]] IGrabbable* Selected() const;
    // Draw order of a thing standing on `hex`: higher draws in front.
    [[nodiscard]] static int GetSortOrderFor(const HexTile& hex);
    // The tip a selection of `item` shows with `progress` and the hive's `population`.
    [[nodiscard]] static std::optional<SelectionTip> SelectionTipFor(
        IGrabbable& item, const TutorialProgress& progress, int population);
    // A flash or prompt is on: every action button stays disabled until it ends.
    [[nodiscard]] bool FlashBusy() const { return busyFlashes_ > 0; }

    void Start() override;
    void Update() override;

private:
    // The picture flying to each resource label of the bar, if one is.
    std::array<engine::Handle<engine::Object>, 5> flying_;
    void SetupButtons(IGrabbable& item);
    void SetupResourceLabels();
    void AddResourceLabel(engine::ListLayout* row, const char* name, engine::PictureId picture,
                          std::function<int()> value, std::function<int()> max, int maxMerge,
                          const char* hint);
    void RefreshProgress();
    // A resource collected flies from the pointer to its label.
    void FlyCollected(CostType type, int32_t amount);
    void RemoveMergeHighlight();
    void HighlightGroupOf(const Permanent& item);
    void ActionClicked(const std::shared_ptr<ISelectedAction>& action);
    void Flash(const std::shared_ptr<ISelectedAction>& action, IFlashAction& flash);
    void ConfirmedFlash(const std::shared_ptr<ISelectedAction>& action,
                        IPromptedFlashAction& flash);
    // The start of a flash or prompt: the pressed button and then every button disabled, the
    // action marked busy in between.
    void BeginBusy(const std::function<void()>& markActionBusy);
    void EndBusy();
    void FinishTrash();
    void ShowSelectionTip(IGrabbable& item);
    // Clears the selection through the input layer, which tells every listener.
    void Deselect();
    // Buttons for a row of the action grid.
    engine::Widget* ActionRow();
    void RunConfirmed(const std::shared_ptr<ISelectedAction>& action, IPromptedFlashAction& flash);
    static engine::Routine ConfirmedYes(SharedUI* self, std::shared_ptr<ISelectedAction> action,
                                        IPromptedFlashAction* flash);

    engine::Handle<engine::Object> selectedObject_;
    IGrabbable* selected_ = nullptr;
    // The selection's actions, alive while their buttons or a flash need them.
    std::vector<std::shared_ptr<ISelectedAction>> actions_;
    std::vector<engine::Subscription> trashListeners_;
    std::vector<engine::Subscription> setupListeners_;
    int busyFlashes_ = 0;
    // What the labels and the progress bar last showed.
    BeeResources shownResources_;
    std::pair<int, int> shownProgress_{-1, -1};
};

// Builds the HUD of the hive scene of `hive`; the fast-forward timers' row moves onto it.
SharedUI* CreateSharedUI(engine::Scene& scene, HiveContext& hive);

}  // namespace game
