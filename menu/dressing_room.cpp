/*
 * Runs the dressing room: a row of skin pictures in which the selected skin sits in the middle and
 * can be bought or worn. BuildDressingRoom creates the widgets and wires the buttons, and
 * SkinPicker::Start fills the row through SetupShop. Arrow keys, buttons, taps and drags all lead
 * to SelectSkin, which resizes the entries and rewrites the details; CenterOnCurrentSkin then
 * slides the row, after a drag only on release. Ownership is read from UnlockedSkinIds, the
 * picker's own copy of the save game's list, so it has to be renewed after a purchase before
 * labels and colours are redrawn. closing_ holds off input while the scene waits to be unloaded.
 */
#include "menu/dressing_room.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "menu/menu_context.h"
#include "menu/menu_feedback.h"
#include "operations/shop.h"
#include "record/game_loader.h"
#include "ui/dialogs.h"
#include "ui/scenes.h"
#include "ui/shared_services.h"
#include "ui/toast.h"
#include "ui/widget_helpers.h"

namespace game {

// Compares the characters, not the pointers, at compile time: the scene this helper loads and
// unloads must have the same name as the one in the scene list.
static_assert(std::string_view(SkinPickerHelper::DressingRoomSceneName) == kDressShopScene);

namespace {

constexpr int kRoomSortOrder = 700;
constexpr float kScreenW = 1080.0f;
// Shared by BuildDressingRoom and MoveRow. MoveRow rewrites the whole rectangle of the row on
// every move, so a different height there would pull the row off its stage.
constexpr float kRowY = 700.0f;
constexpr float kRowH = 240.0f;
constexpr engine::Color kRoomColor = engine::Color::Rgb(0x1E1A14);
constexpr engine::Color kStageColor = engine::Color::Rgb(0x3A2C1E);
constexpr engine::Color kMuted = engine::Color::Rgb(0xC9BCA4);
constexpr engine::Color kShort = engine::Color::Rgb(0xE5534B);
constexpr engine::Color kBack = engine::Color::Rgb(0x8A5A3C);

// Null means that there is no save game; callers test for it and fall back to browsing without
// buying.
SaveData* Save(const engine::Object& at) {
    return MenuSaveOf(at);
}

engine::Routine LoadRoom(engine::Engine* engine) {
    engine->LoadScene(SkinPickerHelper::DressingRoomSceneName, engine::LoadMode::Additive);
    co_return;
}

// Holds the engine rather than the picker, so nothing of the room is touched after the wait. The
// wait is in real seconds and so does not depend on the game's time scale.
engine::Routine UnloadRoom(engine::Engine* engine) {
    co_await engine::WaitRealSeconds{SkinPickerHelper::kCloseSeconds};
    engine->UnloadScene(SkinPickerHelper::DressingRoomSceneName);
}

engine::Button* AddRoomButton(engine::Scene& scene, engine::Widget* parent, std::string label,
                              engine::Rect rect, engine::Color color, engine::Color ink,
                              float fontSize) {
    return AddTextButton(scene, parent, std::move(label), rect, color, ink, fontSize);
}

}  // namespace

// --- loading ---

void SkinPickerHelper::LoadDressikngRoom(engine::Object* owner) {
    if (!owner)
        return;
    engine::Engine& engine = owner->GetEngine();
    // A room that is already loaded is left alone, so a repeated request does not stack a second
    // one on top.
    if (engine.FindScene(DressingRoomSceneName))
        return;
    owner->StartRoutine(LoadRoom(&engine));
}

void SkinPickerHelper::UnloadDressingRoom(engine::Object* owner) {
    if (owner)
        owner->StartRoutine(UnloadRoom(&owner->GetEngine()));
}

// --- an entry ---

void SkinEntry::Spin() {
    spinning_ = true;
    // Both sines in Update are zero at time zero, so the movement starts from the resting place
    // instead of jumping.
    spinTime_ = 0.0f;
}

// Puts the picture back to its plain stretch; otherwise it would stay frozen wherever the last
// frame had moved it.
void SkinEntry::Stop() {
    spinning_ = false;
    if (Picture)
        Picture->Stretch();
}

void SkinEntry::Update() {
    if (!spinning_ || !Picture)
        return;
    // A gentle bob and sway: she shows off the outfit she owns.
    spinTime_ += GetEngine().Time().UnscaledDeltaTime();
    // The bob takes about 2.1 seconds (2 pi / 3) and the sway about 4.2 (2 pi / 1.5), so she bobs
    // twice for each sway, by at most 8 and 4 units. Unscaled time keeps this going while the game
    // is paused.
    const float lift = 8.0f * std::sin(spinTime_ * 3.0f);
    const float sway = 4.0f * std::sin(spinTime_ * 1.5f);
    Picture->Stretch(sway, -lift, -sway, lift);
}

// --- the picker ---

void SkinPicker::Start() {
    SetupShop();
    // SetupShop fills the list only from a save game, so an empty optional here tells that there
    // is none. SetupShop has then selected nothing either, and both are made up for here.
    if (!UnlockedSkinIds) {
        // No save game: browsing only, in the classic skin.
        UnlockedSkinIds = std::vector<int>{0};
        if (SkinEntry* classic = entries_.empty() ? nullptr : entries_.front())
            SelectSkin(classic->Skin);
        UpdateColors();
    }
    CenterOnCurrentSkin();
    Keep(GetEngine().DumpRequested.Subscribe([this](nlohmann::ordered_json& state) {
        state["skins"]["centred"] =
            CurrentSkin ? nlohmann::ordered_json(CurrentSkin->Id) : nlohmann::ordered_json();
    }));
}

// Rebuilds the row from the catalogue and can be called again: the old entries are removed first.
// With a save game it also selects, centres, colours and enables; without one it leaves the row
// unselected.
void SkinPicker::SetupShop() {
    if (const SaveData* save = Save(*this)) {
        UnlockedSkinIds = save->UnlockedSkinIds;
        // Skin 0 is every player's, also in a save game that does not list it.
        if (std::find(UnlockedSkinIds->begin(), UnlockedSkinIds->end(), 0) ==
            UnlockedSkinIds->end())
            UnlockedSkinIds->insert(UnlockedSkinIds->begin(), 0);
    }
    for (SkinEntry* entry : entries_)
        RemoveWidget(*entry);
    entries_.clear();
    // The selected skin belonged to one of the entries just removed, so the pointer must not
    // outlive them.
    CurrentSkin = nullptr;
    engine::Scene& scene = GetScene();
    const SharedServices* shared = MenuServicesOf(*this);
    engine::Object* catalogue = shared ? shared->AvailibleSkins : nullptr;
    if (catalogue) {
        for (const auto& child : catalogue->Children()) {
            const auto* reference = dynamic_cast<const SelectableSkin*>(child.Get());
            if (!reference)
                continue;
            auto* entry = scene.Create<SkinEntry>();
            entry->SetName("SkinEntry");
            entry->SetParent(SkinList);
            entry->sizeDelta = {kEntrySize, kEntrySize};
            // Each entry gets its own copy of the catalogue skin. CurrentSkin points at such a
            // copy, which is why IndexOf can compare pointers while SkinWorn has to compare ids.
            entry->Skin = scene.Create<SelectableSkin>();
            entry->Skin->SetParent(entry);
            entry->Skin->Setup(*reference);
            entry->Picture = AddWidget<engine::Image>(scene, entry, {0, 0, 0, 0});
            entry->Picture->Stretch();
            entry->Picture->preserveAspect = true;
            entry->Picture->raycastTarget = false;
            entry->Picture->picture = entry->Skin->GetSprite();
            // The picture takes taps: an invisible button over it, named after its skin.
            auto* tap = AddWidget<engine::Button>(scene, entry, {0, 0, 0, 0});
            tap->Stretch();
            tap->color = engine::Color::Rgb(0x000000, 0.0f);
            tap->automationLabel = entry->Skin->DisplayName;
            tap->Keep(tap->onClick.Subscribe([this, entry] { EntryTapped(entry); }));
            entries_.push_back(entry);
        }
    }
    if (const SaveData* save = Save(*this)) {
        SkinEntry* current = nullptr;
        for (SkinEntry* entry : entries_)
            if (entry->Skin->Id == save->CurrentSkinID)
                current = entry;
        // A save game that names a skin missing from the catalogue falls back to the first entry,
        // so a filled row has a selection.
        if (!current && !entries_.empty())
            current = entries_.front();
        if (current)
            SelectSkin(current->Skin);
        CenterOnCurrentSkin();
        UpdateColors();
        EnableButtons();
    }
}

// Returns -1 for null and for a skin that is not one of the row's own copies, even if its id
// matches.
int SkinPicker::IndexOf(const SelectableSkin* skin) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->Skin == skin)
            return static_cast<int>(i);
    return -1;
}

