/*
 * Drives the hive's HUD: a resource bar on top, a panel for the selected thing below, and the
 * running of that thing's actions. CreateSharedUI builds the widgets and must come before Setup,
 * which uses them without checks, subscribes to the input, level and resource events and fills the
 * bar. A selection event leads to OnItemSelected and SetupButtons; a press on a button leads to
 * ActionClicked, which runs the action at once, after a flash, or after a prompt. Events end in
 * UpdateButtons, RefreshProgress or UpdateResourceLabels, while Update catches changes that raise
 * no event. The selection is kept as a plain interface pointer beside an object handle, so code
 * reads it through Selected().
 */
#include "ui/shared_ui.h"

#include <cmath>
#include <numbers>
#include <utility>

#include <fmt/format.h>

#include "actions/merge_actions.h"
#include "garden/garden_things.h"  // the walkers the garden names
#include "garden/outside_map_script.h"
#include "hive/bee_castes.h"
#include "hive/brood.h"
#include "hive/building.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_context.h"
#include "hive/hive_item.h"
#include "hive/input_manager.h"
#include "hive/inside_bee.h"
#include "hive/kinds.h"
#include "hive/level_manager.h"
#include "hive/permanent.h"
#include "hive/pinch_zoom.h"
#include "hive/resource_manager.h"
#include "ui/dialogs.h"
#include "ui/fly_to_counter.h"
#include "ui/garden_button.h"
#include "ui/goal_strip.h"
#include "ui/number_text.h"
#include "ui/shared_services.h"
#include "ui/tap_notes.h"
#include "ui/tips.h"
#include "ui/toast.h"
#include "ui/transition_panel.h"
#include "ui/widget_helpers.h"

