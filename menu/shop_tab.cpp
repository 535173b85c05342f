/*
 * Shows what the save game and the shared services hold, looked up anew on each call, and spends
 * crystals on a swarm. BuildShopTab creates the widgets, stores those that change in the tab's
 * fields and wires the buttons. Refresh then brings them up to date: at Start, at each activation,
 * when DataChanged is raised after that, and around a purchase. The purchasing_ flag joins
 * Buy1SwarmClick to Refresh: it is set once a swarm is bought and cleared when the reward flash
 * ends, and no second purchase starts in between.
 */
#include "menu/shop_tab.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "collectibles/selectable_skin.h"
#include "hive/hive_pictures.h"
#include "menu/dressing_room.h"
#include "menu/menu_context.h"
#include "menu/menu_feedback.h"
#include "record/game_loader.h"
#include "ui/dialogs.h"
#include "ui/fly_to_counter.h"
#include "ui/shared_services.h"
#include "ui/toast.h"
#include "ui/widget_helpers.h"

namespace game {

namespace {

constexpr engine::Color kCardColor = engine::Color::Rgb(0x3A2C1E);
constexpr engine::Color kStageColor = engine::Color::Rgb(0x4A3726);
constexpr engine::Color kMuted = engine::Color::Rgb(0xC9BCA4);

// Can be null, and each caller in this tab checks for that.
SaveData* Save(const engine::Object& at) {
    return MenuSaveOf(at);
}

// Null when the shared services are missing or no skin is loaded; callers then fall back to the
// saved skin ID or to "Classic".
const SelectableSkin* WornSkin(const engine::Object& at) {
    const SharedServices* shared = MenuServicesOf(at);
    return shared ? shared->CurrentLoadedSkin : nullptr;
}

}  // namespace

bool ShopTab::Availible() const {
    const SaveData* save = Save(*this);
    return save && save->FeatureProgress.ShowShop;
}

void ShopTab::Start() {
    Keep(GetEngine().DumpRequested.Subscribe([this](nlohmann::ordered_json& state) {
        nlohmann::ordered_json skins = DescribeSkins();
        // The dressing room tells which skin it centres while it is open, whichever of the two
        // is asked first.
        const nlohmann::ordered_json& room = state["skins"];
        // `room` refers into `state`, so the centred skin must be copied out before state["skins"]
        // is overwritten below. A const json object must not be indexed with a missing key, hence
        // the contains test. With nothing to copy the key is still written, as null.
        skins["centred"] = room.is_object() && room.contains("centred") ? room["centred"]
                                                                        : nlohmann::ordered_json();
        state["skins"] = std::move(skins);
    }));
    Refresh();
}

nlohmann::ordered_json ShopTab::DescribeSkins() const {
    nlohmann::ordered_json skins;
    const SelectableSkin* worn = WornSkin(*this);
    const SaveData* save = Save(*this);
    skins["current"] = worn ? worn->Id : (save ? save->CurrentSkinID : 0);
    // This is a copy, so adding skin 0 leaves the save game alone: a saved list of 2, 5 is
    // reported as 0, 2, 5.
    std::vector<int> owned = save ? save->UnlockedSkinIds : std::vector<int>{};
    // Skin 0 is every player's, listed or not.
    if (std::find(owned.begin(), owned.end(), 0) == owned.end())
        owned.insert(owned.begin(), 0);
    skins["owned"] = owned;
    return skins;
}

void ShopTab::ActivateTab() {
    // Dropped first, so that an activation without shared services does not keep the earlier
    // subscription. CloseTab does nothing, so the tab goes on listening after it is closed.
    dataChanged_.Reset();
    if (SharedServices* shared = MenuServicesOf(*this))
        dataChanged_ = shared->DataChanged.Subscribe([this] { Refresh(); });
    Refresh();
}

void ShopTab::Refresh() {
    const SelectableSkin* worn = WornSkin(*this);
    if (QueenDressImage) {
        const engine::PictureId picture = worn ? worn->GetSprite() : engine::kNoPicture;
        // A worn skin that has no picture of its own gets the plain queen too, while its name is
        // still shown below.
        if (picture != engine::kNoPicture)
            QueenDressImage->picture = picture;
        else
            QueenDressImage->SetPicture("Hive/Queen");
    }
    if (SkinNameText)
        SkinNameText->text = worn ? worn->DisplayName : "Classic";
    if (BuySwarmButton) {
        const SaveData* save = Save(*this);
        // Exactly kSwarmCost crystals are enough. Without a save game the button stays off.
        BuySwarmButton->interactable = !purchasing_ && save && save->PremiumCurrency >= kSwarmCost;
    }
}

void ShopTab::Buy1SwarmClick() {
    SaveData* save = Save(*this);
    if (purchasing_ || !save)
        return;
    // Paid for and stored in this frame; the flash shows the swarm, and the button rests until
    // it ends.
    const SwarmPurchase bought = BuySwarm(*save);
    // A failed purchase leaves before purchasing_ is set; otherwise the button would stay off with
    // no flash to free it.
    if (!bought.Done())
        return;
    // Set before Refresh, which reads it to switch the button off.
    purchasing_ = true;
    Refresh();
    // The crystals fly from the button to their counter and the swarm to its own; both count.
    if (BuySwarmButton) {
        engine::PictureLibrary& pictures = GetEngine().Pictures();
        const HivePictures hive = RegisterHivePictures(pictures);
        FlyToMenuCounter(GetEngine(), MenuCounter::Crystals, hive.PremiumIcon, *BuySwarmButton,
                         SpentAmount(bought.CrystalsSpent), kSpentOffset);
        FlyToMenuCounter(GetEngine(), MenuCounter::Swarms, hive.Swarm, *BuySwarmButton,
                         fmt::format("+{}", bought.Swarms), kGivenOffset);
    }
    // Raised after the purchase, so listeners read the new amounts. A Refresh it sets off still
    // finds purchasing_ set and keeps the button off.
    InvokeDataChanged();
    FlashReward(
        GetEngine(), "1 Swarm Captured",
        [handle = GetHandle()] {
            // This runs when the flash is over, so the tab is looked up again through its handle
            // instead of captured as a pointer; if the lookup gives null there is nothing to
            // unlock.
            if (auto* self = dynamic_cast<ShopTab*>(handle.Get())) {
                self->purchasing_ = false;
                self->Refresh();
            }
        },
        "Hive/Swarm");
}

void ShopTab::DressingRoomClicked() {
    PlayMenuSound("TabClick");
    SkinPickerHelper::LoadDressikngRoom(this);
}

ShopTab* BuildShopTab(engine::Scene& scene, engine::Widget* parent) {
    UseRunMenu(scene);
    auto* tab = scene.Create<ShopTab>();
    tab->SetName("ShopTab");
    tab->SetParent(parent);
    tab->SetRect(kMenuTabRect);

    // The queen as the hives show her.
    AddPanel(scene, tab, {140, 40, 800, 720}, kStageColor, false);
    // The stage answers a tap with what the queen wears and where more is.
    AddToastArea(scene, tab, {140, 40, 800, 720}, "About Your Queen", [tab] {
        // Looked up at the tap, not when the tab is built, so the text names the skin worn at that
        // moment.
        const SelectableSkin* worn = WornSkin(*tab);
        return fmt::format(
            "Your queen wears {}: every hive's queen and her eggs wear it; the "
            "Dressing Room has more",
            worn ? worn->DisplayName : "Classic");
    });
    AddAlignedText(scene, tab, "Your Queen", {140, 60, 800, 70}, 52, kMuted, engine::HAlign::Center,
                   true);
    tab->QueenDressImage = AddWidget<engine::Image>(scene, tab, {240, 130, 600, 520});
    tab->QueenDressImage->preserveAspect = true;
    tab->QueenDressImage->raycastTarget = false;
    tab->SkinNameText = AddAlignedText(scene, tab, "", {140, 660, 800, 80}, 60, kWaxColor,
                                       engine::HAlign::Center, true);
    tab->DressingRoomButton = AddTextButton(scene, tab, "Dressing Room", {290, 800, 500, 140},
                                            kHoneyColor, kDarkColor, 52);

    // A swarm for crystals.
    AddPanel(scene, tab, {90, 1010, 900, 280}, kCardColor, true);
    // The card but its buy button: what a swarm is for.
    AddToastArea(scene, tab, {90, 1010, 560, 280}, "About Swarm", [tab] {
        const SaveData* save = Save(*tab);
        return fmt::format("A swarm pays for one swarm mission, from the Home tab; you have {}",
                           save ? save->CurrentRunData.SwarmCount : 0);
    });
    auto* swarm = AddWidget<engine::Image>(scene, tab, {130, 1050, 200, 200});
    swarm->SetPicture("Hive/Swarm");
    swarm->preserveAspect = true;
    swarm->raycastTarget = false;
    AddAlignedText(scene, tab, "A swarm for the mission", {350, 1040, 300, 200}, 38, kMuted)->wrap =
        true;
    auto* buy =
        AddTextButton(scene, tab, "1 Swarm", {660, 1060, 290, 180}, kHoneyColor, kDarkColor, 44);
    buy->automationLabel = "Buy Swarm";
    // The caption moves to the top of the button (y 14 to 84) to leave room for the crystal (92 to
    // 156) and the price beside it.
    if (auto* label = buy->FindInChildren<engine::Text>())
        label->SetRect(0, 14, 290, 70);
    auto* crystal = AddWidget<engine::Image>(scene, buy, {70, 92, 64, 64});
    crystal->SetPicture("Hive/PremiumIcon");
    crystal->preserveAspect = true;
    crystal->raycastTarget = false;
    // The price comes from the same constant that Refresh compares the crystals with, so the two
    // cannot drift apart.
    AddAlignedText(scene, buy, std::to_string(ShopTab::kSwarmCost), {144, 84, 120, 80}, 52,
                   kDarkColor, engine::HAlign::Left, true);
    tab->BuySwarmButton = buy;

    // The handlers capture the tab as a plain pointer, so their subscriptions are given to the tab
    // itself to keep.
    tab->Keep(tab->DressingRoomButton->onClick.Subscribe([tab] { tab->DressingRoomClicked(); }));
    tab->Keep(buy->onClick.Subscribe([tab] { tab->Buy1SwarmClick(); }));
    return tab;
}

}  // namespace game