SkinEntry* SkinPicker::EntryOf(const SelectableSkin* skin) const {
    const int i = IndexOf(skin);
    return i < 0 ? nullptr : entries_[static_cast<size_t>(i)];
}

// Makes `skin` the selected one and redraws all that depends on it, but does not centre the row;
// callers do that, since a drag must keep following the pointer. Calling it with the skin already
// selected is useful too: it redraws the details after a purchase. Each successful call plays the
// selection sound.
void SkinPicker::SelectSkin(SelectableSkin* skin) {
    if (SkinEntry* old = EntryOf(CurrentSkin)) {
        old->sizeDelta = {kEntrySize, kEntrySize};
        old->Stop();
    }
    SkinEntry* entry = EntryOf(skin);
    if (!entry)
        return;
    CurrentSkin = skin;
    entry->sizeDelta = {kSelectedSize, kSelectedSize};
    // The row's places follow the new sizes at once: EntryCentreX reads them.
    MoveRow(rowX_);
    if (Name)
        Name->text = skin->DisplayName;
    PlayMenuSound("DressSelect");
    const bool owned = SkinUnlocked(*skin);
    const bool worn = owned && SkinWorn(*skin);
    // One of the two detail rows is shown, by ownership, and either the button or the "Worn"
    // label. An owned skin that is not worn shows the wardrobe text and "Use"; one that is not
    // owned shows its price and "Buy for" that price.
    if (UseDetails)
        UseDetails->SetActive(owned);
    if (BuyDetails)
        BuyDetails->SetActive(!owned);
    // The skin she has on offers nothing to do: no "Use", only a plain label.
    if (BuyUseButton)
        BuyUseButton->SetActive(!worn);
    if (WornLabel)
        WornLabel->SetActive(worn);
    if (owned) {
        if (UseDetailsText)
            UseDetailsText->text = worn ? "She is wearing it" : "In your wardrobe";
        if (BuyUseText)
            BuyUseText->text = "Use";
        // Drops the "Buy" that an unowned skin selected earlier may have left here.
        if (BuyUseButton)
            BuyUseButton->automationLabel.clear();
        entry->Spin();
    } else {
        const std::string price = std::to_string(skin->PremiumCost);
        if (BuyDetailsText)
            BuyDetailsText->text = price;
        if (BuyUseText)
            BuyUseText->text = "Buy for " + price;
        if (BuyUseButton)
            BuyUseButton->automationLabel = "Buy";
    }
    // Comes last because it works on CurrentSkin and decides whether the button just labelled can
    // be pressed.
    RefreshBuyButton();
}

