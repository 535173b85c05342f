/*
 * Runs the garden tab, where seeds are planted as flowers and grown flowers are harvested or dug
 * up. ActivateTab rebuilds one card per usable record in the save, and from then on each card
 * works out its own countdown from its start time every frame. A completed hold on a card passes
 * to the tab, which changes the save first and only then plays a flash. Planting follows the same
 * order, with discovering_ blocking a second planting until the flash has ended. UpdateUI and
 * FlowersChanged bring the seed box and the bonuses back in line after a change.
 */
#include "menu/items_tab.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "menu/menu_context.h"
#include "menu/menu_feedback.h"
#include "record/game_loader.h"
#include "record/game_time.h"
#include "record/text_formats.h"
#include "ui/dialogs.h"
#include "ui/shared_services.h"
#include "ui/tips.h"
#include "ui/toast.h"
#include "ui/widget_helpers.h"
#include "upgrades/common_upgrades.h"
#include "upgrades/flower_kinds.h"
#include "upgrades/upgrade_helper.h"

namespace game {

namespace {

constexpr engine::Color kCardColor = engine::Color::Rgb(0x3A2C1E);
constexpr engine::Color kMuted = engine::Color::Rgb(0xC9BCA4);
constexpr engine::Color kTrackColor = engine::Color::Rgb(0x4A3A2A);
constexpr engine::Color kGrowColor = engine::Color::Rgb(0x8BC96F);
constexpr engine::Color kDigColor = engine::Color::Rgb(0x8A5A3C);

constexpr float kHoldSeconds = 1.0f;
constexpr float kWidth = 1040.0f;
constexpr float kLeft = 20.0f;
// The row height includes the gap below the card: the visible panel is 318 - 18 = 300 high. That
// is why the list itself uses a spacing of 0.
constexpr float kCardHeight = 318.0f;
constexpr float kCardGap = 18.0f;
constexpr float kTextLeft = 200.0f;

// Null while no save is loaded, so callers test the result before using it.
SaveData* Save(const engine::Object& at) {
    return MenuSaveOf(at);
}

// The share of the hold still to go, so the bar runs from full to empty: 0.25 s left of 1 s gives
// 0.25. A hold without a length gives 0 instead of dividing by zero.
float HoldShare(const LongHoldButton& button) {
    return button.TimeMax() > 0 ? std::clamp(button.TimeLeft / button.TimeMax(), 0.0f, 1.0f) : 0.0f;
}

// Makes an empty card with its buttons wired up. It shows nothing useful until Setup gives it a
// flower, and the caller must also set ID and StartTime before the countdown means anything.
CollectibleItem* MakeItemRow(engine::Scene& scene, engine::ListLayout& list) {
    auto* row = scene.Create<CollectibleItem>();
    row->SetName("CollectibleItem");
    row->SetParent(&list);
    row->sizeDelta = {kWidth, kCardHeight};
    auto* card = AddPanel(scene, row, {0, 0, kWidth, kCardHeight - kCardGap}, kCardColor, true);
    row->ItemImage = AddWidget<engine::Image>(scene, card, {20, 20, 160, 160});
    // The picture takes no taps itself, leaving them to the area laid over it.
    row->ItemImage->raycastTarget = false;
    row->ItemImage->preserveAspect = true;
    // The picture and the words of the card, above its buttons.
    row->PictureArea = AddToastArea(scene, card, {0, 0, 770, 184}, "", [row] {
        // The text is put together on request, because the definition is still null while the card
        // is being built.
        return row->ItemDefinition ? fmt::format("{}: {}", row->ItemDefinition->ItemName(),
                                                 row->ItemDefinition->Description())
                                   : std::string();
    });
    row->Title = AddAlignedText(scene, card, "", {kTextLeft, 14, 560, 64}, 46, kWaxColor,
                                engine::HAlign::Left, true);
    row->Description = AddAlignedText(scene, card, "", {kTextLeft, 78, 560, 110}, 30, kMuted);
    row->Description->wrap = true;
    row->Description->valign = engine::VAlign::Top;

    // Countdown, bar and tap area share this parent, so Setup can hide them with one call for a
    // flower that is not harvested.
    row->TimerObject = AddWidget<engine::Widget>(scene, card, {780, 20, 240, 110});
    // The countdown and its bar say when the flower can be harvested.
    AddToastArea(scene, row->TimerObject, {0, 0, 240, 110}, "Countdown", [row] {
        // TimeLeftText is created only after this lambda, hence the test for it as well as for the
        // definition.
        if (!row->ItemDefinition || !row->TimeLeftText)
            return std::string();
        const std::string name = row->ItemDefinition->ItemName();
        return row->HarvestAvailible ? fmt::format("{} is grown: hold Harvest for its reward", name)
                                     : fmt::format("{} grows: it can be harvested in {}", name,
                                                   row->TimeLeftText->text);
    });
    row->TimeLeftText = AddAlignedText(scene, row->TimerObject, "", {0, 0, 240, 60}, 44,
                                       kHoneyColor, engine::HAlign::Right, true);
    row->ProgressSlider =
        AddProgressBar(scene, row->TimerObject, {0, 70, 240, 30}, kTrackColor, kGrowColor);

    // The hold's strip: what is held, and its bar running out.
    row->HoldText = AddAlignedText(scene, card, "", {20, 196, 470, 40}, 34, kHoneyColor,
                                   engine::HAlign::Left, true);
    // Both hold bars occupy the same rectangle. HarvestStart and TrashStart each hide the other's
    // bar, so one of them shows at a time.
    row->HarvestSlider = AddProgressBar(scene, card, {20, 244, 470, 28}, kTrackColor, kHoneyColor);
    row->TrashSlider = AddProgressBar(scene, card, {20, 244, 470, 28}, kTrackColor, kDigColor);
    row->HoldText->SetActive(false);

    row->HarvestButton = AddHoldButton(scene, card, "Harvest", {510, 186, 250, 96}, kHoldSeconds,
                                       kHoneyColor, kDarkColor, 40.0f);
    row->Trash = AddHoldButton(scene, card, "Dig Up", {776, 186, 244, 96}, kHoldSeconds, kDigColor,
                               kWaxColor, 40.0f);

    CollectibleItem* self = row;
    row->Keep(row->HarvestButton->onDown.Subscribe([self] { self->HarvestStart(); }));
    row->Keep(row->HarvestButton->onUp.Subscribe([self] { self->HarvestCancel(); }));
    row->Keep(row->HarvestButton->onFinish.Subscribe([self] { self->HarvestFinish(); }));
    // Greyed out, a tap says when it can be harvested.
    row->Keep(row->HarvestButton->onDisabledClick.Subscribe([self] {
        // The countdown text is empty until the first Refresh; without this test the toast would
        // end after "ready in".
        if (self->TimeLeftText && !self->TimeLeftText->text.empty())
            ShowToast("Not grown yet: ready in " + self->TimeLeftText->text);
    }));
    row->Keep(row->Trash->onDown.Subscribe([self] { self->TrashStart(); }));
    row->Keep(row->Trash->onUp.Subscribe([self] { self->TrashCancel(); }));
    row->Keep(row->Trash->onFinish.Subscribe([self] { self->TrashFinished(); }));

    row->TrashSlider->SetActive(false);
    // The button starts disabled and its bar hidden; Refresh is what enables it once the flower is
    // grown.
    row->DisableHarvest();
    return row;
}

}  // namespace

// Hours are neither padded nor wrapped at a day: 3725 s gives 1:02:05 and 90000 s gives 25:00:00.
// Fractions of a second are dropped, so the last moment before "Ready" reads 0:00:00. The span
// must not be negative, which Refresh ensures by handling finished flowers first.
std::string FormatCountdown(engine::Ticks remaining) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(remaining).count();
    return fmt::format("{}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// --- one flower's card ---

void CollectibleItem::Setup(std::shared_ptr<const CollectibleItemDefinition> def,
                            ItemsTab* parent) {
    ItemDefinition = std::move(def);
    Parent = parent;
    // Without a definition the card stays blank, and Refresh leaves it alone too.
    if (!ItemDefinition)
        return;
    ItemImage->SetPicture(ItemDefinition->ItemSprite(GetEngine().Pictures()));
    Title->text = ItemDefinition->ItemName();
    Description->text = std::string(ItemDefinition->Description());
    // The label carries the flower's name, so the areas of different kinds can be told apart.
    PictureArea->automationLabel = "About " + Title->text;
    TimerObject->SetActive(ItemDefinition->IsActive());
    // A flower that gives a bonus has nothing to harvest.
    HarvestButton->SetActive(ItemDefinition->IsActive());
}

// Ends the harvestable state, both for a new card and after a harvest. Refresh turns it on again,
// but only when the time since StartTime covers the growing time.
void CollectibleItem::DisableHarvest() {
    HarvestAvailible = false;
    HarvestButton->interactable = false;
    HarvestSlider->SetActive(false);
}

void CollectibleItem::Refresh() {
    if (!ItemDefinition)
        return;
    const engine::Ticks grow = ItemDefinition->PrepareTime();
    // The remaining time is worked out from the clock, not counted down, so a card is right
    // however long it went without updates. A flower that needs 2 h and started 30 min ago has 1 h
    // 30 min left, and its bar stands at 0.25.
    engine::Ticks remaining = grow - (UtcNow() - StartTime);
    if (remaining <= engine::Ticks{0}) {
        remaining = engine::Ticks{0};
        // The button is enabled only at the moment of becoming ready. Refresh never takes the
        // state back; that is left to DisableHarvest.
        if (!HarvestAvailible) {
            HarvestAvailible = true;
            HarvestButton->interactable = true;
        }
        TimeLeftText->text = "Ready";
    } else {
        TimeLeftText->text = FormatCountdown(remaining);
    }
    // The division is done in double because tick counts can be too large for a float to hold
    // exactly. A flower with no growing time shows a full bar.
    ProgressSlider->SetValueWithoutNotify(
        grow > engine::Ticks{0}
            ? static_cast<float>(static_cast<double>((grow - remaining).count()) /
                                 static_cast<double>(grow.count()))
            : 1.0f);
}

void CollectibleItem::Update() {
    // The bars move only during a hold; the start handlers have already shown them and filled them
    // up.
    if (Trash->Holding)
        TrashSlider->SetValueWithoutNotify(HoldShare(*Trash));
    if (HarvestButton->Holding)
        HarvestSlider->SetValueWithoutNotify(HoldShare(*HarvestButton));
    Refresh();
}

void CollectibleItem::HarvestStart() {
    HoldText->text = "Harvest";
    HoldText->SetActive(true);
    TrashSlider->SetActive(false);
    // Filled before it is shown, so the bar does not appear for a frame at the level where the
    // last hold stopped.
    HarvestSlider->SetValueWithoutNotify(1.0f);
    HarvestSlider->SetActive(true);
}

void CollectibleItem::HarvestCancel() {
    HarvestSlider->SetActive(false);
    HoldText->SetActive(false);
}

void CollectibleItem::HarvestFinish() {
    // The strip is cleared here as well as on release, so a finished hold does not depend on a
    // release event to tidy up.
    HarvestCancel();
    if (!HarvestAvailible)
        return;
    // The new start is set before the tab is told, because ItemHarvested passes it on to be
    // stored. It also has to move along with DisableHarvest: with the old start, the next Refresh
    // would enable the button again at once.
    StartTime = UtcNow();
    DisableHarvest();
    if (Parent)
        Parent->ItemHarvested(*this);
}

void CollectibleItem::TrashStart() {
    HoldText->text = "Reclaim Seed";
    HoldText->SetActive(true);
    HarvestSlider->SetActive(false);
    TrashSlider->SetValueWithoutNotify(1.0f);
    TrashSlider->SetActive(true);
}

void CollectibleItem::TrashCancel() {
    TrashSlider->SetActive(false);
    HoldText->SetActive(false);
}

void CollectibleItem::TrashFinished() {
    TrashCancel();
    // A card can be dug up once. The flag is never cleared, so a second finish cannot send the
    // same flower to ItemTrashed again.
    if (trashed)
        return;
    trashed = true;
    if (Parent)
        Parent->ItemTrashed(*this);
}

// --- the tab ---

bool ItemsTab::Availible() const {
    const SaveData* save = Save(*this);
    return save && save->FeatureProgress.ShowItem;
}

void ItemsTab::Start() {
    // Puts the planting strip into its idle state before the first frame.
    AscendCancel();
    if (SharedServices* common = MenuServicesOf(*this))
        Keep(common->DataChanged.Subscribe([this] {
            // The garden's own refresh; elsewhere the run's flowers are rebuilt by their keeper.
            if (!ActiveInHierarchy())
                return;
            FlowersChanged();
        }));
    // Adds the garden's state to the engine's dump under "items".
    Keep(GetEngine().DumpRequested.Subscribe(
        [this](nlohmann::ordered_json& state) { state["items"] = Describe(); }));
}

void ItemsTab::Update() {
    if (Ascending)
        AscendSlider->SetValueWithoutNotify(HoldShare(*DiscoverButton));
}

void ItemsTab::ActivateTab() {
    // Rows returns a separate vector, so removing cards does not disturb this loop.
    for (CollectibleItem* row : Rows())
        RemoveWidget(*row);
    if (const SaveData* save = Save(*this)) {
        // The cards follow the save game's records, which the bonuses are rebuilt from too.
        for (const ItemData& item : save->Items) {
            auto def = UpgradeUtil::MakeItem(item.TemplateID);
            // A record whose template is not recognised gets no card; the record itself stays in
            // the save.
            if (!def)
                continue;
            CollectibleItem* row = MakeItemRow(GetScene(), *ItemContainer);
            row->Setup(std::move(def), this);
            row->ID = item.ID;
            const auto start = ParseSaveTime(item.StartPrepareTime);
            // A start time that cannot be read counts as now, so the card shows the full growing
            // time instead of a ready flower.
            row->StartTime = start ? start->utc : UtcNow();
            // A flower grown while the game was closed is ready in the first frame.
            row->Refresh();
        }
    }
    UpdateUI();
    if (SaveData* save = Save(*this))
        TipHelper::LoadTips(this, TipDialogue::ItemSelected, save->TutorialProgress.ItemSelected,
                            nullptr);
}

void ItemsTab::AscendStart() {
    // While this is set, Update drives the strip's bar from the Discover button's remaining hold
    // time.
    Ascending = true;
    AscendSlider->SetValueWithoutNotify(1.0f);
    AscendPanel->SetActive(true);
}

void ItemsTab::AscendCancel() {
    Ascending = false;
    if (AscendPanel)
        AscendPanel->SetActive(false);
}

void ItemsTab::DiscoverItemClicked() {
    AscendCancel();
    SaveData* save = Save(*this);
    // A second planting is refused while the first is being revealed, and without a save there is
    // no seed to spend.
    if (discovering_ || !save)
        return;
    // The flower is the player's from this frame on, stored with the seed it cost; the flash
    // only reveals it, and its card comes when the flash ends.
    const FlowerDiscovery planted = DiscoverFlower(*save, GetEngine().Rng(), UtcNow());
    // Nothing was planted, so there is nothing to reveal and the button stays as it was.
    if (!planted.Done())
        return;
    DiscoverButton->interactable = false;
    Reveal(planted);
}

void ItemsTab::Reveal(const FlowerDiscovery& planted) {
    // Must be set before FlowersChanged: that runs UpdateUI, which would enable the button again
    // if enough seeds were left.
    discovering_ = true;
    FlowersChanged();
    PlayMenuSound("UpgradePurchased");
    // The flash outlasts this call and the tab may be destroyed meanwhile, so the callback holds a
    // handle and checks it instead of keeping a bare pointer.
    engine::Handle<ItemsTab> self(this);
    const std::shared_ptr<const CollectibleItemDefinition> def = planted.Flower;
    // The callback copies the id and the planting time because planted belongs to the caller and
    // is gone by the time the flash ends. Sharing the definition keeps it alive until then.
    FlashReward(
        GetEngine(), def->ItemName(),
        [self, def, id = planted.Id, now = planted.Planted] {
            if (ItemsTab* tab = self.Get(); tab && !tab->IsDestroyed()) {
                // A tab opened again meanwhile has its card already.
                const auto rows = tab->Rows();
                const bool shown =
                    std::any_of(rows.begin(), rows.end(),
                                [&id](const CollectibleItem* r) { return r->ID == id; });
                if (!shown) {
                    CollectibleItem* row = tab->AddDiscoveredItem(def);
                    row->ID = id;
                    // The flower has been growing since it was planted, so the time the flash took
                    // counts towards its growth.
                    row->StartTime = now;
                    row->Refresh();
                }
                // Cleared before UpdateUI, which reads it to decide whether Discover can be held
                // again.
                tab->discovering_ = false;
                tab->UpdateUI();
            }
            // Announced even when the tab is gone, since the save has changed for other listeners
            // too.
            InvokeDataChanged();
        },
        def->ItemSprite(GetEngine().Pictures()));
}

// The returned card still lacks its ID and StartTime; the caller sets both and then calls Refresh.
CollectibleItem* ItemsTab::AddDiscoveredItem(std::shared_ptr<const CollectibleItemDefinition> def) {
    CollectibleItem* row = MakeItemRow(GetScene(), *ItemContainer);
    row->Setup(std::move(def), this);
    return row;
}

void ItemsTab::ItemHarvested(CollectibleItem& row) {
    SaveData* save = Save(*this);
    if (!save || !row.ItemDefinition)
        return;
    engine::Engine& engine = GetEngine();
    // The reward is paid and stored in this frame; the flash only announces it.
    const FlowerHarvest harvested =
        HarvestFlower(*save, *row.ItemDefinition, row.ID, row.StartTime, engine.Rng());
    // Without an outcome there is no reward to announce.
    if (!harvested.Outcome)
        return;
    // Listeners are told only when the harvest reports a change, while the flash plays for any
    // outcome.
    if (harvested.Outcome->Changed)
        InvokeDataChanged();
    FlashReward(engine, harvested.Outcome->FlashText, nullptr,
                row.ItemDefinition->ItemSprite(engine.Pictures()));
}

void ItemsTab::ItemTrashed(CollectibleItem& row) {
    // Copied first, because the card is removed before the save is changed and its own ID should
    // not be read after that.
    const std::string id = row.ID;
    row.Trash->interactable = false;
    RemoveWidget(row);
    PlayMenuSound("TabClick");
    // The flower and its bonus go in this frame, and the seed comes back stored with them.
    if (SaveData* save = Save(*this))
        DigUpFlower(*save, id);
    // Has to follow the change to the save: the bonuses are rebuilt from its records, and the
    // flower must be gone from them by then.
    FlowersChanged();
    engine::Handle<ItemsTab> self(this);
    FlashReward(GetEngine(), "Reclaim Seed", [self] {
        if (ItemsTab* tab = self.Get(); tab && !tab->IsDestroyed())
            tab->UpdateUI();
    });
}

// For changes to the set of flowers, where the bonuses have to be worked out again; UpdateUI alone
// is enough when only the seed box or the button is affected.
void ItemsTab::FlowersChanged() {
    UpdateUI();
    if (UpgradeHelper* helper = UpgradeHelper::Instance())
        helper->RecalculateBonuses();
}

void ItemsTab::UpdateUI() {
    const SaveData* save = Save(*this);
    const int seeds = save ? save->SeedCount : 0;
    SeedCountText->text = fmt::format("Seeds: {}", seeds);
    SeedCostText->text = fmt::format("{}", kSeedCost);
    // Two conditions can grey out the button, too few seeds or a reveal still running. The toast
    // for a greyed-out tap tells them apart through Discovering().
    DiscoverButton->interactable = seeds >= kSeedCost && !discovering_;
    // This goes beyond the labels: it also has CommonUpgrades restore its items, so UpdateUI is
    // not purely a redraw.
    if (CommonUpgrades* common = CommonUpgrades::Instance())
        common->RestoreItems();
}

// Gives the live cards in list order. Other widgets are passed over, and so are cards already
// marked as destroyed that the list may still hold. The vector is a copy, so callers may remove
// cards while going through it.
std::vector<CollectibleItem*> ItemsTab::Rows() const {
    std::vector<CollectibleItem*> rows;
    if (!ItemContainer)
        return rows;
    for (const auto& child : ItemContainer->Children())
        if (auto* row = dynamic_cast<CollectibleItem*>(child.Get()); row && !row->IsDestroyed())
            rows.push_back(row);
    return rows;
}

// Reports the garden as the cards show it, with names and countdowns taken from their texts.
// Without a save the seeds read 0, and without an upgrade helper the bonus object stays empty.
nlohmann::ordered_json ItemsTab::Describe() const {
    nlohmann::ordered_json items;
    const SaveData* save = Save(*this);
    items["seeds"] = save ? save->SeedCount : 0;
    auto rows = nlohmann::ordered_json::array();
    for (const CollectibleItem* row : Rows()) {
        if (!row->ItemDefinition)
            continue;
        // Harvest needs the button both enabled and shown: Refresh also enables it on a flower
        // that only gives a bonus, where Setup has hidden it.
        rows.push_back(
            {{"kind", std::string(row->ItemDefinition->TemplateID())},
             {"name", row->Title->text},
             {"countdown", row->TimeLeftText->text},
             {"harvest", row->HarvestButton->interactable && row->HarvestButton->ActiveSelf()}});
    }
    items["rows"] = rows;
    nlohmann::ordered_json bonus = nlohmann::ordered_json::object();
    if (const UpgradeHelper* helper = UpgradeHelper::Instance()) {
        const UpgradeEffect& b = helper->Bonus;
// The field's name becomes the key as it is spelled, so renaming a field also renames its entry in
// the dump.
#define COMBWRIGHT_BONUS_FIELD(name) bonus[#name] = b.name
        COMBWRIGHT_BONUS_FIELD(BeesWaxCollectedPerHarvestPercent);
        COMBWRIGHT_BONUS_FIELD(BeesWaxStoragePerBankPercantage);
        COMBWRIGHT_BONUS_FIELD(HexBuildTimeReductionPercent);
        COMBWRIGHT_BONUS_FIELD(HexBuildCostReductionPercent);
        COMBWRIGHT_BONUS_FIELD(NectarCollectedPerHarvestPercent);
        COMBWRIGHT_BONUS_FIELD(NectarStoragePerFlower);
        COMBWRIGHT_BONUS_FIELD(NectarStorageBuildTimeReductionPercent);
        COMBWRIGHT_BONUS_FIELD(NectarStorageBuildCostReductionPercent);
        COMBWRIGHT_BONUS_FIELD(HouseBuildTimeReductionPercent);
        COMBWRIGHT_BONUS_FIELD(HouseBuildCostReductionPercent);
        COMBWRIGHT_BONUS_FIELD(BankBuildCostReductionPercent);
        COMBWRIGHT_BONUS_FIELD(BankBuildTimetReductionPercent);
        COMBWRIGHT_BONUS_FIELD(HoneyBuildCostReductionPercent);
        COMBWRIGHT_BONUS_FIELD(HoneyBuildTimeReductionPercent);
        COMBWRIGHT_BONUS_FIELD(ResourceUpgradeCostReductionPercent);
        COMBWRIGHT_BONUS_FIELD(BeeUpgradeCostReductionPercent);
        COMBWRIGHT_BONUS_FIELD(FastForwardTimeBonusMinutes);
#undef COMBWRIGHT_BONUS_FIELD
    }
    items["bonus"] = bonus;
    return items;
}

ItemsTab* BuildItemsTab(engine::Scene& scene, engine::Widget* parent) {
    UseRunMenu(scene);
    // The pictures are registered before any card exists, since Setup asks for a flower's picture
    // straight away.
    RegisterFlowerPictures(scene.GetEngine().Pictures());

    auto* tab = scene.Create<ItemsTab>();
    tab->SetName("ItemsTab");
    tab->SetParent(parent);
    tab->SetRect(kMenuTabRect);

    // The seed box: how many seeds, what a discovery costs, and the hold that spends one.
    auto* head = AddPanel(scene, tab, {kLeft, 12, kWidth, 170}, kCardColor, true);
    // The box but its button: what seeds are and where more come from.
    AddToastArea(scene, head, {0, 0, 630, 170}, "About Seeds", [tab] {
        const SaveData* save = Save(*tab);
        return fmt::format(
            "Seeds {}: holding Discover plants one as a new flower; the lab's "
            "research buys more",
            save ? save->SeedCount : 0);
    });
    AddAlignedText(scene, head, "Garden", {30, 10, 500, 70}, 56, kHoneyColor, engine::HAlign::Left,
                   true);
    tab->SeedCountText = AddAlignedText(scene, head, "Seeds: 0", {30, 90, 330, 60}, 42, kWaxColor);
    AddAlignedText(scene, head, "Cost", {370, 96, 110, 50}, 34, kMuted, engine::HAlign::Right);
    // The cost shown here is only a starting text; UpdateUI writes the real kSeedCost over it.
    tab->SeedCostText = AddAlignedText(scene, head, "1", {490, 90, 80, 60}, 42, kWaxColor,
                                       engine::HAlign::Left, true);
    tab->DiscoverButton = AddHoldButton(scene, head, "Discover", {640, 25, 380, 120}, kHoldSeconds,
                                        kHoneyColor, kDarkColor, 40.0f);
    tab->DiscoverButton->SetTimeMax(kHoldSeconds);

    // The strip has its own space between the box, which ends at 182, and the list, which starts
    // at 270, so showing it moves nothing.
    auto* ascend = AddPanel(scene, tab, {kLeft, 190, kWidth, 70}, kCardColor, true);
    AddAlignedText(scene, ascend, "Planting a seed...", {24, 0, 440, 70}, 36, kHoneyColor,
                   engine::HAlign::Left, true);
    tab->AscendSlider = AddProgressBar(scene, ascend, {470, 20, 546, 30}, kTrackColor, kHoneyColor);
    tab->AscendPanel = ascend;

    tab->ItemContainer =
        AddWidget<engine::ListLayout>(scene, tab, {kLeft, 270, kWidth, 1500 - 270});
    tab->ItemContainer->axis = engine::ListLayout::Axis::Vertical;
    tab->ItemContainer->scrollable = true;
    tab->ItemContainer->spacing = 0;

    // Pressing shows the strip, letting go hides it, and only a hold kept to its end plants a
    // seed.
    tab->Keep(tab->DiscoverButton->onDown.Subscribe([tab] { tab->AscendStart(); }));
    tab->Keep(tab->DiscoverButton->onUp.Subscribe([tab] { tab->AscendCancel(); }));
    tab->Keep(tab->DiscoverButton->onFinish.Subscribe([tab] { tab->DiscoverItemClicked(); }));
    tab->Keep(tab->DiscoverButton->onDisabledClick.Subscribe([tab] {
        ShowToast(tab->Discovering() ? "A seed is being planted"
                                     : "Discover needs a flower seed: buy one in the lab");
    }));
    ascend->SetActive(false);
    return tab;
}

}  // namespace game
