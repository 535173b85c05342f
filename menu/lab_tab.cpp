/*
 * Builds and runs the lab tab, where honey buys upgrade levels. BuildLabTab lays out two panels,
 * an unlock offer and the lab proper, and UpgradeButtonClicked shows one of them according to
 * LabStarted in the save. It also fills the list with one card for each upgrade of the chosen
 * category. A tap on a buy button goes from the card to Purchase, which changes the save first and
 * then plays a flash whose callback finishes the work. While a flash runs, purchasing_ blocks
 * further buying, so each path that sets it must clear it in its callback. The chosen category is
 * held in the run menu's state, not in the tab.
 */
#include "menu/lab_tab.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/saturating.h"
#include "hive/hive_pictures.h"
#include "menu/menu_context.h"
#include "menu/menu_feedback.h"
#include "menu/run_menu.h"
#include "menu/upgrade_icons.h"
#include "operations/lab.h"
#include "record/game_loader.h"
#include "ui/dialogs.h"
#include "ui/fly_to_counter.h"
#include "ui/shared_services.h"
#include "ui/tips.h"
#include "ui/toast.h"
#include "ui/widget_helpers.h"

namespace game {

namespace {

constexpr engine::Color kCardColor = engine::Color::Rgb(0x3A2C1E);
constexpr engine::Color kCardCompleteColor = engine::Color::Rgb(0x33402A);
constexpr engine::Color kCardPulseColor = engine::Color::Rgb(0x8A6A2E);
constexpr engine::Color kCompleteColor = engine::Color::Rgb(0x8BC96F);
constexpr engine::Color kMuted = engine::Color::Rgb(0xC9BCA4);
constexpr engine::Color kTrackColor = engine::Color::Rgb(0x4A3A2A);

// Three category buttons and their two gaps fill this width exactly: 3 * 336 + 2 * 16 = 1040. A
// change to one of these numbers needs the others to follow.
constexpr float kWidth = 1040.0f;
constexpr float kLeft = 20.0f;
// The category buttons: two rows of three.
constexpr int kCategoryColumns = 3;
constexpr float kCategoryWidth = 336.0f;
constexpr float kCategoryHeight = 118.0f;
constexpr float kCategoryGap = 16.0f;
constexpr float kMarkerRim = 8.0f;
// The height of a whole row including the gap below it: the visible card is 250 - 18 = 232 high.
// That is why the list itself is built with a spacing of 0.
constexpr float kCardHeight = 250.0f;
constexpr float kCardGap = 18.0f;
constexpr float kBuyWidth = 230.0f;
constexpr float kBuyHeight = 120.0f;
// The card's texts, between the picture and the buy button.
constexpr float kTextLeft = 196.0f;
// 1040 - 196 - 230 - 44 = 570, so the texts end at 766, which is 20 before the buy button's left
// edge at 786.
constexpr float kTextWidth = kWidth - kTextLeft - kBuyWidth - 44.0f;

SaveData* Save(const engine::Object& at) {
    return MenuSaveOf(at);
}

// Without a save this reads as 0 honey, so the checks built on it come out as "cannot afford" and
// the callers need no null test of their own.
int32_t Honey(const engine::Object& at) {
    const SaveData* save = Save(at);
    return save ? save->CurrentRunData.CurrentHoney : 0;
}

engine::PictureId HoneyPicture(engine::Engine& engine) {
    return RegisterHivePictures(engine.Pictures()).HoneyIcon;
}

// Falls back to default-constructed colors when the menu has no shared services, so building and
// refreshing the tab don't depend on them.
Colors GameColors(const engine::Object& at) {
    const SharedServices* shared = MenuServicesOf(at);
    return shared ? shared->GameColors : Colors{};
}

// A picture that leaves the pointer to what lies under it.
engine::Image* AddPicture(engine::Scene& scene, engine::Widget* parent, engine::Rect rect,
                          std::string_view path) {
    auto* image = AddWidget<engine::Image>(scene, parent, rect);
    image->raycastTarget = false;
    image->preserveAspect = true;
    image->SetPicture(path);
    return image;
}

// One upgrade's card: picture, name and level, description, and the buy button with the honey
// before its price.
Upgrade* MakeUpgradeRow(engine::Scene& scene, engine::ListLayout& list, HoneyTabFunctions& lab) {
    // The row starts without an upgrade: its texts and pictures are blank until Setup fills them,
    // so the handlers below have to cope with an empty UpgradeInfo.
    auto* row = scene.Create<Upgrade>();
    row->SetName("Upgrade");
    row->SetParent(&list);
    row->sizeDelta = {kWidth, kCardHeight};
    row->Lab = &lab;
    row->Card = AddPanel(scene, row, {0, 0, kWidth, kCardHeight - kCardGap}, kCardColor, true);
    const float inner = kCardHeight - kCardGap;
    row->UpgradeImage = AddPicture(scene, row->Card, {20, (inner - 160) / 2, 160, 160}, "");
    // The card but its buy button: a tap on its picture or its words says what it is.
    row->PictureArea = AddToastArea(scene, row->Card, {0, 0, kWidth - kBuyWidth - 30, inner}, "",
                                    [row] { return row->About(); });
    row->UpgradeTitleText = AddAlignedText(scene, row->Card, "", {kTextLeft, 20, kTextWidth, 96},
                                           40, kWaxColor, engine::HAlign::Left, true);
    row->UpgradeTitleText->wrap = true;
    row->UpgradeTitleText->valign = engine::VAlign::Top;
    row->UpgradeDescriptionText = AddAlignedText(
        scene, row->Card, "", {kTextLeft, 76, kTextWidth, 100}, 32, kMuted, engine::HAlign::Left);
    row->UpgradeDescriptionText->wrap = true;
    row->UpgradeDescriptionText->valign = engine::VAlign::Top;

    row->UpgradeButton = engine::Button::Create(
        scene, row->Card, "",
        {kWidth - kBuyWidth - 24, (inner - kBuyHeight) / 2, kBuyWidth, kBuyHeight});
    row->UpgradeButton->color = kHoneyColor;
    row->UpgradeButtonText = row->UpgradeButton->FindInChildren<engine::Text>();
    row->UpgradeButtonText->SetRect(70, 0, kBuyWidth - 84, kBuyHeight);
    row->UpgradeButtonText->fontSize = 48;
    row->UpgradeButtonText->bold = true;
    row->UpgradeButtonText->color = kDarkColor;
    const HivePictures hive = RegisterHivePictures(scene.GetEngine().Pictures());
    row->PriceIcon = AddPicture(scene, row->UpgradeButton, {14, (kBuyHeight - 64) / 2, 64, 64}, "");
    row->PriceIcon->picture = hive.HoneyIcon;
    // Greyed out, a tap says why: bought out, or the honey it needs.
    row->Keep(row->UpgradeButton->onDisabledClick.Subscribe([row] {
        // The reasons are tested in order: nothing set up yet, then bought out, then a purchase
        // under way, and only then the price. The price message would mislead in the earlier
        // cases.
        if (!row->UpgradeInfo)
            return;
        if (!row->UpgradeInfo->HasMoreUpgrades()) {
            ShowToast(fmt::format("{}: every level is researched", row->UpgradeInfo->Title()));
            return;
        }
        // During a purchase's flash the buttons are grey whatever the honey, so the tap stays
        // silent instead of naming a price the player may well be able to pay.
        if (row->Lab && row->Lab->Purchasing())
            return;
        ShowToast(fmt::format("{} needs {} honey; you have {}", row->UpgradeInfo->Title(),
                              row->UpgradeInfo->GetCost(), Honey(*row)));
    }));

    // A bought-out upgrade: a green tick over the picture's corner.
    auto* tick = AddPanel(scene, row->Card, {10, 12, 56, 56}, kCompleteColor, false);
    AddAlignedText(scene, tick, "\u2713", {0, 0, 56, 56}, 44, kDarkColor, engine::HAlign::Center,
                   true);
    row->CompleteMark = tick;
    tick->SetActive(false);

    Upgrade* self = row;
    row->Keep(row->UpgradeButton->onClick.Subscribe([self] { self->OnClick(); }));
    return row;
}

}  // namespace

// --- one upgrade's card ---

void Upgrade::Setup(const game::UpgradeInfo& upgradeInfo, std::function<void()> updateClickable) {
    // Fills the card from the upgrade's level and price. It runs when the row is made, again right
    // after a purchase and once more when the flash ends, so everything that differs between an
    // open and a bought-out card has to be set both ways here.
    UpgradeInfo = upgradeInfo;
    UpdateClickableAction = std::move(updateClickable);
    const bool more = UpgradeInfo->HasMoreUpgrades();
    UpgradeTitleText->text = UpgradeInfo->DisplayName();
    UpgradeDescriptionText->text = std::string(UpgradeInfo->Description());
    // A long name takes two lines; the description follows it.
    const bool twoLines = UpgradeTitleText->PreferredSize().x > kTextWidth;
    // The title box starts at 20. One line leaves the description at 76; a title wider than 570
    // wraps, and the description moves down to 122 to clear the second line.
    UpgradeDescriptionText->SetRect(kTextLeft, twoLines ? 122.0f : 76.0f, kTextWidth, 100);
    UpgradeButtonText->text = more ? fmt::format("{}", UpgradeInfo->GetCost()) : "Complete";
    UpgradeButton->automationLabel = std::string(UpgradeInfo->Title());
    PictureArea->automationLabel = "About " + std::string(UpgradeInfo->Title());
    UpgradeImage->SetPicture(UpgradeInfo->GetUpgradeSprite(GetEngine().Pictures()));

    // A bought-out card reads as done: green, ticked, its button saying so.
    PriceIcon->SetActive(more);
    CompleteMark->SetActive(!more);
    // The resting color is remembered because Pulse fades away from it and Update puts it back at
    // the end. Setting only Card->color would lose the green after a pulse.
    cardColor_ = more ? kCardColor : kCardCompleteColor;
    Card->color = cardColor_;
    UpgradeButton->color = more ? kHoneyColor : kCompleteColor;
    // With the honey icon hidden the label gets the button's whole width, 10 to 220 instead of 70
    // to 216, and a smaller font so that "Complete" fits.
    UpgradeButtonText->SetRect(more ? 70.0f : 10.0f, 0, more ? kBuyWidth - 84 : kBuyWidth - 20,
                               kBuyHeight);
    UpgradeButtonText->fontSize = more ? 48.0f : 40.0f;
    UpdateClickable();
}

bool Upgrade::CanPurchaseAndAfford() const {
    if (!UpgradeInfo || !UpgradeInfo->HasMoreUpgrades())
        return false;
    // Refuses a level that already stands above the maximum, even if the upgrade reports more to
    // buy. A level equal to the maximum passes this line and is left to HasMoreUpgrades above.
    if (UpgradeInfo->MaxLevel() < UpgradeInfo->GetLevel())
        return false;
    return Honey(*this) >= UpgradeInfo->GetCost();
}

std::string Upgrade::About() const {
    if (!UpgradeInfo)
        return "";
    return fmt::format("{}: {}", UpgradeInfo->DisplayName(), UpgradeInfo->Description());
}

void Upgrade::OnClick() {
    if (Lab)
        Lab->Purchase(*this);
}

void Upgrade::Pulse() {
    // The title's size is taken only when no pulse is running. A second pulse started midway would
    // otherwise record the swollen size as the normal one, and the title would stay enlarged.
    if (!Pulsing() && UpgradeTitleText)
        titleSize_ = UpgradeTitleText->fontSize;
    // Zero or more means a pulse is running and counts its seconds; Update sets it back to -1 when
    // done. Calling Pulse again restarts the animation from the beginning.
    pulse_ = 0.0f;
}

void Upgrade::Update() {
    if (pulse_ < 0.0f || !Card || !UpgradeTitleText)
        return;
    pulse_ += GetEngine().Time().UnscaledDeltaTime();
    if (pulse_ >= kPulseSeconds) {
        pulse_ = -1.0f;
        // The last frame rarely lands exactly on the end of the curve, so the color and size are
        // restored from the stored values, not from the formula.
        Card->color = cardColor_;
        UpgradeTitleText->fontSize = titleSize_;
        return;
    }
    // Up and back down: the card lights and its title, with the new level, swells.
    const float swell = std::sin(3.14159265f * pulse_ / kPulseSeconds);
    Card->color = engine::Color::Lerp(cardColor_, kCardPulseColor, swell);
    // The color fades smoothly but the size moves in thirds, so the title takes only four font
    // sizes. At a swell of 0.5, round(1.5) / 3 is 2/3, and a title of 40 is drawn at about 42.7;
    // the peak is 44.
    UpgradeTitleText->fontSize = titleSize_ * (1.0f + 0.1f * std::round(swell * 3.0f) / 3.0f);
}

void Upgrade::UpdateClickable() {
    // Two conditions meet here: the player can pay, and no flash is running. Whoever changes
    // purchasing_ must have the rows call this again, or the buttons keep their old state.
    if (UpgradeButton)
        UpgradeButton->interactable = CanPurchaseAndAfford() && !(Lab && Lab->Purchasing());
}

// --- the tab ---

std::vector<UpgradableTraits> LabCategories() {
    using C = UpgradeCategory;
    // The order of the list below matters: a category's position is its button's index and the
    // value kept in SelectedIndex, and position 0 is the one highlighted after a purchase.
    const auto make = [](C category, const char* description, const char* locked) {
        UpgradableTraits traits{category};
        traits.UpgradeTypeName = CategoryTitle(category);
        traits.UpgradeTypeDescription = description;
        traits.LockedHint = locked;
        // "ResourceUpgradeInfo" draws as "UpgradeIcons/Category/Resource".
        std::string_view base = CategoryClassName(category);
        // Cuts the last 11 characters, so "ResourceUpgradeInfo" becomes "Resource". A class name
        // shorter than the suffix would be undefined behavior, so CategoryClassName has to keep
        // this ending.
        base.remove_suffix(std::string_view("UpgradeInfo").size());
        traits.UpgradeTypeImage = fmt::format("UpgradeIcons/Category/{}", base);
        return traits;
    };
    return {
        make(C::Resource, "Merge wax, nectar and honey to higher levels, and store more of them.",
             ""),
        make(C::WorkerBee, "Let your workers and foragers level up further, and keep more swarms.",
             "Worker Bees opens with Bee Upgrades, in Resources"),
        make(C::Hive, "Bigger combs, better houses and a richer start for every new hive.",
             "Hive opens with Hive Upgrades, in Worker Bees"),
        make(C::BeeKeeper, "Keep more hives at once, and plant flowers in the garden.",
             "Beekeeper opens with BeeKeeper Upgrades, in Worker Bees"),
        make(C::QueenBee, "Research for the queen. Nothing to study here yet.",
             "Queen Bee: nothing to study here yet"),
        make(C::Flower, "Research for the flowers. Nothing to study here yet.",
             "Flowers: nothing to study here yet"),
    };
}

int& HoneyTabFunctions::SelectedIndex() {
    // Returns a reference so that callers can also assign through it. Being static, it can be read
    // by the click and flash callbacks without a tab.
    return MenuRun().LabSelectedIndex;
}

bool HoneyTabFunctions::Availible() const {
    const SaveData* save = Save(*this);
    return save && save->FeatureProgress.ShowLab;
}

void HoneyTabFunctions::Start() {
    Keep(GetEngine().DumpRequested.Subscribe(
        [this](nlohmann::ordered_json& state) { state["lab"] = Describe(); }));
}

void HoneyTabFunctions::ActivateTab() {
    // Passing the stored index redraws the tab without the category sound, which plays only when
    // the index changes.
    UpgradeButtonClicked(SelectedIndex());
    // Prices and buttons follow the honey while the lab is shown.
    dataChanged_.Reset();
    if (SharedServices* common = MenuServicesOf(*this))
        dataChanged_ = common->DataChanged.Subscribe([this] {
            const SaveData* save = Save(*this);
            // The data may change while either panel is up. An open lab refreshes its buttons and
            // bar with the highlight left where it was; a closed one only needs its unlock button
            // checked.
            if (save && save->CurrentRunData.UpgradeData.LabStarted)
                UpdateClickable(highlighted_);
            else if (UnlockButton)
                UnlockButton->interactable = Honey(*this) > 0 && !purchasing_;
        });
    if (SaveData* save = Save(*this))
        TipHelper::LoadTips(this, TipDialogue::UpgradeSelect, save->TutorialProgress.UpgradeSelect,
                            nullptr);
}

void HoneyTabFunctions::CloseTab() {
    // A hidden tab stops following the honey; ActivateTab redraws everything and subscribes again.
    dataChanged_.Reset();
}

void HoneyTabFunctions::UpgradeButtonClicked(int index) {
    const SaveData* save = Save(*this);
    // No save is treated like a lab not yet opened: the offer is shown, and its button is greyed
    // because Honey gives 0. The index passed in is ignored in this case.
    if (!save || !save->CurrentRunData.UpgradeData.LabStarted) {
        UnlockLabObject->SetActive(true);
        UpgradesObject->SetActive(false);
        UnlockButton->interactable = Honey(*this) > 0 && !purchasing_;
        return;
    }
    UnlockLabObject->SetActive(false);
    UpgradesObject->SetActive(true);
    if (UpgradeButtons.empty())
        return;
    // The index may come from stored state, so it is brought into range before it is used: with
    // six categories, 9 becomes 5 and -1 becomes 0. The empty list has to be ruled out first,
    // since its upper bound would be -1.
    index = std::clamp(index, 0, static_cast<int>(UpgradeButtons.size()) - 1);
    if (index != SelectedIndex())
        PlayMenuSound("CategoryClicked");
    // Stored before the refresh at the end, because UpdateClickable reads SelectedIndex to decide
    // which category the progress bar sums up.
    SelectedIndex() = index;
    const UpgradeData& upgrades = save->CurrentRunData.UpgradeData;
    for (size_t i = 0; i < UpgradeButtons.size(); ++i) {
        UpgradeCategoryButton& button = UpgradeButtons[i];
        if (static_cast<int>(i) == index) {
            TitleText->text = button.UpgradeCateogry.UpgradeTypeName;
            DescriptionText->text = button.UpgradeCateogry.UpgradeTypeDescription;
            SetUpgrades(button.UpgradeCateogry.Initialize());
            UpgradesList->SetScrollOffset(0);
        }
        button.Button->interactable = button.UpgradeCateogry.Unlocked(upgrades);
    }
    if (ShownMarker) {
        const engine::Button* shown = UpgradeButtons[static_cast<size_t>(index)].Button;
        const engine::Rect r{shown->anchoredPosition.x, shown->anchoredPosition.y,
                             shown->sizeDelta.x, shown->sizeDelta.y};
        // The rim shows as a border of 8 on every side: a button at (20, 12) of 336 by 118 gets a
        // marker at (12, 4) of 352 by 134.
        ShownMarker->SetRect(r.x - kMarkerRim, r.y - kMarkerRim, r.w + 2 * kMarkerRim,
                             r.h + 2 * kMarkerRim);
    }
    UpdateClickable(index);
}

void HoneyTabFunctions::SetUpgrades(const std::vector<game::UpgradeInfo>& upgrades) {
    // Rows returns its own vector of pointers, so removing widgets doesn't disturb the list being
    // walked.
    for (Upgrade* row : Rows())
        RemoveWidget(*row);
    for (const game::UpgradeInfo& kind : upgrades) {
        Upgrade* row = MakeUpgradeRow(GetScene(), *UpgradesList, *this);
        // The first category's button takes the highlight after a purchase, as it always has.
        row->Setup(kind, [this] { UpdateClickable(0); });
    }
}

std::vector<Upgrade*> HoneyTabFunctions::Rows() const {
    std::vector<Upgrade*> rows;
    if (!UpgradesList)
        return rows;
    // Children that aren't cards are passed over, and so are cards already destroyed but still
    // listed, which keeps callers from touching a card that SetUpgrades has just replaced.
    for (const auto& child : UpgradesList->Children())
        if (auto* row = dynamic_cast<Upgrade*>(child.Get()); row && !row->IsDestroyed())
            rows.push_back(row);
    return rows;
}

void HoneyTabFunctions::UpdateClickable(int index) {
    const SaveData* save = Save(*this);
    if (!save)
        return;
    // The highlighted button and the shown category are separate values. After a purchase index 0
    // is passed here while SelectedIndex stays, so the colors follow one and the progress bar the
    // other.
    highlighted_ = index;
    const Colors colors = GameColors(*this);
    const UpgradeData& upgrades = save->CurrentRunData.UpgradeData;
    for (size_t i = 0; i < UpgradeButtons.size(); ++i) {
        engine::Button* button = UpgradeButtons[i].Button;
        const bool usable = UpgradeButtons[i].UpgradeCateogry.Unlocked(upgrades);
        button->interactable = usable;
        // A button that is neither highlighted nor usable keeps the color it has, which is the
        // locked one BuildLabTab gave it.
        if (static_cast<int>(i) == index)
            button->color = colors.Highlighted;
        else if (usable)
            button->color = colors.Unselected;
    }
    for (Upgrade* row : Rows())
        row->UpdateClickable();

    int levels = 0;
    int maxLevels = 0;
    // A negative index turns into a huge unsigned number here, so the single comparison below
    // rejects both ends of the range.
    const auto shown = static_cast<size_t>(SelectedIndex());
    if (shown < UpgradeButtons.size())
        for (const game::UpgradeInfo& kind : UpgradeButtons[shown].UpgradeCateogry.Initialize()) {
            // The sums stop at the limit of int instead of overflowing. Upgrades at 2 of 5 and 1
            // of 3 give "3 / 8 levels" and a bar at 0.375.
            levels = engine::SaturatingAdd(levels, kind.GetLevel());
            maxLevels = engine::SaturatingAdd(maxLevels, kind.MaxLevel());
        }
    // A category without levels has nothing to show: an empty bar, not a division by zero.
    ProgressSlider->SetValueWithoutNotify(
        maxLevels > 0 ? static_cast<float>(levels) / static_cast<float>(maxLevels) : 0.0f);
    ProgressText->text = maxLevels > 0 ? fmt::format("{} / {} levels", levels, maxLevels)
                                       : std::string("No levels yet");
}

void HoneyTabFunctions::UnlockLab() {
    SaveData* save = Save(*this);
    if (purchasing_ || !save)
        return;
    // Paid and stored in this frame; the flash shows the lab opening and the button rests until
    // it ends.
    const LabUnlock unlocked = game::UnlockLab(*save);
    // A refused unlock returns before purchasing_ is set, so the button isn't left resting with no
    // flash to wake it.
    if (!unlocked.Done())
        return;
    PlayStockSound("ItemSpendHoney");
    FlyToMenuCounter(GetEngine(), MenuCounter::Honey, HoneyPicture(GetEngine()), *UnlockButton,
                     SpentAmount(unlocked.HoneySpent));
    purchasing_ = true;
    UnlockButton->interactable = false;
    InvokeDataChanged();
    // The flash may outlast the tab, so its callback holds a handle and checks it instead of
    // keeping a bare pointer.
    engine::Handle<HoneyTabFunctions> self(this);
    FlashReward(
        GetEngine(), "Lab Unlocked",
        [self] {
            HoneyTabFunctions* lab = self.Get();
            if (!lab || lab->IsDestroyed())
                return;
            // Cleared first, because the call below makes the cards and their buttons read this
            // flag; the other way round they would all stay grey. That same call swaps the unlock
            // offer for the lab.
            lab->purchasing_ = false;
            lab->UpgradeButtonClicked(SelectedIndex());
            // The player may have moved to another tab during the flash, so the tips wait unless
            // the lab is still on screen.
            if (SaveData* save = Save(*lab); save && lab->ActiveInHierarchy())
                TipHelper::LoadTips(lab, TipDialogue::LabUnlocked,
                                    save->TutorialProgress.LabUnlocked, nullptr);
        },
        "UpgradeIcons/Lab");
}

void HoneyTabFunctions::Purchase(Upgrade& row) {
    SaveData* save = Save(*this);
    // Checked again although the button was usable: its state dates from the last refresh, and the
    // honey may have changed since.
    if (purchasing_ || !save || !row.CanPurchaseAndAfford())
        return;
    // A copy, because Setup overwrites the row's own UpgradeInfo and the flash's callback needs
    // the upgrade after the row may be gone.
    const game::UpgradeInfo kind = *row.UpgradeInfo;
    // The honey is taken and the level raised in this frame, and stored; the flash that follows
    // only shows what was bought, and every buy button rests until it ends.
    const UpgradePurchase bought = BuyUpgrade(*save, kind);
    if (!bought.Done())
        return;
    const int32_t cost = bought.HoneySpent;
    PlayMenuSound("TabClick");
    // Set after the purchase has gone through and before the rows are refreshed, so that every buy
    // button greys at once.
    purchasing_ = true;
    for (Upgrade* other : Rows())
        other->UpdateClickable();
    PlayMenuSound("UpgradePurchased");
    // The honey flies from the buy button to its counter, which counts down, and the card shows
    // its new level and price at once; it lights up when the flash over it ends.
    FlyToMenuCounter(GetEngine(), MenuCounter::Honey, HoneyPicture(GetEngine()), *row.UpgradeButton,
                     SpentAmount(cost));
    row.Setup(kind, row.UpdateClickableAction);
    InvokeDataChanged();
    engine::Handle<HoneyTabFunctions> self(this);
    engine::Handle<Upgrade> card(&row);
    // The flash shows what is being bought: its picture above its title.
    const std::string picture = kind.GetUpgradeSprite(GetEngine().Pictures());
    FlashReward(
        GetEngine(), std::string(kind.Title()),
        [self, card, kind] {
            PlayMenuSound("UpgradeCompleted");
            HoneyTabFunctions* lab = self.Get();
            if (!lab || lab->IsDestroyed())
                return;
            lab->purchasing_ = false;
            Upgrade* row = card.Get();
            // The card may have been removed by a change of category during the flash. It is
            // touched only if it still exists and stands for the same kind, which is compared by
            // address, not by value.
            if (row && !row->IsDestroyed() && row->UpgradeInfo &&
                &row->UpgradeInfo->Kind() == &kind.Kind()) {
                // The action is copied out before Setup, which replaces the stored one, and then
                // handed back so that the card keeps it for the next purchase.
                std::function<void()> after = row->UpdateClickableAction;
                if (after)
                    after();
                row->Setup(kind, std::move(after));
                row->Pulse();
            } else {
                // With the card gone, the cards now in the list still have to be woken, since they
                // were made or refreshed while purchasing_ was set.
                lab->UpdateClickable(0);
            }
        },
        picture);
}

nlohmann::ordered_json HoneyTabFunctions::Describe() const {
    nlohmann::ordered_json lab;
    const SaveData* save = Save(*this);
    // Without a save the dump still has all its keys, with "started" false.
    const bool started = save && save->CurrentRunData.UpgradeData.LabStarted;
    lab["started"] = started;
    lab["shown"] = ActiveInHierarchy();
    const auto selected = static_cast<size_t>(SelectedIndex());
    lab["category"] = selected < UpgradeButtons.size()
                          ? UpgradeButtons[selected].UpgradeCateogry.UpgradeTypeName
                          : std::string();
    auto categories = nlohmann::ordered_json::array();
    for (const UpgradeCategoryButton& button : UpgradeButtons)
        categories.push_back({{"title", button.UpgradeCateogry.UpgradeTypeName},
                              {"usable", button.Button->interactable}});
    lab["categories"] = categories;
    auto rows = nlohmann::ordered_json::array();
    for (const Upgrade* row : Rows()) {
        if (!row->UpgradeInfo)
            continue;
        // Price and usability are read from the widgets, so the dump reports what the player sees:
        // a bought-out upgrade has "Complete" as its price, not a number.
        rows.push_back({{"title", std::string(row->UpgradeInfo->Title())},
                        {"level", row->UpgradeInfo->GetLevel()},
                        {"maxLevel", row->UpgradeInfo->MaxLevel()},
                        {"price", row->UpgradeButtonText->text},
                        {"usable", row->UpgradeButton->interactable}});
    }
    lab["rows"] = rows;
    lab["progress"] = ProgressSlider->value;
    return lab;
}

HoneyTabFunctions* BuildLabTab(engine::Scene& scene, engine::Widget* parent) {
    UseRunMenu(scene);
    engine::Engine& engine = scene.GetEngine();
    RegisterUpgradeIcons(engine.Pictures());
    const HivePictures hive = RegisterHivePictures(engine.Pictures());

    auto* tab = scene.Create<HoneyTabFunctions>();
    tab->SetName("HoneyTabFunctions");
    tab->SetParent(parent);
    tab->SetRect(kMenuTabRect);

    // Before the lab opens: what it is, and the button that opens it for a honey.
    auto* unlock = AddWidget<engine::Widget>(scene, tab, {0, 0, 1080, 1500});
    unlock->SetName("UnlockLab");
    auto* card = AddRimmedBox(scene, unlock, {110, 200, 860, 900}, kHoneyColor, kCardColor);
    AddPicture(scene, card, {330, 60, 200, 200}, "UpgradeIcons/Lock");
    AddAlignedText(scene, card, "The Lab", {0, 280, 860, 90}, 72, kHoneyColor,
                   engine::HAlign::Center, true);
    auto* pitch =
        AddAlignedText(scene, card,
                       "Research makes every hive better: merge further, store more, start "
                       "richer and keep more hives. It is paid in honey.",
                       {70, 390, 720, 200}, 40, kWaxColor, engine::HAlign::Center);
    pitch->wrap = true;
    tab->UnlockButton =
        AddTextButton(scene, card, "Unlock Lab", {180, 620, 500, 130}, kHoneyColor, kDarkColor, 52);
    auto* price = AddWidget<engine::Widget>(scene, card, {0, 770, 860, 70});
    AddPicture(scene, price, {340, 5, 60, 60}, "")->picture = hive.HoneyIcon;
    AddAlignedText(scene, price, "1 honey", {410, 0, 300, 70}, 40, kWaxColor);
    tab->UnlockLabObject = unlock;
    tab->Keep(tab->UnlockButton->onClick.Subscribe([tab] { tab->UnlockLab(); }));

    // The lab proper.
    auto* lab = AddWidget<engine::Widget>(scene, tab, {0, 0, 1080, 1500});
    lab->SetName("Upgrades");
    tab->UpgradesObject = lab;
    const std::vector<UpgradableTraits> categories = LabCategories();
    for (size_t i = 0; i < categories.size(); ++i) {
        const int column = static_cast<int>(i) % kCategoryColumns;
        const int line = static_cast<int>(i) / kCategoryColumns;
        const engine::Rect at{kLeft + static_cast<float>(column) * (kCategoryWidth + kCategoryGap),
                              12 + static_cast<float>(line) * (kCategoryHeight + kCategoryGap),
                              kCategoryWidth, kCategoryHeight};
        auto* button = engine::Button::Create(scene, lab, categories[i].UpgradeTypeName, at);
        button->color = GameColors(*tab).Locked;
        auto* label = button->FindInChildren<engine::Text>();
        label->SetRect(88, 0, kCategoryWidth - 94, kCategoryHeight);
        label->fontSize = 34;
        label->bold = true;
        label->color = kDarkColor;
        label->halign = engine::HAlign::Left;
        AddPicture(scene, button, {12, (kCategoryHeight - 72) / 2, 72, 72},
                   categories[i].UpgradeTypeImage);
        const int index = static_cast<int>(i);
        tab->Keep(
            button->onClick.Subscribe([tab, index, about = categories[i].UpgradeTypeDescription] {
                // The category already shown answers with what it holds.
                if (index == HoneyTabFunctions::SelectedIndex())
                    ShowToast(about);
                tab->UpgradeButtonClicked(index);
            }));
        tab->Keep(button->onDisabledClick.Subscribe(
            [hint = categories[i].LockedHint] { ShowToast(hint); }));
        // Pushed in the same order as the indices captured above, so a button's captured index is
        // also its place in UpgradeButtons.
        tab->UpgradeButtons.push_back({categories[i], button});
    }
    // A rim behind the shown category's button.
    tab->ShownMarker = AddPanel(scene, lab, {0, 0, 0, 0}, kHoneyColor, false);
    // Made after the buttons but moved to the front of the child order, so it is drawn behind them
    // and only its rim shows.
    tab->ShownMarker->SetAsFirstSibling();

    // 12 + 236 + 16 + 40 = 304, just below two lines of buttons. The two is fixed here, so a
    // seventh category would open a third line over the title.
    const float header = 12 + 2 * kCategoryHeight + kCategoryGap + 40;
    tab->TitleText = AddAlignedText(scene, lab, "", {kLeft + 10, header, 1000, 80}, 64, kHoneyColor,
                                    engine::HAlign::Left, true);
    tab->DescriptionText =
        AddAlignedText(scene, lab, "", {kLeft + 10, header + 86, 1000, 100}, 38, kWaxColor);
    tab->DescriptionText->wrap = true;
    tab->DescriptionText->valign = engine::VAlign::Top;
    tab->ProgressSlider =
        AddProgressBar(scene, lab, {kLeft, header + 184, 720, 72}, kTrackColor, kHoneyColor);
    tab->ProgressText = AddAlignedText(scene, lab, "", {kLeft + 740, header + 186, 300, 64}, 38,
                                       kMuted, engine::HAlign::Right);

    // The list starts at 304 + 270 = 574 and gets the remaining 926 of the panel's 1500. Three
    // rows of 250 fit whole, and longer categories scroll.
    const float listTop = header + 270;
    tab->UpgradesList =
        AddWidget<engine::ListLayout>(scene, lab, {kLeft, listTop, kWidth, 1500 - listTop});
    tab->UpgradesList->axis = engine::ListLayout::Axis::Vertical;
    tab->UpgradesList->scrollable = true;
    tab->UpgradesList->spacing = 0;

    unlock->SetActive(false);
    lab->SetActive(false);
    return tab;
}

}  // namespace game