// Adds up the widths and gaps before the entry instead of asking the layout, so the result is
// right at once after a resize. With rowX_ 0, no padding and entry 1 selected, its centre is 100 +
// 60 + 200 / 2 = 260.
float SkinPicker::EntryCentreX(size_t index) const {
    float x = rowX_ + (SkinList ? SkinList->padding.left : 0.0f);
    for (size_t i = 0; i < entries_.size(); ++i) {
        const float w = entries_[i]->sizeDelta.x;
        if (i == index)
            return x + w * 0.5f;
        x += w + kGap;
    }
    return x;
}

void SkinPicker::MoveRow(float x) {
    rowX_ = x;
    if (!SkinList)
        return;
    float width = 0.0f;
    for (const SkinEntry* entry : entries_)
        width += entry->sizeDelta.x + kGap;
    // The width counts a gap after the last entry as well: sizes 100, 200 and 100 give 580. An
    // empty row still gets a width of 1.
    SkinList->SetRect(rowX_, kRowY, std::max(width, 1.0f), kRowH);
}

void SkinPicker::CenterOnCurrentSkin() {
    const int i = IndexOf(CurrentSkin);
    if (i < 0)
        return;
    // Shifts the row by the distance the entry is off the selection point. With Center.x 540 and
    // the entry's centre at 260, a row at 0 moves to 280, which puts that centre at 540.
    MoveRow(rowX_ + Center.x - EntryCentreX(static_cast<size_t>(i)));
}