namespace game {

namespace {

// Layout, in the 1080 x 1920 reference: the resource bar across the top and the selection panel
// across the bottom leave the middle of the screen, where the comb is, free.
constexpr float kLabelWidth = 340.0f;
constexpr float kLabelHeight = 120.0f;
constexpr float kLabelSpacing = 14.0f;
// Two label rows with 14 above each: 14 + 120 + 14 + 120 = 268, and the rest leaves room for the 6
// pixel strip at the bar's lower edge.
constexpr float kTopBarHeight = 286.0f;
// Ends at the bottom of the reference screen: 1290 + 630 = 1920. The garden button's place is
// derived from this top edge: 1290 - 122 = 1168, and with its height of 108 it ends 14 above the
// panel.
constexpr engine::Rect kSelectionPanelRect{0, 1290, 1080, 630};
// In the corner above the selection panel, where the comb's rounded outline leaves room: a
// framed comb's corner cells stay clear of it, only a building site may reach under its edge.
constexpr engine::Rect kGardenButtonRect{900, kSelectionPanelRect.y - 122, 164, 108};
// Three buttons and two gaps fill the action list exactly: 3 * 336 + 2 * 16 = 1040, the panel's
// 1080 less 20 on each side. Changing one of these figures means changing the others.
constexpr int kButtonsPerRow = 3;
constexpr float kActionButtonWidth = 336.0f;
constexpr float kActionButtonHeight = 170.0f;
constexpr float kActionButtonSpacing = 16.0f;
// The full size of a selected thing's name. OnItemSelected starts from it each time and only ever
// goes down.
constexpr float kSelectedNameSize = 58.0f;
// Confirmed actions wait this long (real time) after the prompt closes before they run.
constexpr double kPromptSettleSeconds = 0.2;

constexpr engine::Color kBarColor = engine::Color::Rgb(0x2B2118, 0.94f);
constexpr engine::Color kFrameColor = engine::Color::Rgb(0x3A2C1E);
constexpr engine::Color kTrashColor = engine::Color::Rgb(0xB5533C);
constexpr engine::Color kTrackColor = engine::Color::Rgb(0x5A4632);

engine::Text* AddText(engine::Scene& scene, engine::Widget* parent, std::string text,
                      engine::Rect rect, float size, engine::Color color, bool bold = true) {
    auto* t = engine::Text::Create(scene, parent, std::move(text), rect, size, color);
    t->bold = bold;
    return t;
}

engine::Button* AddButton(engine::Scene& scene, engine::Widget* parent, std::string label,
                          engine::Rect rect, engine::Color color, engine::Color ink) {
    return AddTextButton(scene, parent, std::move(label), rect, color, ink, 44.0f);
}

// The level manager's map comes first; the search through the scene serves a scene without a hive
// context, levels or assigned map. The result can still be null, so callers check it.
HexMapScript* HiveMap(engine::Scene& scene) {
    HiveContext* hive = HiveOf(scene);
    if (LevelManager* levels = hive ? hive->Levels() : nullptr; levels && levels->InsideHexMap)
        return levels->InsideHexMap;
    return scene.FindFirst<HexMapScript>();
}

// The picture the HUD shows for a thing, and its tint; none for a thing without one.
engine::PictureId PictureOf(IGrabbable& item, engine::Color& tint) {
    // The casts run from the concrete classes to the general interface, so a Permanent or an
    // InsideBee shows its own image even if it is IPictured as well. When nothing matches, `tint`
    // keeps the caller's value.
    if (auto* placed = dynamic_cast<Permanent*>(&item)) {
        tint = placed->ImageColor;
        return placed->PermanentImage;
    }
    if (auto* bee = dynamic_cast<InsideBee*>(&item)) {
        tint = bee->ImageColor;
        return bee->BeeImage;
    }
    if (const auto* pictured = dynamic_cast<const IPictured*>(&item))
        return pictured->SelectedPicture(tint);
    return engine::kNoPicture;
}

// The thing whose connected group a merge action would take; null for any other action.
const Permanent* MergeSubject(ISelectedAction& action) {
    // The two merge actions share no common accessor for their subject, hence one cast for each. A
    // new kind of merge action needs its own case here, or its group is not lit.
    if (auto* merge = dynamic_cast<MergePermanentAction*>(&action))
        return merge->MergedBuilding();
    if (auto* merge = dynamic_cast<MergeItemAction*>(&action))
        return merge->Item();
    return nullptr;
}

// The reward flash of the scene, else the shared one.
RewardCanvas* FindRewardCanvas(engine::Engine& engine) {
    // Three places in order: the active scene, the shared services, then the whole engine. Null
    // when none has one, and callers then go on without a flash.
    if (engine::Scene* active = engine.ActiveScene())
        if (RewardCanvas* own = active->FindFirst<RewardCanvas>())
            return own;
    if (SharedServices* shared = Shared(); shared && shared->RewardCanvas)
        return shared->RewardCanvas;
    return engine.FindFirst<RewardCanvas>();
}

// Unlike the reward flash, the shared prompt is preferred, and the engine is searched only when
// there is none. Null makes ConfirmedFlash treat the action as declined.
YesNoConfirmCanvas* FindPrompt(engine::Engine& engine) {
    if (SharedServices* shared = Shared(); shared && shared->YesNoConfirmCanvas)
        return shared->YesNoConfirmCanvas;
    return engine.FindFirst<YesNoConfirmCanvas>();
}

}  // namespace

// --- SelectionMarker ---

void SelectionMarker::Awake() {
    EnableWorldDrawing();
}

void SelectionMarker::Draw(engine::DrawList& list, const engine::Camera& camera) {
    constexpr int kSegments = 36;
    const engine::Vec2 centre = camera.WorldToScreen(Position().XY());
    // The radius is in world units, so the ring grows and shrinks with the camera's zoom and keeps
    // fitting the thing it surrounds.
    const float ppu = camera.PixelsPerUnit();
    const float radius = kRadius * ppu;
    // Zoomed far out, the scaled line would get too thin to see, so it never goes below 3 pixels.
    const float thickness = std::max(3.0f, kThickness * ppu);
    // The disc takes 18% of the colour's own alpha (1.0 gives 0.18), so the thing inside stays
    // visible and a fainter colour fades disc and ring together.
    list.FillCircle(centre, radius, color.WithAlpha(color.a * 0.18f));
    list.StrokeCircle(centre, radius, thickness, color, kSegments);
}

// --- SharedUI: start and setup ---

void SharedUI::Start() {
    engine::Canvas::Start();
    if (const HexMapScript* map = HiveMap(GetScene())) {
        // The selected thing's canvas gets an order five above the full cell count, the marker the
        // plain cell count. With 10 rows and 12 for both column counts that is 125 against 120.
        SelectedItemSortOrder = map->MaxCols * map->Rows + 5;
        if (SelectionIndicator)
            SelectionIndicator->sortingOrder = map->Rows * map->Cols;
    }
    // Puts the hold slider and the Trashing flag into their resting state before the first press.
    CancelTrash();
}

// Connects the finished widgets to the running hive. Each manager may be missing, and then its
// events are simply not subscribed. The old handles are dropped first, so that a repeated Setup
// does not answer an event twice.
void SharedUI::Setup() {
    ResourceDetailsPanel->SetActive(false);
    setupListeners_.clear();
    if (InputManager* input = InputOf(*this)) {
        setupListeners_.push_back(
            input->OnItemSelected.Subscribe([this](IGrabbable* item) { OnItemSelected(item); }));
        setupListeners_.push_back(input->OnBackKey.Subscribe([this] { BackKeyPressed(); }));
        // A tap that selects nothing says what is there; on the ground with a thing selected,
        // closing the panel is the answer.
        setupListeners_.push_back(
            input->OnIdleTap.Subscribe([this](IGrabbable* thing, engine::Vec2 world) {
                if (!thing && Selected())
                    return;
                ShowToast(IdleTapNote(thing, world, HiveMap(GetScene()),
                                      GetScene().FindFirst<OutsideMapScript>()));
            }));
        setupListeners_.push_back(input->OnItemUnSelected.Subscribe([this](IGrabbable*) {
            UpdateResourceLabels();
            UpdateButtons(ShowingActionButtons, false);
        }));
    }
    // Starts from an empty selection, with the panel closed and no button listeners left from
    // before.
    UnSelect();
    // Whoever runs an action (a button, a double tap, a bee), the buttons follow.
    if (ResourceManager* resources = ResourcesOf(*this))
        setupListeners_.push_back(
            resources->ActionRun.Subscribe([this] { UpdateButtons(ShowingActionButtons, false); }));
    if (LevelManager* levels = LevelsOf(*this)) {
        setupListeners_.push_back(levels->OnObjectiveTick.Subscribe([this](float) {
            RefreshProgress();
            UpdateButtons(ShowingActionButtons, false);
        }));
        // One answer for both earning and spending: either can change a label, the selected
        // thing's progress and whether an action can be paid for. It captures only `this`, so it
        // can be subscribed twice below.
        auto resourcesChanged = [this](CostType, int32_t) {
            RefreshProgress();
            UpdateResourceLabels();
            UpdateButtons(ShowingActionButtons, false);
        };
        setupListeners_.push_back(levels->OnResourceCollected.Subscribe(resourcesChanged));
        // What the player collects flies from the tap to its label in the bar.
        setupListeners_.push_back(levels->OnResourceCollected.Subscribe(
            [this](CostType type, int32_t amount) { FlyCollected(type, amount); }));
        setupListeners_.push_back(levels->OnResourceSpent.Subscribe(resourcesChanged));
        setupListeners_.push_back(levels->OnBuildingComplete.Subscribe([this](IBuildable*) {
            UpdateResourceLabels();
            UpdateButtons(ShowingActionButtons, false);
        }));
    }
    // Population is not part of RawResources, which Update compares each frame, so the label
    // depends on this event.
    if (ResourceManager* resources = ResourcesOf(*this)) {
        setupListeners_.push_back(resources->PopulationChanged.Subscribe([this](int32_t) {
            UpdateResourceLabels();
            UpdateButtons(ShowingActionButtons, false);
        }));
    }
    // The labels must exist before they can be filled, so building comes first and the first
    // refresh right after it.
    SetupResourceLabels();
    UpdateResourceLabels();
}

// Rebuilds both rows from nothing, so a second call does not double the labels. Without a resource
// manager the figures read 0 and the pictures are empty; without a save the merge levels are 0.
void SharedUI::SetupResourceLabels() {
    for (engine::ListLayout* row : {ResourceLabelContainer, ResourceLabelContainer2})
        for (const auto& child : row->Children())
            if (engine::Object* o = child.Get())
                RemoveWidget(*o);
    // The list holds plain pointers to the labels just removed, so it is emptied before anything
    // can walk it again.
    ResourceLabels.clear();
    ResourceManager* r = ResourcesOf(*this);
    const SaveData* save = SaveOf(*this);
    const UpgradeData* upgrades = save ? &save->CurrentRunData.UpgradeData : nullptr;
    // Takes two member pointers, the category and the trait inside it. For wax it reads
    // ResourceUpgrades, then WaxMergeLevelMax, then its Level. The level is read once here, so a
    // label shows the one from the time of Setup.
    auto level = [upgrades](auto category, auto trait) {
        return upgrades ? ((upgrades->*category).*trait).Level : 0;
    };
    // Returns a getter rather than a number: the field is read again on every label refresh. The
    // getter holds `r` as a plain pointer, so the resource manager has to outlive the labels.
    auto of = [r](int32_t ResourceManager::*field) {
        return [r, field] { return r ? r->*field : 0; };
    };
    // The same for the stock counters, which sit one level deeper, in RawResources.
    auto raw = [r](int32_t BeeResources::*field) {
        return [r, field] { return r ? r->RawResources.*field : 0; };
    };
    auto picture = [r](engine::PictureId ResourceManager::*field) {
        return r ? r->*field : engine::kNoPicture;
    };
    using RU = ResourceUpgradeCategoryData;
    constexpr auto kResource = &UpgradeData::ResourceUpgrades;
    // The order of these five calls is a contract with FlyCollected, which finds labels by index:
    // wax 0, bread 1, population 2, nectar 3, honey 4. Adding or moving a label means changing the
    // indices there.
    AddResourceLabel(ResourceLabelContainer, "Wax", picture(&ResourceManager::WaxSprite),
                     raw(&BeeResources::BeesWax), of(&ResourceManager::WaxMax),
                     level(kResource, &RU::WaxMergeLevelMax),
                     "workers make it on empty cells; a bank holds more");
    AddResourceLabel(ResourceLabelContainer, "Bread", picture(&ResourceManager::BreadSprite),
                     raw(&BeeResources::BeeBread), of(&ResourceManager::BreadMax),
                     level(kResource, &RU::BeeBreadMergeLevelMax),
                     "bakers make it on empty cells; a bakery holds more");
    AddResourceLabel(
        ResourceLabelContainer, "Population", picture(&ResourceManager::PopulationSprite),
        of(&ResourceManager::Population), of(&ResourceManager::PopulationMax),
        level(&UpgradeData::HiveUpgrades, &HiveUpgradeCategoryData::PopulationMergeLevel),
        "every bee and larva takes room; houses make more");
    AddResourceLabel(ResourceLabelContainer2, "Nectar", picture(&ResourceManager::NectarSprite),
                     raw(&BeeResources::Nectar), of(&ResourceManager::NectarMax),
                     level(kResource, &RU::NectarMergeLevelMax),
                     "foragers make it on empty cells; a flower holds more");
    // Honey is not a plain field but the result of HoneyCount(), so it needs a getter of its own.
    AddResourceLabel(
        ResourceLabelContainer2, "Honey", picture(&ResourceManager::HoneySprite),
        [r] { return r ? r->HoneyCount() : 0; }, of(&ResourceManager::HoneyMax),
        level(kResource, &RU::HoneyMergeLevelMax),
        "honey jars fill with it; harvest it from the Hives tab");
}

void SharedUI::AddResourceLabel(engine::ListLayout* row, const char* name,
                                engine::PictureId picture, std::function<int()> value,
                                std::function<int()> max, int maxMerge, const char* hint) {
    ResourceLabel* label =
        ResourceLabel::Create(GetScene(), row, {0, 0, kLabelWidth, kLabelHeight});
    label->ResourceName = name;
    label->GetValue = std::move(value);
    label->GetMax = std::move(max);
    label->ResourceImage->picture = picture;
    label->MaxMerge = maxMerge;
    label->Hint = hint;
    label->DetailsPanel = ResourceDetailsPanel;
    // Compared by text, so the name given in SetupResourceLabels and this one must change
    // together.
    label->Counts = std::string_view(name) != "Population";
    ResourceLabels.push_back(label);
}

void SharedUI::FlyCollected(CostType type, int32_t amount) {
    // The bar's labels, in their order: wax, bread, population, nectar, honey.
    size_t index = 0;
    // Population and honey have no case: like all other types they end in the default, and nothing
    // flies to their labels.
    switch (type) {
        case CostType::Wax:
            index = 0;
            break;
        case CostType::Bread:
            index = 1;
            break;
        case CostType::Nectar:
            index = 3;
            break;
        default:
            return;
    }
    // Also covers a collection that arrives before the labels are built.
    if (amount <= 0 || index >= ResourceLabels.size())
        return;
    // Only what a tap of the player's collects flies, one picture a label at a time: what the
    // game credits by itself, many at once (time away, a fill), only changes the figure.
    const engine::InputState& input = GetEngine().Input();
    // A tap can be credited on the frame it goes down or the frame it is released, so either one
    // counts.
    if (!input.PointerDown() && !input.PointerUp())
        return;
    // One slot for each label. The handle reads empty once the picture is gone, which frees the
    // slot for the next tap without any clean-up here.
    engine::Handle<engine::Object>& flying = flying_[index];
    if (flying.Get())
        return;
    ResourceLabel* label = ResourceLabels[index];
    // The picture starts at the pointer and heads for the label. If none could be made, the slot
    // stays empty.
    if (FlyingPicture* fly = FlyToCounter(GetScene(), label->ResourceImage->picture,
                                          input.PointerPosition(), *label, label->Text))
        flying = engine::Handle<engine::Object>(fly);
}

void SharedUI::UpdateResourceLabels() {
    for (ResourceLabel* label : ResourceLabels)
        label->UpdateResource();
    // The crystal count is no ResourceLabel but the text inside the shop button, so it is written
    // here. If 1234567 is too wide for the box, it reads 1.2M.
    if (const SaveData* save = SaveOf(*this))
        if (auto* text = ShopButton->FindInChildren<engine::Text>())
            ShowNumber(*text, save->PremiumCurrency);
}

// --- selection ---

IGrabbable* SharedUI::Selected() const {
    // The handle is asked first because `selected_` is a plain pointer: once the object is
    // destroyed, calling through it would be an error. Only after the handle proves it alive is
    // the thing itself asked for its object.
    engine::Object* object = selectedObject_.Get();
    if (!object || !selected_ || !selected_->Object())
        return nullptr;
    return selected_;
}

// The one entry for a new selection and, with null, for its end. It records the selection, fills
// the panel and then builds the buttons.
void SharedUI::OnItemSelected(IGrabbable* item) {
    IGrabbable* current = Selected();
    // Re-selecting the same thing keeps it raised.
    if (current && item != current)
        current->UpdateSortOrder();
    if (!item) {
        UnSelect();
        return;
    }
    ShowSelectionTip(*item);
    SelectionPanel->SetActive(true);
    // Pointer and handle are set together, as Selected() needs both and reports nothing if either
    // is missing.
    selected_ = item;
    selectedObject_ = item->Object();
    if (engine::Object* canvas = item->ImgaeCanvas())
        canvas->sortingOrder = SelectedItemSortOrder;
    SelectedItemText->text = item->SelectedName();
    // A long name ("Worker Larvae lv.1") shrinks to its line rather than run under Trash.
    SelectedItemText->fontSize = kSelectedNameSize;
    // Measured at the full size set just above; measuring at the size left by the last name would
    // shrink names again and again. A name 700 wide in the 560 box gets 58 * 560 / 700 = 46.4.
    const float width = SelectedItemText->PreferredSize().x;
    const float room = SelectedItemText->sizeDelta.x;
    if (width > room && width > 0.0f)
        SelectedItemText->fontSize = kSelectedNameSize * room / width;
    // White leaves a picture's colours as they are, for a thing that sets no tint of its own.
    engine::Color tint = engine::Color::White();
    const engine::PictureId picture = PictureOf(*item, tint);
    // A thing without a picture cannot fill the panel, so the selection is given up again before
    // any buttons are built for it.
    if (picture == engine::kNoPicture) {
        Deselect();
        return;
    }
    SelectedItemImage->picture = picture;
    SelectedItemImage->color = tint;
    SetupButtons(*item);
}

// With listeners on the input manager's selection event the request goes through the input
// manager; without them nobody would pass it on, so the HUD closes its own panel directly.
void SharedUI::Deselect() {
    if (InputManager* input = InputOf(*this); input && input->OnItemSelected.HasSubscribers()) {
        input->InvokeDeselect();
    } else {
        OnItemSelected(nullptr);
    }
}

// The buttons are placed inside the row by their own x, so the row needs no width. Its height is
// what gives it space in the list.
engine::Widget* SharedUI::ActionRow() {
    auto* row = GetScene().Create<engine::Widget>();
    row->SetParent(ActionButtonContainer);
    row->sizeDelta = {0, kActionButtonHeight};
    return row;
}

// Replaces everything the previous selection put into the panel: rows, click and trash listeners,
// the details panel's action and the scroll position. Then it builds one button for each action of
// `item` and ends with a full refresh.
void SharedUI::SetupButtons(IGrabbable& item) {
    for (const auto& child : ActionButtonContainer->Children())
        if (engine::Object* o = child.Get())
            RemoveWidget(*o);
    // Each click listener holds a share of its action, so resetting it also lets go of the old
    // thing's action.
    for (ActionButton* button : ShowingActionButtons)
        button->ClickListener.Reset();
    trashListeners_.clear();
    AbilityDetailsPanel->SetActive(false);
    AbilityDetailsPanel->CurrentAction.reset();
    ActionButtonContainer->SetScrollOffset(0.0f);

    ShowingActionButtons.clear();
    actions_.clear();
    if (auto* selectable = dynamic_cast<ISelectable*>(&item)) {
        ActionList list = selectable->Actions();
        engine::Widget* row = nullptr;
        for (auto& owned : list) {
            if (!owned)
                continue;
            // The action moves from the list into shared ownership, because the click listener,
            // `actions_` and later a running flash or prompt may each need it after this function
            // has returned.
            std::shared_ptr<ISelectedAction> action(std::move(owned));
            // Counts the buttons made so far, so skipped null entries leave no gap. The fourth
            // button has 3 before it: column 0, a new row. The fifth gets column 1 and x = 1 *
            // (336 + 16) = 352.
            const size_t column = ShowingActionButtons.size() % kButtonsPerRow;
            if (column == 0)
                row = ActionRow();
            const float x =
                static_cast<float>(column) * (kActionButtonWidth + kActionButtonSpacing);
            ActionButton* button = ActionButton::Create(
                GetScene(), row, {x, 0, kActionButtonWidth, kActionButtonHeight});
            button->DetailsPanel = AbilityDetailsPanel;
            ShowingActionButtons.push_back(button);
            button->Setup(action);
            button->ClickListener = button->ActionButtonObject->onClick.Subscribe(
                [this, action] { ActionClicked(action); });
            // Moved only here, after the listener above has taken its own copy.
            actions_.push_back(std::move(action));
        }
    }

    RefreshProgress();

    auto* trashable = dynamic_cast<ITrashable*>(&item);
    // The listeners of the previous thing were dropped above, so a hold acts for the present
    // selection alone. A thing that cannot be trashed gets neither button nor listeners.
    if (trashable && trashable->CanTrash()) {
        trashListeners_.push_back(TrashButton->onDown.Subscribe([this] { StartTrash(); }));
        trashListeners_.push_back(TrashButton->onUp.Subscribe([this] { CancelTrash(); }));
        trashListeners_.push_back(TrashButton->onFinish.Subscribe([this] { FinishTrash(); }));
        TrashButton->SetActive(true);
    } else {
        TrashButton->SetActive(false);
    }

    if (auto* supply = dynamic_cast<ISupply*>(&item)) {
        PopulationBg->SetActive(true);
        PopulationText->text = fmt::format("Pop:{0}", supply->GetSupplyCost());
    } else {
        PopulationBg->SetActive(false);
        PopulationText->text.clear();
    }

    // Comes last, as it walks the finished button list, lights the merge groups and applies the
    // busy state to the new buttons.
    UpdateButtons(ShowingActionButtons, false);
}

void SharedUI::RefreshProgress() {
    // A description can change with the thing ("Resting").
    const auto* selectable = dynamic_cast<const ISelectable*>(Selected());
    // A cast of null gives null, so with no selection the description becomes empty and the
    // progress bar is hidden.
    std::string description = selectable ? selectable->SelectedDescription() : std::string();
    if (SelectedItemDescription && SelectedItemDescription->text != description)
        SelectedItemDescription->text = std::move(description);
    auto* progressable = dynamic_cast<IProgressable*>(Selected());
    // A maximum of 0 means there is nothing to show, and the check also keeps the division below
    // valid. Progress 3 of 12 fills the bar to 0.25.
    if (progressable && progressable->GetMax() > 0) {
        Progressable->SetActive(true);
        ProgressableFill->fillAmount = static_cast<float>(progressable->GetProgress()) /
                                       static_cast<float>(progressable->GetMax());
    } else {
        Progressable->SetActive(false);
    }
}

// Brings the buttons in line with the present state. The highlight is taken off first and built
// anew from the merge actions among `buttons`, so cells that have left a group do not stay lit.
// `forceBusy` disables the buttons whatever FlashBusy says.
void SharedUI::UpdateButtons(std::vector<ActionButton*>& buttons, bool forceBusy) {
    RemoveMergeHighlight();
    // A flash or prompt still on screen keeps every button disabled, whoever refreshes them.
    const bool busy = forceBusy || FlashBusy();
    for (ActionButton* button : buttons) {
        if (button->Action)
            if (const Permanent* subject = MergeSubject(*button->Action))
                HighlightGroupOf(*subject);
        // The button's own refresh runs before the busy override, so that busy has the last word
        // on whether it can be pressed.
        button->UpdateButton();
        if (busy)
            button->ActionButtonObject->interactable = false;
    }
    // Asked again on each refresh, because whether a thing can be trashed may change while it is
    // selected.
    auto* trashable = dynamic_cast<ITrashable*>(Selected());
    TrashButton->SetActive(trashable && trashable->CanTrash());
    if (AbilityDetailsPanel->ActiveSelf())
        AbilityDetailsPanel->Refresh();
}

void SharedUI::RemoveMergeHighlight() {
    // Only this HUD lights cells as connected, and it keeps the list of those it lit: the
    // refreshes that follow every finished bee job need not visit the whole comb.
    for (const auto& h : HighlightedHex)
        if (HiveHex* cell = h.Get())
            cell->UnHighlightConnected();
    // The handles are dropped with the light, so the next call does not touch these cells again.
    HighlightedHex.clear();
}

void SharedUI::HighlightGroupOf(const Permanent& item) {
    for (HexTile* tile : Permanent::ConnectedTiles(item)) {
        // Tiles that are not HiveHex cells are passed over. Each lit cell goes into the list as a
        // handle, so RemoveMergeHighlight can skip one that is gone by then.
        if (auto* cell = dynamic_cast<HiveHex*>(tile)) {
            cell->HighlightConnected();
            HighlightedHex.emplace_back(cell);
        }
    }
}

// Update calls this on every frame without a selection, so it must stay harmless when repeated.
// The button widgets and `actions_` remain until the next SetupButtons; the listeners go now, so
// hidden buttons do nothing.
void SharedUI::UnSelect() {
    RemoveMergeHighlight();
    SelectionPanel->SetActive(false);
    AbilityDetailsPanel->SetActive(false);
    selected_ = nullptr;
    selectedObject_ = nullptr;
    for (ActionButton* button : ShowingActionButtons)
        button->ClickListener.Reset();
    ShowingActionButtons.clear();
}

// Pressing the picture puts a bee to sleep or wakes it; for other things it does nothing.
void SharedUI::SelectedImageClicked() {
    auto* bee = dynamic_cast<InsideBee*>(Selected());
    if (!bee)
        return;
    bee->ToggleSleep();
    // Read again after the toggle, since the bee's colour can change with its sleep.
    SelectedItemImage->color = bee->ImageColor;
    UpdateButtons(ShowingActionButtons, false);
}

// --- tips ---

namespace {

// The flag of `progress` named `name`; null for a name it does not have.
template <class Progress>
auto* FlagNamed(Progress& progress, std::string_view name) {
    // Taking the type from a member makes the result a pointer to const for a const progress and a
    // writable one otherwise, so one template serves both SelectionTipFor and ShowSelectionTip.
    // The pointer leads into `progress` and is good only as long as that is.
    decltype(&progress.GameStart) found = nullptr;
    Progress::Visit(progress, [&](std::string_view key, auto& flag) {
        if (key == name)
            found = &flag;
    });
    return found;
}

// Looks through the whole table by name. Null for an unknown name, which callers take as no tip.
const std::vector<std::string>* TipLinesNamed(std::string_view name) {
    for (const auto& [key, lines] : TipDialogue::All())
        if (key == name)
            return lines;
    return nullptr;
}

// The name under which the kind tables list a thing; empty for a thing that is neither a Permanent
// nor an InsideBee.
std::string_view KindOf(IGrabbable& item) {
    if (const auto* thing = dynamic_cast<const Permanent*>(&item))
        return thing->KindText();
    if (const auto* bee = dynamic_cast<const InsideBee*>(&item))
        return bee->KindText();
    return {};
}

}  // namespace

// Decides from its arguments alone and changes nothing. Larvae and the worker's special cases come
// before the kind table, so they win over a row there.
std::optional<SelectionTip> SharedUI::SelectionTipFor(IGrabbable& item,
                                                      const TutorialProgress& progress,
                                                      int population) {
    // Every larva shares one tip, and the worker's follows the hive; the other kinds' tips are
    // in their rows of the kind tables.
    if (dynamic_cast<LarvaeScript*>(&item))
        return SelectionTip{&TipDialogue::FirstLarvaeSelect, "FirstLarvaeSelect"};
    if (dynamic_cast<WorkerBee*>(&item)) {
        // The first worker tip comes before the one about ejecting. That one needs a population of
        // 5 or more and neither of its two flags set; with 4 bees the worker falls through to its
        // row in the kind table.
        if (!progress.BeeSelected)
            return SelectionTip{&TipDialogue::BeeSelected, "BeeSelected"};
        if (population >= 5 && !progress.EjectBees && !progress.ConstructionBeeSelected)
            return SelectionTip{&TipDialogue::EjectBees, "EjectBees"};
    }
    const KindTip* tip = TipOfKind(KindOf(item));
    if (!tip)
        return std::nullopt;
    // An empty UnlessDone sets no condition. A name the progress does not have holds nothing back
    // either: only a flag that is found and set suppresses the tip.
    if (!tip->UnlessDone.empty()) {
        const bool* done = FlagNamed(progress, tip->UnlessDone);
        if (done && *done)
            return std::nullopt;
    }
    const std::vector<std::string>* lines = TipLinesNamed(tip->Name);
    if (!lines)
        return std::nullopt;
    // The tip's name serves twice, as the key of its lines and as the name of its flag in the
    // progress. The two must therefore be spelled alike.
    return SelectionTip{lines, tip->Name, tip->FastForwardAfter};
}

void SharedUI::ShowSelectionTip(IGrabbable& item) {
    SaveData* save = SaveOf(*this);
    // The flags live in the save, so without one no tip is shown.
    if (!save)
        return;
    const ResourceManager* resources = ResourcesOf(*this);
    const auto tip =
        SelectionTipFor(item, save->TutorialProgress, resources ? resources->Population : 0);
    if (!tip)
        return;
    std::function<void()> after;
    if (tip->FastForwardAfter) {
        // Captures nothing and looks up the level manager when it runs, so it does not depend on
        // this HUD still being there when the tip ends.
        after = [] {
            PlayHiveSound("FastForward");
            if (LevelManager* levels = HiveLevels())
                levels->FastForward();
        };
    }
    // Looked up in the save itself rather than in a copy. A tip whose flag does not exist there is
    // not shown.
    bool* flag = FlagNamed(save->TutorialProgress, tip->Flag);
    if (!flag)
        return;
    TipHelper::LoadTips(this, *tip->Lines, *flag, std::move(after));
}

// --- running actions ---

bool SharedUI::SpendAndExecute(ISelectedAction& action) {
    ResourceManager* resources = ResourcesOf(*this);
    // The qualified name reaches the free function; unqualified, the call would find this member
    // instead. False also when there is no resource manager.
    return resources && game::SpendAndExecute(action, *resources);
}

bool SharedUI::ExecuteIPromptFlashAction(ISelectedAction& action) {
    return SpendAndExecute(action);
}

void SharedUI::ActionClicked(const std::shared_ptr<ISelectedAction>& action) {
    // The prompted kind is tested first, so an action that fits both interfaces is confirmed
    // before it runs. Everything that fits neither pays and runs at once, with the click sound.
    if (auto* prompted = dynamic_cast<IPromptedFlashAction*>(action.get())) {
        ConfirmedFlash(action, *prompted);
    } else if (auto* flash = dynamic_cast<IFlashAction*>(action.get())) {
        Flash(action, *flash);
    } else {
        PlayHiveSound(*this, "ActionButtonClick");
        SpendAndExecute(*action);
    }
}

// Locks the HUD for a flash or prompt; each call has to be matched by one EndBusy. The action is
// marked before the refresh, so that the refresh already sees it as busy.
void SharedUI::BeginBusy(const std::function<void()>& markActionBusy) {
    if (auto* pressed = dynamic_cast<engine::Button*>(GetEngine().UI().CurrentSelected().Get()))
        pressed->interactable = false;
    markActionBusy();
    // A count rather than a flag, because two can overlap: after one of two ends, 1 is left and
    // the first to finish does not unlock the buttons for the other.
    ++busyFlashes_;
    UpdateButtons(ShowingActionButtons, true);
}

// Plays the flash first and pays afterwards: the cost is taken and the effect run only in `done`.
void SharedUI::Flash(const std::shared_ptr<ISelectedAction>& action, IFlashAction& flash) {
    engine::Engine& engine = GetEngine();
    BeginBusy([&flash] { flash.SetBusy(true); });
    // The flash may outlast the HUD, so the callback holds a handle and checks it. If the HUD has
    // gone, the action is neither paid for nor run.
    const engine::Handle<SharedUI> hud(this);
    // The shared copy of `action` keeps the object behind the plain `flashing` pointer alive until
    // the callback has run.
    auto done = [hud, action, flashing = &flash] {
        flashing->SetBusy(false);
        if (SharedUI* self = hud.Get()) {
            // The lock is lifted before the action runs, so that refreshes caused by the action
            // show the buttons in their real state.
            self->EndBusy();
            self->SpendAndExecute(*action);
        }
    };
    if (RewardCanvas* reward = FindRewardCanvas(engine)) {
        reward->DoFlash(std::move(done), flash.ActionSprite(), flash.ActionText());
    } else {
        // With no canvas to flash on, the action goes ahead immediately instead of being lost.
        done();
    }
}

// Locks the buttons, then asks. A no only unlocks them. A yes leads through ConfirmedYes to
// RunConfirmed, and the buttons stay locked until that point.
void SharedUI::ConfirmedFlash(const std::shared_ptr<ISelectedAction>& action,
                              IPromptedFlashAction& flash) {
    engine::Engine& engine = GetEngine();
    BeginBusy([&flash] { flash.SetBusy(true); });
    const engine::Handle<SharedUI> hud(this);
    // `keep` is not read; it holds the action alive so that `flashing` stays valid until the
    // answer comes.
    auto no = [hud, flashing = &flash, keep = action] {
        flashing->SetBusy(false);
        if (SharedUI* self = hud.Get())
            self->EndBusy();
    };
    YesNoConfirmCanvas* prompt = FindPrompt(engine);
    // An action that needs confirming is not run unasked: without a prompt the answer is no, which
    // also undoes the lock taken above.
    if (!prompt) {
        no();
        return;
    }
    auto yes = [hud, action, flashing = &flash] {
        if (SharedUI* self = hud.Get())
            self->StartRoutine(ConfirmedYes(self, action, flashing));
    };
    prompt->ShowPrompt(flash.Prompt(), std::move(yes), std::move(no));
}

engine::Routine SharedUI::ConfirmedYes(SharedUI* self, std::shared_ptr<ISelectedAction> action,
                                       IPromptedFlashAction* flash) {
    // The action comes in by value, so the routine owns a share during the wait and `flash`, which
    // points into it, stays valid.
    const engine::WaitRealSeconds settle{kPromptSettleSeconds};
    co_await settle;
    self->RunConfirmed(action, *flash);
}

// Runs an action after its yes. Two marks end at different times: the HUD's lock here, just before
// the action starts, and the action's own busy mark only after its effect and the closing flash.
void SharedUI::RunConfirmed(const std::shared_ptr<ISelectedAction>& action,
                            IPromptedFlashAction& flash) {
    const engine::Handle<RewardCanvas> reward(FindRewardCanvas(GetEngine()));
    const engine::Handle<SharedUI> hud(this);
    // The action calls this once its effect is complete (the advert has run). It holds the
    // action weakly: the action keeps this callback.
    const std::weak_ptr<ISelectedAction> weak = action;
    // Set before the action is started, since the effect may finish at once and call it. The
    // picture and text are taken now, as they are before the action changes anything.
    flash.SetPostAction(
        [reward, hud, weak, sprite = flash.ActionSprite(), text = flash.ActionText()] {
            // Everything it touches may have gone by the time the flash ends, so the action and
            // the HUD are each looked up again and skipped if missing.
            auto ended = [hud, weak] {
                if (auto held = weak.lock())
                    if (auto* prompted = dynamic_cast<IPromptedFlashAction*>(held.get()))
                        prompted->SetBusy(false);
                if (SharedUI* ui = hud.Get())
                    ui->UpdateButtons(ui->ShowingActionButtons, false);
            };
            // The canvas found before the action started can be gone once the effect completes;
            // then the ending is done straight away, so the busy mark does not stay.
            if (RewardCanvas* canvas = reward.Get()) {
                canvas->DoFlash(std::move(ended), sprite, text);
            } else {
                ended();
            }
        });
    EndBusy();
    ExecuteIPromptFlashAction(*action);
}

void SharedUI::EndBusy() {
    // Stops at 0, so a surplus call cannot make a later BeginBusy count for nothing.
    if (busyFlashes_ > 0)
        --busyFlashes_;
    UpdateButtons(ShowingActionButtons, false);
}

// --- trash ---

void SharedUI::StartTrash() {
    auto* trashable = dynamic_cast<ITrashable*>(Selected());
    if (!trashable)
        return;
    // The answer can have changed since the button was shown, so it is asked again on the press,
    // and a refused hold is broken off.
    if (!trashable->CanTrash()) {
        TrashButton->HoldCancel();
        return;
    }
    // The hold time belongs to the thing, so it is set on each press. The slider starts full and
    // Update drains it.
    TrashButton->SetTimeMax(trashable->TrashTime());
    TrashSlider->SetActive(true);
    TrashSlider->SetValueWithoutNotify(1.0f);
    Trashing = true;
}

// Serves both a released hold and the clean-up after a finished one, and Start uses it too, so it
// must work when no hold is running.
void SharedUI::CancelTrash() {
    if (TrashSlider)
        TrashSlider->SetActive(false);
    Trashing = false;
}

void SharedUI::FinishTrash() {
    IGrabbable* item = Selected();
    auto* trashable = dynamic_cast<ITrashable*>(item);
    if (!trashable)
        return;
    PlayHiveSound(*this, "TrashItem");
    // The position is read before Trash(), after which the thing may no longer exist; nothing
    // below uses `item` again.
    if (LevelManager* levels = LevelsOf(*this))
        levels->DoTrashParticles(item->Object()->Position());
    trashable->Trash();
    // The selection is not cleared here: once the thing is gone, Update notices it and closes the
    // panel.
    CancelTrash();
    UpdateResourceLabels();
}

// --- leaving ---

void SharedUI::BackKeyPressed() {
    // The selection panel is the topmost thing open: the back key closes it first.
    if (Selected())
        Deselect();
    else
        BackToMenu();
}

// Reached from the Back button, and from the back key when nothing is selected. Both the sound and
// the leaving are skipped if their owner is missing.
void SharedUI::BackToMenu() {
    if (SharedServices* shared = Shared())
        shared->PlaySound("BackClick");
    if (HiveContext* hive = HiveOf(*this))
        hive->Leave();
}

// --- every frame ---

void SharedUI::Update() {
    IGrabbable* item = Selected();
    // A pointer is still stored but Selected() no longer vouches for it. Clearing both fields
    // first makes this run once for each loss, and Deselect then finds nothing selected.
    if (!item && selected_) {
        // The selection left play (merged, hatched, trashed).
        selected_ = nullptr;
        selectedObject_ = nullptr;
        Deselect();
    }
    if (!item) {
        SelectionIndicator->SetActive(false);
        UnSelect();
    } else {
        SelectionIndicator->SetActive(true);
        // Set every frame, so the marker follows a thing that moves or is being dragged.
        SelectionIndicator->SetPosition(item->Object()->Position());
        SelectionIndicator->color = item->Draggable() ? DraggableColor : UndraggableColor;
    }
    // No hold time, no division. With 0.5 left of 2 seconds the slider stands at 0.25.
    if (Trashing && TrashButton->TimeMax() > 0.0f)
        TrashSlider->SetValueWithoutNotify(TrashButton->TimeLeft / TrashButton->TimeMax());
    // Stock can change without a word (a garden flower's gift of wax), and so can a selected
    // thing's progress (a flower's pollen): the labels follow what is, not only what is told.
    if (const ResourceManager* resources = ResourcesOf(*this);
        resources && resources->RawResources != shownResources_) {
        // Remembered before the refresh, so the labels are rewritten only on frames where the
        // stock differs from the last one shown.
        shownResources_ = resources->RawResources;
        UpdateResourceLabels();
    }
    if (auto* progressable = dynamic_cast<IProgressable*>(item)) {
        // Both numbers are compared, since a larger maximum moves the bar as well. A new selection
        // with the same pair is not missed: SetupButtons refreshes the bar itself.
        const std::pair<int, int> progress{progressable->GetProgress(), progressable->GetMax()};
        if (progress != shownProgress_) {
            shownProgress_ = progress;
            RefreshProgress();
        }
    }
}

// Prefers the tile's own map, then the level's inside map, so that one rule decides the order
// wherever a map is known.
int SharedUI::GetSortOrderFor(const HexTile& hex) {
    const HexMapScript* map = hex.ParentMap.Get();
    const LevelManager* levels = LevelsOf(hex);
    if (!map && levels)
        map = levels->InsideHexMap;
    if (map)
        return map->SortingOrderOf(hex);
    return kFieldSize * kFieldSize - hex.CoordI - kFieldSize * hex.CoordJ;
}

// --- building the HUD ---

SharedUI* CreateSharedUI(engine::Scene& scene, HiveContext& hive) {
    // Only builds the widgets and connects the buttons; listening to the game's events is left to
    // Setup. Optional parts of `hive` that are missing leave their widget out or without a
    // picture.
    auto* hud = scene.Create<SharedUI>();
    hud->SetName("SharedUI");
    hud->sortOrder = SharedUI::kHudSortOrder;

    // The resource bar.
    AddPanel(scene, hud, {0, 0, 1080, kTopBarHeight}, kBarColor, true);
    AddPanel(scene, hud, {0, kTopBarHeight - 6, 1080, 6}, kHoneyColor, false);
    auto row = [&scene, hud](engine::Rect rect) {
        auto* list = AddWidget<engine::ListLayout>(scene, hud, rect);
        list->axis = engine::ListLayout::Axis::Horizontal;
        list->spacing = kLabelSpacing;
        return list;
    };
    // Three labels and two gaps are 3 * 340 + 2 * 14 = 1048, which leaves a margin of 16 on both
    // sides of the 1080 width.
    hud->ResourceLabelContainer = row({16, 14, 3 * kLabelWidth + 2 * kLabelSpacing, kLabelHeight});
    hud->ResourceLabelContainer2 = row({16, 148, 2 * kLabelWidth + kLabelSpacing, kLabelHeight});

    // The place of a third label in the second row: 16 + 2 * 354 = 724. The crystal button takes
    // it together with Back.
    const float shopX = 16 + 2 * (kLabelWidth + kLabelSpacing);
    hud->ShopButton =
        AddButton(scene, hud, "0", {shopX, 148, 190, kLabelHeight}, kDarkColor, kWaxColor);
    // Its face is a picture and a count; scripts and the dump call it by what it counts.
    hud->ShopButton->automationLabel = "Crystals";
    // Room for four characters of the count ("123M"): larger counts are shortened to fit.
    if (auto* count = hud->ShopButton->FindInChildren<engine::Text>()) {
        // Starts right of the crystal picture, which ends at 66, and ends at 186, inside the 190
        // wide button. ShowNumber measures against this width when it decides whether to shorten.
        count->SetRect(70, 0, 116, kLabelHeight);
        count->fontSize = 40.0f;
        count->halign = engine::HAlign::Left;
    }
    auto* crystal = AddWidget<engine::Image>(scene, hud->ShopButton, {8, 26, 58, 68});
    crystal->preserveAspect = true;
    // Lets a tap on the picture reach the button beneath it.
    crystal->raycastTarget = false;
    if (ResourceManager* r = hive.Resources())
        crystal->picture = r->PremiumSprite;
    // Keep holds the subscription with the HUD. The count is read from the save on each press, so
    // the message is current.
    hud->Keep(hud->ShopButton->onClick.Subscribe([hud] {
        if (const SaveData* save = SaveOf(*hud))
            ShowToast(fmt::format("Crystals {}: the throne's fast-forwards and wax cost one each",
                                  save->PremiumCurrency));
    }));
    // Back takes what is left of the row: 724 + 190 + 14 = 928, and 1064 - 928 = 136 wide, ending
    // in line with the labels above.
    const float backX = shopX + 190 + kLabelSpacing;
    hud->BackButton = AddButton(scene, hud, "Back", {backX, 148, 1064 - backX, kLabelHeight},
                                engine::Color::Rgb(0xF2E2BA), kDarkColor);
    hud->Keep(hud->BackButton->onClick.Subscribe([hud] { hud->BackToMenu(); }));

    // The fast-forward timers run in a row under the bar.
    if (LevelManager* levels = hive.Levels(); levels && levels->FastForwardContainer) {
        // The container comes from the level manager and is moved under the HUD, 14 below the bar.
        levels->FastForwardContainer->SetParent(hud);
        levels->FastForwardContainer->SetRect(16, kTopBarHeight + 14, 600, 110);
    }

    // The garden round the hive is a press away, whether or not something is selected.
    if (InputManager* input = hive.PointerInput();
        input && input->PinchZoom && input->PinchZoom->Surroundings)
        hud->ViewButton = GardenButton::Create(scene, hud, kGardenButtonRect, *input->PinchZoom);

    // The selection panel.
    auto* panel = AddWidget<engine::Widget>(scene, hud, kSelectionPanelRect);
    panel->SetName("SelectionPanel");
    hud->SelectionPanel = panel;
    const float panelW = kSelectionPanelRect.w, panelH = kSelectionPanelRect.h;
    // The honey panel lies under the wax one, which starts 8 lower, so a honey-coloured edge shows
    // along the top.
    AddPanel(scene, panel, {0, 0, panelW, panelH}, kHoneyColor, true);
    AddPanel(scene, panel, {0, 8, panelW, panelH - 8}, kWaxColor, false);

    // A button without a label, with the thing's image inside it. The image ignores taps, so
    // pressing it lands on the button and calls SelectedImageClicked.
    auto* picture = AddButton(scene, panel, "", {28, 30, 210, 210}, kFrameColor, kWaxColor);
    picture->SetName("SelectedItemPicture");
    picture->automationLabel = "Selected Picture";
    hud->SelectedItemImage = AddWidget<engine::Image>(scene, picture, {});
    hud->SelectedItemImage->Stretch(14, 14, 14, 14);
    hud->SelectedItemImage->preserveAspect = true;
    hud->SelectedItemImage->raycastTarget = false;
    hud->Keep(picture->onClick.Subscribe([hud] { hud->SelectedImageClicked(); }));

    hud->SelectedItemText =
        AddText(scene, panel, "", {262, 30, 560, 84}, kSelectedNameSize, kDarkColor);
    hud->SelectedItemText->halign = engine::HAlign::Left;
    hud->SelectedItemDescription =
        AddText(scene, panel, "", {262, 196, 760, 56}, 38.0f, kDarkColor.WithAlpha(0.8f));
    hud->SelectedItemDescription->halign = engine::HAlign::Left;

    hud->PopulationBg = AddPanel(scene, panel, {262, 130, 190, 64}, kHoneyColor, false);
    hud->PopulationText = AddText(scene, hud->PopulationBg, "", {}, 38.0f, kDarkColor);
    hud->PopulationText->Stretch();

    hud->Progressable = AddPanel(scene, panel, {472, 144, 350, 36}, kTrackColor, false);
    hud->ProgressableFill = AddWidget<engine::Image>(scene, hud->Progressable, {});
    // Inset by 5 on each side, so the track stays visible as a frame around the fill.
    // RefreshProgress sets how much of it is drawn.
    hud->ProgressableFill->Stretch(5, 5, 5, 5);
    hud->ProgressableFill->color = kHoneyColor;
    hud->ProgressableFill->fillMethod = engine::FillMethod::Horizontal;
    hud->ProgressableFill->raycastTarget = false;

    hud->TrashButton = LongHoldButton::Create(scene, panel, "Trash", {846, 30, 206, 130});
    hud->TrashButton->color = kTrashColor;
    if (auto* label = hud->TrashButton->FindInChildren<engine::Text>())
        label->color = kWaxColor;
    hud->TrashSlider = AddWidget<engine::Slider>(scene, panel, {846, 172, 206, 44});
    // The slider only displays the remaining hold time; with taps off the player cannot drag it.
    hud->TrashSlider->raycastTarget = false;
    hud->TrashSlider->trackColor = kTrackColor;
    hud->TrashSlider->fillColor = kTrashColor;
    hud->TrashSlider->handleColor = kDarkColor;
    hud->TrashSlider->SetValueWithoutNotify(1.0f);

    // Two rows fit: 2 * 170 + 16 = 356, ending at 618 of the panel's 630. From the seventh action
    // on the list has to scroll.
    hud->ActionButtonContainer = AddWidget<engine::ListLayout>(
        scene, panel, {20, 262, panelW - 40, 2 * kActionButtonHeight + kActionButtonSpacing});
    hud->ActionButtonContainer->spacing = kActionButtonSpacing;
    hud->ActionButtonContainer->scrollable = true;

    // Over the comb, above the selection panel, while a greyed-out action is held.
    hud->AbilityDetailsPanel = AbilityDetailsPanel::Create(scene, hud, {90, 870, 900, 400});
    hud->AbilityDetailsPanel->SetActive(false);
    hud->ResourceDetailsPanel = ResourceDetails::Create(scene, hud, {190, 300, 700, 170});
    hud->ResourceDetailsPanel->SetActive(false);

    // Not a child of the HUD: it is drawn in world coordinates, at the selected thing's position.
    hud->SelectionIndicator = scene.Create<SelectionMarker>();
    hud->SelectionIndicator->SetName("SelectionIndicator");
    hud->SelectionIndicator->SetActive(false);

    // Closed until OnItemSelected opens it.
    panel->SetActive(false);
    CreateGoalStrip(scene, GoalScreen::Hive, hud);
    return hud;
}

}  // namespace game