void SkinPicker::UpdateColors() {
    for (SkinEntry* entry : entries_)
        if (entry->Picture)
            entry->Picture->color = SkinUnlocked(*entry->Skin) ? UnlockedColor : LockedColor;
}

bool SkinPicker::SkinUnlocked(const SelectableSkin& skin) const {
    return UnlockedSkinIds && std::find(UnlockedSkinIds->begin(), UnlockedSkinIds->end(),
                                        skin.Id) != UnlockedSkinIds->end();
}

bool SkinPicker::SkinWorn(const SelectableSkin& skin) const {
    const SharedServices* shared = MenuServicesOf(*this);
    const SelectableSkin* worn = shared ? shared->CurrentLoadedSkin : nullptr;
    return worn && worn->Id == skin.Id;
}

// Having exactly the price is enough. Without a save game nothing can be bought, not even a skin
// that costs nothing.
bool SkinPicker::CheckPremium(const SelectableSkin& skin) const {
    const SaveData* save = Save(*this);
    return save && save->PremiumCurrency >= skin.PremiumCost;
}

// With a price of 30 and 20 crystals the button is disabled and the price turns to the kShort
// colour; with 30 crystals both are normal. Owned skins count as affordable, so "Use" does not
// depend on crystals. While closing, the button stays disabled whatever the price.
void SkinPicker::RefreshBuyButton() {
    if (!CurrentSkin)
        return;
    const bool owned = SkinUnlocked(*CurrentSkin);
    const bool affordable = owned || CheckPremium(*CurrentSkin);
    if (BuyUseButton)
        BuyUseButton->interactable = !closing_ && affordable;
    if (BuyDetailsText)
        BuyDetailsText->color = affordable ? kHoneyColor : kShort;
}

// One button serves both cases: an owned skin is put on and the room closes, an unowned one is
// bought and the room stays open, so that wearing it takes a second click.
void SkinPicker::BuyUseClick() {
    if (!CurrentSkin || closing_)
        return;
    SelectableSkin& skin = *CurrentSkin;
    if (SkinUnlocked(skin)) {
        if (SkinWorn(skin))
            return;
        // Without a save game this is the only step taken, and the room stays open.
        if (SharedServices* shared = MenuServicesOf(*this))
            shared->SetGlobalSkin(skin.Id);
        if (SaveData* save = Save(*this)) {
            // Already the save game's skin is as good as put on: the room closes all the same.
            if (WearSkin(*save, skin.Id).Result == SkinChange::Why::NotOwned)
                return;
            PlayMenuSound("DressUse");
            DisableButtons();
            SkinPickerHelper::UnloadDressingRoom(this);
        }
        return;
    }
    SaveData* save = Save(*this);
    if (!save || !CheckPremium(skin))
        return;
    if (!BuySkin(*save, skin.Id, skin.PremiumCost).Done())
        return;
    // Must come before SelectSkin and UpdateColors, which both read ownership from this list: the
    // first turns "Buy" into "Use" and starts the bobbing, the second gives the picture its
    // unlocked colour.
    UnlockedSkinIds = save->UnlockedSkinIds;
    InvokeDataChanged();
    PlayMenuSound("DressUnlock");
    SelectSkin(CurrentSkin);
    UpdateColors();
}

void SkinPicker::CloseShopClickeD() {
    if (closing_)
        return;
    PlayMenuSound("BackClick");
    DisableButtons();
    SkinPickerHelper::UnloadDressingRoom(this);
}

void SkinPicker::EnableButtons() {
    closing_ = false;
    for (engine::Button* button : SceneButtons)
        button->interactable = true;
    // Runs after the loop, which enables the buy button along with the others, and takes that back
    // if the skin cannot be paid. It also reads closing_, so that flag is cleared first.
    RefreshBuyButton();
}

// The flag matters as much as the buttons: keys, drags and taps on entries do not go through
// SceneButtons and check closing_ instead.
void SkinPicker::DisableButtons() {
    closing_ = true;
    for (engine::Button* button : SceneButtons)
        button->interactable = false;
}

void SkinPicker::Step(int step) {
    const int i = IndexOf(CurrentSkin);
    const int next = std::clamp(i + step, 0, static_cast<int>(entries_.size()) - 1);
    if (i < 0)
        return;
    // The clamp brought the step back to where it began. With four entries, a step of 1 from entry
    // 3 gives 4, clamped to 3, so the toast is shown instead of a selection.
    if (next == i) {
        if (step != 0)
            ShowToast(CurrentSkin->DisplayName +
                      (step < 0 ? " is the first outfit; \">\" shows the next"
                                : " is the last outfit; \"<\" shows the one before"));
        return;
    }
    SelectSkin(entries_[static_cast<size_t>(next)]->Skin);
    CenterOnCurrentSkin();
}

// dragMoved_ tells a tap from the end of a drag, which may also release over an entry's button.
void SkinPicker::EntryTapped(SkinEntry* entry) {
    if (closing_ || dragMoved_ || !entry || !entry->Skin)
        return;
    if (entry->Skin != CurrentSkin) {
        SelectSkin(entry->Skin);
        CenterOnCurrentSkin();
        return;
    }
    ShowToast(AboutCurrentSkin());
}

std::string SkinPicker::AboutCurrentSkin() const {
    if (!CurrentSkin)
        return "";
    const SelectableSkin& skin = *CurrentSkin;
    if (SkinUnlocked(skin))
        return SkinWorn(skin)
                   ? fmt::format("{}: your queen wears it, in every hive", skin.DisplayName)
                   : fmt::format("{}: in your wardrobe; \"Use\" puts it on your queen",
                                 skin.DisplayName);
    const SaveData* save = Save(*this);
    return fmt::format("{}: {} crystals; you have {}", skin.DisplayName, skin.PremiumCost,
                       save ? save->PremiumCurrency : 0);
}

void SkinPicker::Update() {
    if (closing_)
        return;
    const engine::InputState& input = GetEngine().Input();
    if (input.KeyDown(engine::Key::Left))
        Step(-1);
    if (input.KeyDown(engine::Key::Right))
        Step(1);
    if (input.KeyDown(engine::Key::Escape))
        CloseShopClickeD();
    // A press anywhere starts a possible drag, with the pointer and the row remembered together;
    // later moves are measured from this pair, so no error adds up from frame to frame.
    if (input.PointerDown() && !Dragging) {
        Dragging = true;
        dragMoved_ = false;
        StartDrag = input.PointerPosition();
        SkinListStartPos = rowX_;
    }
    if (!Dragging)
        return;
    const float dx = input.PointerPosition().x - StartDrag.x;
    // A tap on a button is no drag: the row stays until the pointer really travels.
    dragMoved_ = dragMoved_ || std::abs(dx) > engine::UISystem::kDragThreshold;
    if (dragMoved_) {
        MoveRow(SkinListStartPos + dx);
        // Whatever passes the centre is chosen.
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i]->Skin == CurrentSkin)
                continue;
            // With no padding, entry 1 selected and the row at 119, entry 2's centre is at 589, 49
            // from the middle, so it is chosen. Entry 1 then shrinks and entry 2 grows, which puts
            // that centre at 539, almost in the middle without moving the row.
            if (std::abs(EntryCentreX(i) - Center.x) < kCentreZone) {
                SelectSkin(entries_[i]->Skin);
                // Selecting has changed two widths and with them the places of other entries, so
                // one choice per frame is enough.
                break;
            }
        }
    }
    // The second test ends the drag even if the frame with the release was missed.
    if (input.PointerUp() || !input.PointerHeld()) {
        // dragMoved_ keeps its value until the next press, so a click that comes from this release
        // is still recognised as part of the drag.
        Dragging = false;
        if (dragMoved_)
            CenterOnCurrentSkin();
    }
}

// --- the scene ---

void BuildDressingRoom(engine::Scene& scene) {
    UseRunMenu(scene);
    auto* canvas = scene.Create<engine::Canvas>();
    canvas->SetName("DressingRoom");
    canvas->sortOrder = kRoomSortOrder;
    auto* picker = scene.Create<SkinPicker>();
    picker->SetName("SkinPicker");
    picker->SetParent(canvas);
    picker->Stretch();
    // Covers the menu: nothing under the room takes the pointer.
    AddPanel(scene, picker, {0, 0, kScreenW, 1920}, kRoomColor, true);
    AddAlignedText(scene, picker, "Dressing Room", {0, 150, kScreenW, 100}, 72, kHoneyColor,
                   engine::HAlign::Center, true);
    AddAlignedText(scene, picker, "Dress your queen for every hive", {0, 250, kScreenW, 60}, 36,
                   kMuted, engine::HAlign::Center);

    // The stage behind the centred skin: the selection point.
    picker->Center = {kScreenW * 0.5f, kRowY + kRowH * 0.5f};
    AddPanel(scene, picker, {0, kRowY - 40, kScreenW, kRowH + 80}, kStageColor, false);
    // A highlight from 410 to 670, which leaves 30 on each side of a centred entry at its selected
    // width of 200.
    AddPanel(scene, picker, {picker->Center.x - 130, kRowY - 10, 260, kRowH + 20},
             kHoneyColor.WithAlpha(0.22f), false);
    picker->Name = AddAlignedText(scene, picker, "", {0, 520, kScreenW, 110}, 80, kWaxColor,
                                  engine::HAlign::Center, true);

    // The width of 1 is only a start; MoveRow sets the real one from the entries.
    picker->SkinList = AddWidget<engine::ListLayout>(scene, picker, {0, kRowY, 1, kRowH});
    picker->SkinList->SetName("SkinList");
    picker->SkinList->axis = engine::ListLayout::Axis::Horizontal;
    // Must be the same gap that EntryCentreX and MoveRow count with, or the entries would be drawn
    // beside the places those two work out.
    picker->SkinList->spacing = SkinPicker::kGap;
    picker->SkinList->expandCross = false;
    picker->SkinList->crossAlign = 0.5f;

    auto* previous =
        AddRoomButton(scene, picker, "<", {30, kRowY + 60, 120, 120}, kHoneyColor, kDarkColor, 72);
    previous->automationLabel = "Previous";
    auto* next = AddRoomButton(scene, picker, ">", {kScreenW - 150, kRowY + 60, 120, 120},
                               kHoneyColor, kDarkColor, 72);
    next->automationLabel = "Next";

    // What the centred skin offers: worn already or yours to wear, or its price.
    picker->UseDetails = AddWidget<engine::Widget>(scene, picker, {0, 1030, kScreenW, 90});
    picker->UseDetailsText = AddAlignedText(scene, picker->UseDetails, "", {0, 0, kScreenW, 90}, 44,
                                            kMuted, engine::HAlign::Center);
    picker->BuyDetails = AddWidget<engine::Widget>(scene, picker, {0, 1030, kScreenW, 90});
    auto* crystal = AddWidget<engine::Image>(scene, picker->BuyDetails, {400, 5, 80, 80});
    crystal->SetPicture("Hive/PremiumIcon");
    crystal->preserveAspect = true;
    crystal->raycastTarget = false;
    picker->BuyDetailsText = AddAlignedText(scene, picker->BuyDetails, "", {500, 0, 300, 90}, 64,
                                            kHoneyColor, engine::HAlign::Left, true);

    picker->BuyUseButton =
        AddRoomButton(scene, picker, "Use", {290, 1180, 500, 150}, kHoneyColor, kDarkColor, 60);
    // Kept so that SelectSkin can switch the caption between "Use" and the price.
    picker->BuyUseText = picker->BuyUseButton->FindInChildren<engine::Text>();
    // Flat, in the stage's colour: it reads as a state, not as something to press.
    picker->WornLabel = AddPanel(scene, picker, {290, 1180, 500, 150}, kStageColor, false);
    AddAlignedText(scene, picker->WornLabel, "Worn", {0, 0, 500, 150}, 60, kHoneyColor,
                   engine::HAlign::Center, true);
    // Lies on the same rectangle as the buy button, so it stays hidden until SelectSkin finds that
    // the skin is worn and hides the button.
    picker->WornLabel->SetActive(false);
    auto* close =
        AddRoomButton(scene, picker, "Close", {340, 1420, 400, 120}, kBack, kWaxColor, 52);

    // The buttons that EnableButtons and DisableButtons switch together; one left out would still
    // take clicks while the room closes.
    picker->SceneButtons = {previous, next, picker->BuyUseButton, close};
    picker->Keep(previous->onClick.Subscribe([picker] { picker->Step(-1); }));
    picker->Keep(next->onClick.Subscribe([picker] { picker->Step(1); }));
    picker->Keep(picker->BuyUseButton->onClick.Subscribe([picker] { picker->BuyUseClick(); }));
    picker->Keep(close->onClick.Subscribe([picker] { picker->CloseShopClickeD(); }));
}

}  // namespace game
