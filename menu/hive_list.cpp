/*
 * Shows the player's hives as a scrolling list of cards and carries out what the cards' buttons
 * ask: opening, harvesting, trashing and unlocking. Activating the tab rebuilds the list from the
 * save record, subscribes to data changes and may show a tip. A card keeps its hive's name and
 * looks the record up again on every use, so its texts and buttons follow the stored state. A hold
 * passes from press through label and bar to its finishing action. A harvest then sets a running
 * flag in the record, which keeps the card's buttons off until the reward flash calls back.
 */
#include "menu/hive_list.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <type_traits>

#include <fmt/format.h>

#include "engine/saturating.h"
#include "hive/brood.h"
#include "hive/building.h"
#include "hive/hive_pictures.h"
#include "hivescene/game_manager.h"
#include "menu/indicators.h"
#include "menu/main_resource_overlay.h"
#include "menu/menu_context.h"
#include "menu/menu_feedback.h"
#include "operations/hives.h"
#include "record/game_loader.h"
#include "record/game_time.h"
#include "record/online_services.h"
#include "record/text_formats.h"
#include "ui/dialogs.h"
#include "ui/fly_to_counter.h"
#include "ui/hud_widgets.h"
#include "ui/shared_services.h"
#include "ui/tips.h"
#include "ui/toast.h"
#include "ui/transition_panel.h"
#include "ui/widget_helpers.h"
#include "upgrades/upgrade_helper.h"

namespace game {

namespace {

using engine::SaturatingAdd;

constexpr engine::Color kEntryColor = engine::Color::Rgb(0x3A2C1E);
constexpr engine::Color kTrash = engine::Color::Rgb(0xB5533C);
constexpr engine::Color kMuted = engine::Color::Rgb(0xC9BCA4);
// Warns: a hold cannot be used.
constexpr engine::Color kWarn = engine::Color::Rgb(0xF08A6C);
constexpr float kEntryWidth = 1040.0f;
constexpr float kButtonRowY = 356.0f;
constexpr float kButtonRowHeight = 120.0f;
// Comes to 356 + 120 + 24 = 500. The card's panel is drawn 16 shorter, which leaves 8 under the
// buttons inside the panel and a 16 gap before the next entry.
constexpr float kEntryHeight = kButtonRowY + kButtonRowHeight + 24.0f;
constexpr float kUnlockHeight = 220.0f;
// Seconds a harvest or a deletion must be held.
constexpr float kHoldSeconds = 1.5f;
// The hold's strip: its width, its font, and the smallest a long line shrinks to.
constexpr float kHoldTextWidth = 968.0f;
constexpr float kHoldFont = 36.0f;
constexpr float kHoldFontSmallest = 24.0f;
// The honey of a hive never opened: there is none to speak of yet.
constexpr const char* kNoHoneyYet = "\u2013";

// Needs no widget, so it also serves callbacks that must not hold on to one. The result may be
// null and callers check it.
SaveData* Save() {
    return GameLoader::GameSaveData().get();
}

SaveData* Save(const engine::Object& at) {
    return MenuSaveOf(at);
}

void ShowMessage(const std::string& text) {
    if (SharedServices* common = Shared(); common && common->MessageCanvas)
        common->MessageCanvas->ShowHint(text);
}

// The end of a harvest's flash, which may come after the menu has gone (the flash belongs to the
// run, not to the menu): the hive, found by name again, may be harvested anew, and the entry, if
// it is still there, follows.
void EndHarvest(const engine::Handle<HivePickerItem>& entry, const std::string& name, bool usedUp) {
    // There is no record to find when the harvest ended the hive. Otherwise the flag must be
    // cleared before FinishHarvest, whose UpdateButtons reads it and would leave the buttons
    // greyed out.
    if (HiveData* hive = FindHive(name))
        hive->HarvestRunning = false;
    if (HivePickerItem* item = entry.Get(); item && !item->IsDestroyed())
        item->FinishHarvest(usedUp);
    // Announced whether or not the entry is still there, since the hive's running flag has changed
    // either way.
    InvokeDataChanged();
}

// The path of one of the hive's pictures, for the reward flash; a kind drawn per level shows
// its fullest.
template <class Member>
std::string FlashPicture(engine::Engine& engine, Member HivePictures::*picture) {
    engine::PictureLibrary& library = engine.Pictures();
    const HivePictures pictures = RegisterHivePictures(library);
    engine::PictureId id = engine::kNoPicture;
    // A table member holds several pictures and its last one is taken; any other member is a
    // picture id itself. An empty table leaves the id at kNoPicture, because back() must not be
    // called on it.
    if constexpr (std::is_same_v<Member, HivePictures::Table>) {
        if (!(pictures.*picture).empty())
            id = (pictures.*picture).back();
    } else {
        id = pictures.*picture;
    }
    // An id the library does not know gives an empty path instead of a null dereference.
    const engine::Picture* found = library.Get(id);
    return found ? found->path : std::string();
}

// A hive's entry, top to bottom: name and honey, the harvests left, time away, bees and cells,
// the strip where a hold shows its label and bar (or why it cannot be held), then the buttons.
// Each row has its own place, so nothing a hold shows covers the hive's values.
HivePickerItem* MakeHiveEntry(engine::Scene& scene, HiveList& list) {
    // Builds the widgets and wires their signals but fills in no hive values. Initialize must
    // follow, and it relies on these widgets being there.
    auto* item = scene.Create<HivePickerItem>();
    item->SetName("HivePickerItem");
    item->SetParent(&list);
    item->sizeDelta = {kEntryWidth, kEntryHeight};
    AddPanel(scene, item, {0, 0, kEntryWidth, kEntryHeight - 16}, kEntryColor, true);
    item->title = AddAlignedText(scene, item, "", {36, 16, 620, 80}, 60, kHoneyColor,
                                 engine::HAlign::Left, true);
    AddAlignedText(scene, item, "Honey", {690, 26, 170, 60}, 36, kMuted, engine::HAlign::Right);
    item->HarvestCountText = AddAlignedText(scene, item, kNoHoneyYet, {870, 16, 140, 80}, 60,
                                            kWaxColor, engine::HAlign::Left, true);
    item->HarvestsLeftText = AddAlignedText(scene, item, "", {36, 96, 968, 44}, 34, kMuted);

    AddAlignedText(scene, item, "Away", {36, 150, 300, 40}, 30, kMuted);
    item->IdleTimeText = AddAlignedText(scene, item, "0", {36, 188, 300, 60}, 46, kWaxColor);
    AddAlignedText(scene, item, "Bees", {380, 150, 300, 40}, 30, kMuted);
    item->BeeCountText = AddAlignedText(scene, item, "", {380, 188, 300, 60}, 46, kWaxColor);
    AddAlignedText(scene, item, "Cells", {720, 150, 290, 40}, 30, kMuted);
    item->HexCountText = AddAlignedText(scene, item, "", {720, 188, 290, 60}, 46, kWaxColor);
    // Each value with its name answers a tap with what it counts.
    struct About {
        // The area covers the name and the value under it: Away's name starts at 150 and its value
        // ends at 188 + 60 = 248, so the area is 98 high.
        engine::Rect rect;
        const char* label;
        HivePickerItem::Value value;
    };
    for (const About& about :
         {About{{690, 16, 320, 80}, "About Honey", HivePickerItem::Value::Honey},
          About{{36, 150, 300, 98}, "About Away", HivePickerItem::Value::Away},
          About{{380, 150, 300, 98}, "About Bees", HivePickerItem::Value::Bees},
          About{{720, 150, 290, 98}, "About Cells", HivePickerItem::Value::Cells}})
        AddToastArea(scene, item, about.rect, about.label,
                     [item, value = about.value] { return item->AboutValue(value); });

    // The hold's strip: its label, and under it the bar running out.
    item->HoldText = AddAlignedText(scene, item, "", {36, 260, kHoldTextWidth, 46}, kHoldFont,
                                    kHoneyColor, engine::HAlign::Left, true);
    item->TrashSlider = AddWidget<engine::Slider>(scene, item, {36, 312, 968, 30});
    // The bar just displays the time left, so it takes no touches of its own.
    item->TrashSlider->raycastTarget = false;
    item->TrashSlider->fillColor = kHoneyColor;
    item->TrashSlider->trackColor = kDarkColor;
    item->TrashSlider->handleColor = kWaxColor;
    item->TrashSlider->SetValueWithoutNotify(1.0f);
    item->TrashSlider->SetActive(false);
    item->HoldText->SetActive(false);

    // The four buttons share the card's width with gaps of 18: 24 + 230 = 254, then 272 to 522,
    // 540 to 790 and 808 to 1016, which leaves 24 at the right edge as at the left.
    constexpr float y = kButtonRowY, h = kButtonRowHeight;
    item->OpenButton =
        AddTextButton(scene, item, "Open", {24, y, 230, h}, kHoneyColor, kDarkColor, 46.0f);
    item->HarvestButton = AddHoldButton(scene, item, "Harvest Honey", {272, y, 250, h},
                                        kHoldSeconds, kHoneyColor, kDarkColor, 38.0f, true);
    item->HarvestSwarmButton = AddHoldButton(scene, item, "Harvest Swarm", {540, y, 250, h},
                                             kHoldSeconds, kWaxColor, kDarkColor, 38.0f, true);
    item->TrashButton = AddHoldButton(scene, item, "Trash", {808, y, 208, h}, kHoldSeconds, kTrash,
                                      kWaxColor, 38.0f, true);

    item->Keep(item->OpenButton->onClick.Subscribe([item] { item->HiveClick(); }));
    // A greyed-out hold, tapped, says why it cannot be held, as it does while pressed.
    for (LongHoldButton* hold : {item->HarvestButton, item->HarvestSwarmButton, item->TrashButton})
        item->Keep(hold->onDisabledClick.Subscribe([item, hold] {
            // The reason is worked out at the tap, so it fits the hive's state at that moment. An
            // empty reason shows no toast.
            if (const std::string why = item->HoldRefusal(hold); !why.empty())
                ShowToast(why);
        }));
    // Pairs a hold button with what runs when it is pressed and when its time is up, so the three
    // holds share one wiring.
    struct Hold {
        LongHoldButton* button;
        void (HivePickerItem::*start)();
        void (HivePickerItem::*finish)();
    };
    for (const Hold& hold :
         {Hold{item->HarvestButton, &HivePickerItem::OnHarvestHold, &HivePickerItem::HarvestClick},
          Hold{item->HarvestSwarmButton, &HivePickerItem::OnHarvestSwarmHold,
               &HivePickerItem::HarvestSwarmClick},
          Hold{item->TrashButton, &HivePickerItem::OnTrashHold, &HivePickerItem::DeleteClick}}) {
        item->Keep(hold.button->onDown.Subscribe([item, hold] { (item->*hold.start)(); }));
        // Despite its name, this ends any of the three holds when the finger lifts early, not just
        // the trash one.
        item->Keep(hold.button->onUp.Subscribe([item] { item->OnTrashCancel(); }));
        item->Keep(hold.button->onFinish.Subscribe([item, hold] {
            // The strip is cleared first because the finishing action may remove this entry, as
            // DeleteClick does. Nothing may touch the item after that action.
            item->OnTrashFinished();
            (item->*hold.finish)();
        }));
    }
    return item;
}

// Builds the same class as a hive's entry but with just a title and one button. It never goes
// through Initialize and has no hold buttons, strip or counters, so shared methods must return
// before reaching those: UpdateButtons does so by the Locked state, ShowPressedRefusal by isHive_.
HivePickerItem* MakeUnlockEntry(engine::Scene& scene, HiveList& list) {
    auto* item = scene.Create<HivePickerItem>();
    item->SetName("UnlockHiveItem");
    item->SetParent(&list);
    item->sizeDelta = {kEntryWidth, kUnlockHeight};
    AddPanel(scene, item, {0, 0, kEntryWidth, kUnlockHeight - 16}, kEntryColor, true);
    item->title = AddAlignedText(scene, item, "A new hive", {36, 20, 600, 80}, 56, kHoneyColor,
                                 engine::HAlign::Left, true);
    AddAlignedText(scene, item, "Room for one more hive", {36, 110, 600, 60}, 36, kMuted);
    item->OpenButton =
        AddTextButton(scene, item, "Unlock", {716, 42, 300, 120}, kHoneyColor, kDarkColor, 46.0f);
    item->Keep(item->OpenButton->onClick.Subscribe([item] { item->Unlock(); }));
    return item;
}

}  // namespace

int MaxHives() {
    // The helper's answer is preferred. Without it the stored level plus one counts, so level 2
    // allows 3 hives, and with no save at all the limit is 1. The saturating add keeps a huge
    // stored level from overflowing.
    if (UpgradeHelper::Instance())
        return UpgradeHelper::Instance()->GetMaxHives();
    const SaveData* save = Save();
    return save ? SaturatingAdd(
                      save->CurrentRunData.UpgradeData.BeeKeeperUpgrades.ConcurrentHives.Level, 1)
                : 1;
}

// --- an entry ---

HiveData* HivePickerItem::hiveData() const {
    // Found by name on each call, so the entry keeps no pointer into the stored hives that adding
    // or erasing one could leave dangling. Null means an unlock entry or a hive that is gone.
    return isHive_ ? FindHive(hiveName_) : nullptr;
}

// Each value has two texts, one for an opened hive and one for a hive never opened. The result is
// empty when the hive can no longer be found.
std::string HivePickerItem::AboutValue(Value value) const {
    const HiveData* hive = hiveData();
    if (!hive)
        return "";
    const bool opened = hive->Initialized;
    switch (value) {
        case Value::Honey:
            return opened ? fmt::format(
                                "Honey {}: its honey jars fill while it works; hold "
                                "Harvest Honey to take it",
                                hive->HiveProgress.HoneyCount)
                          : "No honey yet: open the hive, and its honey jars fill as it grows";
        case Value::Away:
            // The clamp to 0 keeps the marker -2, which UpdateIdleTime stores for a hive never
            // opened, from being read as a duration.
            return opened ? fmt::format(
                                "Closed for {}: its bees work on while it is closed, and "
                                "it opens with what they made",
                                AwayDuration(
                                    static_cast<double>(std::max<int64_t>(shownAwaySeconds_, 0))))
                          : "Not opened yet: its queen starts work when you open it";
        case Value::Bees:
            return opened ? fmt::format(
                                "{} bees live here: hatch its larvae for more; houses "
                                "make room",
                                hive->HiveProgress.Bees.size())
                          : "A new hive starts with its queen";
        case Value::Cells:
            return opened ? fmt::format(
                                "{} cells in its comb: a worker's \"Expand Hive\" builds "
                                "more",
                                hive->HiveProgress.ActiveHexes.size())
                          : "A new hive starts with a ring of cells round its throne";
    }
    return "";
}

// Joins two states with different lifetimes: opening_ belongs to this entry, while HarvestRunning
// sits in the hive's record and so still holds after the list is rebuilt.
bool HivePickerItem::Busy() const {
    const HiveData* hive = hiveData();
    return opening_ || (hive && hive->HarvestRunning);
}

// Gives the reason a hive cannot be opened or harvested, or an empty string. A missing hive or
// save also gives an empty string, so callers must check for those themselves.
std::string HivePickerItem::Unusable() const {
    const HiveData* hive = hiveData();
    const SaveData* save = Save(*this);
    if (!hive || !save)
        return "";
    if (auto bad = CheckHiveRecord(*hive, save->CurrentRunData))
        return *bad;
    // The count includes this hive, so 1 is normal and 2 or more is refused. Hives are looked up
    // by name, and with two alike an action could reach the wrong one.
    const auto alike = std::count_if(save->CurrentRunData.PruchasedHives.begin(),
                                     save->CurrentRunData.PruchasedHives.end(),
                                     [hive](const HiveData& h) { return h.Name == hive->Name; });
    return alike > 1 ? "another hive has the same name" : "";
}

bool HivePickerItem::HasQueenLarva() const {
    const HiveData* hive = hiveData();
    return hive && std::any_of(hive->HiveProgress.Larvae.begin(), hive->HiveProgress.Larvae.end(),
                               [](const HiveProgress::LarvaeData& l) {
                                   return l.larvaeType == QueenLarvae::kKind;
                               });
}

// The single rule for whether a hold may start: UpdateButtons greys a button out when this is not
// empty, and the toast and the strip show the same text. The order decides which reason is told
// first. It is also empty without a hive or save, so the finishing actions check those again.
std::string HivePickerItem::HoldRefusal(const LongHoldButton* button) const {
    const HiveData* hive = hiveData();
    const SaveData* save = Save(*this);
    if (!hive || !save || !button)
        return "";
    if (opening_)
        return "The hive is being opened";
    if (hive->HarvestRunning)
        return "Wait for the harvest to end";
    // Trash leaves before the Unusable check, so a hive that can be neither opened nor harvested
    // can still be deleted.
    if (button == TrashButton)
        return "";
    if (const std::string why = Unusable(); !why.empty())
        return "Cannot be harvested: " + why;
    if (button == HarvestButton) {
        // Honey is asked about before smoke: with 0 honey and 0 smoke the player reads about the
        // honey, with 5 honey and 0 smoke about the smoke.
        if (hive->HiveProgress.HoneyCount <= 0)
            return "No honey in the jars to harvest";
        if (save->CurrentRunData.SmokeCount <= 0)
            return "Need Smoke to Harvest Honey";
    } else if (button == HarvestSwarmButton && !HasQueenLarva()) {
        return "Need a queen larva to harvest a swarm";
    }
    return "";
}

void HivePickerItem::Initialize(HiveData& hive, std::function<void()> newHiveAction) {
    ScheduledDestroy = false;
    CurrentPickerState = PickerState::Unlocked;
    // These two must be set before the updates at the end, because hiveData() finds nothing
    // without them and both updates would return early. hiveName_ keeps the full name even when
    // the title shows something else.
    isHive_ = true;
    hiveName_ = hive.Name;
    // A name no play gives is not drawn: the card says why the hive cannot be used instead.
    title->text = hive.Name.size() > kLongestHiveName ? "Name too long" : hive.Name;
    HarvestCountText->text =
        hive.Initialized ? fmt::format("{}", hive.HiveProgress.HoneyCount) : kNoHoneyYet;
    AddNewHiveOptionAction = std::move(newHiveAction);
    UpdateIdleTime();
    // A hive whose harvest runs keeps its buttons at rest in a list built anew.
    UpdateButtons();
}

void HivePickerItem::Update() {
    // The bar shows the share of time left: 0.75 of 1.5 seconds gives 0.5. The check on TimeMax
    // prevents a division by zero.
    if (CurrentHoldButton && CurrentHoldButton->Holding && CurrentHoldButton->TimeMax() > 0.0f)
        TrashSlider->SetValueWithoutNotify(CurrentHoldButton->TimeLeft /
                                           CurrentHoldButton->TimeMax());
    ShowPressedRefusal();
    UpdateIdleTime();
}

void HivePickerItem::ShowPressedRefusal() {
    if (!isHive_)
        return;
    // A hold that finished is forgotten once its finger lifts: greyed out by its own harvest, the
    // button hears no release.
    if (CurrentHoldButton && !CurrentHoldButton->Holding && !CurrentHoldButton->IsPressed())
        CurrentHoldButton = nullptr;
    // A greyed-out hold hears no press either, so its pressed state is read here. The press that
    // finished a hold is not asked again.
    const LongHoldButton* pressed = nullptr;
    for (const LongHoldButton* b : {HarvestButton, HarvestSwarmButton, TrashButton})
        if (b && b != CurrentHoldButton && !b->interactable && b->IsPressed())
            pressed = b;
    // Works on changes alone, so a finger resting on a greyed-out button does not set the text and
    // refit its font every frame.
    if (pressed == refusalShown_)
        return;
    refusalShown_ = pressed;
    if (pressed) {
        ShowHoldText(HoldRefusal(pressed), kWarn);
        TrashSlider->SetActive(false);
    } else if (!CurrentHoldButton || !CurrentHoldButton->Holding) {
        // The refusal ended, so its text goes, unless a hold is running by now: the strip then
        // carries that hold's label and must stay.
        HoldText->SetActive(false);
    }
}

void HivePickerItem::UpdateIdleTime() {
    const HiveData* hive = hiveData();
    if (!hive || !IdleTimeText)
        return;
    if (!hive->Initialized) {
        // -2 marks the texts of a hive never opened. Time away is never below 0, so the marker
        // differs from any real value, and the texts are written anew once the hive has been
        // opened.
        if (shownAwaySeconds_ != -2) {
            shownAwaySeconds_ = -2;
            BeeCountText->text = "1 Queen";
            HexCountText->text = "New";
            IdleTimeText->text = "0";
        }
        return;
    }
    // Read again only when the hive's record was written anew.
    if (hive->HiveProgress.SaveTime != parsedSaveTime_) {
        parsedSaveTime_ = hive->HiveProgress.SaveTime;
        // A save time that cannot be parsed leaves savedAt_ empty, and the time away then counts
        // as 0.
        const auto saved = ParseSaveTime(parsedSaveTime_);
        savedAt_ = saved ? std::optional<engine::WallTime>(saved->utc) : std::nullopt;
    }
    // Clamped at 0 for a save time later than the present, as after the device's clock was set
    // back.
    const int64_t away =
        savedAt_
            ? std::max<int64_t>(
                  0, std::chrono::duration_cast<std::chrono::seconds>(UtcNow() - *savedAt_).count())
            : 0;
    if (away == shownAwaySeconds_)
        return;  // texts change once a second at most
    shownAwaySeconds_ = away;
    // Hours are not wrapped into days: 3725 seconds show as 1:02:05 and 90000 seconds as 25:00:00.
    IdleTimeText->text = fmt::format("{}:{:02}:{:02}", away / 3600, away / 60 % 60, away % 60);
    BeeCountText->text = fmt::format("{} Bees", hive->HiveProgress.Bees.size());
    HexCountText->text = fmt::format("{}", hive->HiveProgress.ActiveHexes.size());
}

// Brings the counts and buttons in line with the record. Call it after any change to opening_ or
// HarvestRunning, since the buttons do not follow those by themselves.
void HivePickerItem::UpdateButtons() {
    if (CurrentPickerState == PickerState::Locked) {
        OpenButton->interactable = true;
        return;
    }
    const HiveData* hive = hiveData();
    const SaveData* save = Save(*this);
    // An entry whose hive has ended returns here, so a list refresh during the flash leaves the
    // buttons as BeginHarvest switched them off.
    if (!hive || !save || !HarvestButton)
        return;
    const int honey = hive->HiveProgress.HoneyCount;
    HarvestCountText->text = hive->Initialized ? fmt::format("{}", honey) : kNoHoneyYet;
    // Told plainly, not as a warning: a hive is made to be harvested, and the research bought
    // with its honey outlasts it.
    HarvestsLeftText->text = EndsWithNextHarvest()
                                 ? "1 harvest: it ends this hive; your research stays"
                                 : fmt::format("{} harvests left", hive->HarvestsLeft);
    // Open stays clickable on a hive that cannot be told apart: it says why.
    OpenButton->interactable = !Busy();
    for (LongHoldButton* b : {HarvestButton, HarvestSwarmButton, TrashButton})
        b->interactable = HoldRefusal(b).empty();
}

// Checks again what the button's state already shows, and explains with a message why a hive
// cannot be opened.
void HivePickerItem::HiveClick() {
    HiveData* hive = hiveData();
    if (!hive || Busy() || ScheduledDestroy)
        return;
    if (const std::string why = Unusable(); !why.empty()) {
        ShowMessage("This hive could not be opened: " + why + ".");
        return;
    }
    PlayMenuSound("OpenHive");
    // A hold that ends while the curtain closes must not harvest the hive being opened.
    opening_ = true;
    UpdateButtons();
    // The chosen hive is recorded before the transition starts, so it is in place by the time the
    // game scene loads.
    CurrentHive::ActiveHive() = hive;
    // The callback captures the engine rather than this entry, which need not exist any more when
    // the curtain has closed.
    engine::Engine* engine = &GetEngine();
    TransitionPanel::HideAnimation(*engine, [engine] {
        engine->LoadScene(MainMenuScript::GameSceneName, engine::LoadMode::Single);
    });
}

void HivePickerItem::Unlock() {
    PlayMenuSound("StartNew");
    // Must come before UnlockAction: AddNextIfAble stops at an unlock entry that is not scheduled
    // to go, so this departing one would block the offer of a further hive.
    ScheduledDestroy = true;
    RemoveWidget(*this);
    if (UnlockAction)
        UnlockAction();
}

bool HivePickerItem::EndsWithNextHarvest() const {
    // A stored hive may hold 0 or fewer: its next harvest ends it all the same.
    const HiveData* hive = hiveData();
    return hive && hive->HarvestsLeft <= 1;
}

// Builds the label for a honey hold, such as "Harvest 12 honey and a swarm; this ends the hive".
// The limit includes the bonus: with SwarmMax 3, a bonus of 1 and 4 swarms held, 4 < 4 fails and
// the label says "(swarms full)".
std::string HivePickerItem::HarvestHoneyText() const {
    const HiveData* hive = hiveData();
    const SaveData* save = Save(*this);
    if (!hive || !save)
        return "Harvest Honey";
    const RunData& run = save->CurrentRunData;
    // At the swarm limit the harvest's swarm is not kept.
    const bool swarmRoom =
        run.SwarmCount < engine::SaturatingAdd(run.SwarmMax, UpgradeHelper::SwarmBonus());
    return fmt::format("Harvest {} honey{}{}", hive->HiveProgress.HoneyCount,
                       swarmRoom ? " and a swarm" : " (swarms full)",
                       EndsWithNextHarvest() ? "; this ends the hive" : "");
}

// Counts the queen larvae by the same test as HasQueenLarva, so an allowed hold names at least
// one. One gives "larva", any other count "larvae".
std::string HivePickerItem::HarvestSwarmText() const {
    const HiveData* hive = hiveData();
    if (!hive)
        return "Harvest Swarm";
    const auto larvae = std::count_if(
        hive->HiveProgress.Larvae.begin(), hive->HiveProgress.Larvae.end(),
        [](const HiveProgress::LarvaeData& l) { return l.larvaeType == QueenLarvae::kKind; });
    return fmt::format("Harvest Swarm takes {} queen {}{}", larvae,
                       larvae == 1 ? "larva" : "larvae",
                       EndsWithNextHarvest() ? "; this ends the hive" : "");
}

// The text has to be set before the font is fitted to it. An empty text hides the strip.
void HivePickerItem::ShowHoldText(std::string text, engine::Color color) {
    HoldText->text = std::move(text);
    HoldText->color = color;
    // A long line (a big harvest, a long refusal) shrinks to stay inside its strip.
    FitFontSize(*HoldText, kHoldFont, kHoldFontSmallest);
    HoldText->SetActive(!HoldText->text.empty());
}

// Starts the bar full and remembers the button, from which Update then reads the time left. The
// label is made at the press, so it does not change while the hold runs.
void HivePickerItem::StartHold(LongHoldButton* button, std::string label) {
    ShowHoldText(std::move(label), kHoneyColor);
    TrashSlider->SetValueWithoutNotify(1.0f);
    TrashSlider->SetActive(true);
    CurrentHoldButton = button;
}

void HivePickerItem::OnTrashHold() {
    StartHold(TrashButton, "Trash");
}

void HivePickerItem::OnHarvestHold() {
    StartHold(HarvestButton, HarvestHoneyText());
}

void HivePickerItem::OnHarvestSwarmHold() {
    StartHold(HarvestSwarmButton, HarvestSwarmText());
}

// Forgets the button as well as hiding the strip, so Update no longer moves the bar.
void HivePickerItem::OnTrashCancel() {
    TrashSlider->SetActive(false);
    HoldText->SetActive(false);
    CurrentHoldButton = nullptr;
}

// CurrentHoldButton stays set on purpose: the finger may still be down on a button its own harvest
// has just greyed out, and ShowPressedRefusal would otherwise take that for a new press and show a
// refusal.
void HivePickerItem::OnTrashFinished() {
    TrashSlider->SetActive(false);
    HoldText->SetActive(false);
}

// Call it after the harvest itself: it tells from the missing record whether the hive has ended.
// The flag must be set before UpdateButtons, which greys the buttons out because of it.
void HivePickerItem::BeginHarvest() {
    if (HiveData* hive = hiveData()) {
        hive->HarvestRunning = true;
        UpdateButtons();
        return;
    }
    // The harvest ended the hive: its entry rests until the flash is over and it goes.
    OpenButton->interactable = false;
    for (LongHoldButton* b : {HarvestButton, HarvestSwarmButton, TrashButton})
        b->interactable = false;
}

void HivePickerItem::HarvestClick() {
    SaveData* save = Save(*this);
    // Checked again at the end of the hold, because the hive may have started opening or changed
    // since the press. Lack of smoke is left to HarvestHoney, whose result is shown as a flash.
    if (!hiveData() || !save || Busy() || !Unusable().empty())
        return;
    const HoneyHarvest harvest = HarvestHoney(*save, hiveName_, UpgradeHelper::SwarmBonus());
    if (harvest.Result == HoneyHarvest::Why::NoSmoke) {
        FlashReward(GetEngine(), "Need Smoke to Harvest Honey", {});
        return;
    }
    if (!harvest.Done())
        return;
    PlayMenuSound("Harvest");
    ScheduledDestroy = harvest.EndedHive;
    // Comes before the data change is announced, so a refresh caused by it already finds the
    // harvest running and keeps the buttons off.
    BeginHarvest();
    PlayStockSound("ItemCollectHoney");
    ReportScore(kHoneyLeaderboard, save->PlayerData.TotalHoneyHarvested);
    InvokeDataChanged();
    // The flash may outlast this entry, so its callback gets a handle and a copy of the name
    // instead of this.
    const engine::Handle<HivePickerItem> self(this);
    FlashReward(
        GetEngine(), fmt::format("Honey {0}", harvest.Honey),
        [self, name = hiveName_, usedUp = harvest.EndedHive] { EndHarvest(self, name, usedUp); },
        FlashPicture(GetEngine(), &HivePictures::Honey));
    FlyToCounters(harvest.Swarms > 0);
}

void HivePickerItem::FlyToCounters(bool swarm) {
    auto* overlay = GetScene().FindFirst<MainResourceOverlay>();
    if (!overlay)
        return;
    const HivePictures pictures = RegisterHivePictures(GetEngine().Pictures());
    const engine::Rect card = ScreenRect();
    // Both icons start from the middle of the card, with the swarm's 80 to the right so that they
    // do not cover each other: a card at x 20 and 1040 wide sends the honey from 540 and the swarm
    // from 620.
    const engine::Vec2 from{card.x + card.w * 0.5f, card.y + card.h * 0.5f};
    if (IndicatorBase* honey = overlay->HoneyIndicator)
        FlyToCounter(GetScene(), pictures.HoneyIcon, from, *honey, honey->CountText);
    if (IndicatorBase* swarms = overlay->SwarmIndicator; swarms && swarm)
        FlyToCounter(GetScene(), pictures.Swarm, from + engine::Vec2{80, 0}, *swarms,
                     swarms->CountText);
}

void HivePickerItem::HarvestSwarmClick() {
    SaveData* save = Save(*this);
    // HoldRefusal covers a busy hive, an unusable one and a missing queen larva together, so this
    // is the same test that enabled the button.
    if (!hiveData() || !save || !HoldRefusal(HarvestSwarmButton).empty())
        return;
    const SwarmHarvest harvest = HarvestSwarm(*save, hiveName_);
    if (!harvest.Done())
        return;
    PlayMenuSound("Harvest");
    ScheduledDestroy = harvest.EndedHive;
    BeginHarvest();
    InvokeDataChanged();
    const engine::Handle<HivePickerItem> self(this);
    FlashReward(
        GetEngine(), "Swarm",
        [self, name = hiveName_, usedUp = harvest.EndedHive] { EndHarvest(self, name, usedUp); },
        FlashPicture(GetEngine(), &HivePictures::Swarm));
}

// Runs when the flash is over. A used-up hive's entry offers the freed place and then goes; any
// other entry takes back its ScheduledDestroy mark and gets its buttons again.
void HivePickerItem::FinishHarvest(bool usedUp) {
    if (usedUp) {
        ScheduledDestroy = true;
        if (AddNewHiveOptionAction)
            AddNewHiveOptionAction();
        RemoveWidget(*this);
    } else {
        ScheduledDestroy = false;
        UpdateButtons();
    }
}

void HivePickerItem::DeleteClick() {
    // A hold can outlast the moment the hive starts to open or a harvest begins, and deleting it
    // then would pull the record from under them.
    if (Busy())
        return;
    PlayMenuSound("DeleteHive");
    ScheduledDestroy = true;
    // Stored with this frame, so a deleted hive stays deleted whatever happens next.
    if (SaveData* save = Save(*this))
        (void)DeleteHive(*save, hiveName_);
    // Must follow the deletion, because the offer depends on the number of stored hives: with 3 of
    // 3 in use nothing is offered, and after the deletion 2 < 3 makes room for the unlock entry.
    if (AddNewHiveOptionAction)
        AddNewHiveOptionAction();
    RemoveWidget(*this);
}

// --- the list ---

std::vector<HivePickerItem*> HiveList::Entries() const {
    // Gathered into a list of their own, so callers can add or remove entries while they loop.
    // Destroyed entries are left out.
    std::vector<HivePickerItem*> entries;
    for (const auto& child : Children())
        if (auto* item = dynamic_cast<HivePickerItem*>(child.Get()); item && !item->IsDestroyed())
            entries.push_back(item);
    return entries;
}

void HiveList::PopulateList() {
    for (HivePickerItem* item : Entries()) {
        // Marked before removal, so an old unlock entry that is still among the children does not
        // keep AddNextIfAble from adding a new one.
        item->ScheduledDestroy = true;
        RemoveWidget(*item);
    }
    if (SaveData* save = Save(*this))
        for (HiveData& hive : save->CurrentRunData.PruchasedHives)
            AddHivePicker(hive);
    AddNextIfAble();
}

HivePickerItem* HiveList::AddHivePicker(HiveData& hive) {
    HivePickerItem* item = MakeHiveEntry(GetScene(), *this);
    item->Initialize(hive, [this] { AddNextIfAble(); });
    return item;
}

void HiveList::AddNextIfAble() {
    // Keeps the list to one unlock entry at a time, which makes this method harmless to call after
    // every change. UnlockAction is what tells an unlock entry from a hive's.
    for (HivePickerItem* item : Entries())
        if (item->UnlockAction && !item->ScheduledDestroy)
            return;
    const SaveData* save = Save(*this);
    const int hives = save ? static_cast<int>(save->CurrentRunData.PruchasedHives.size()) : 0;
    // With 2 hives and a limit of 3 the offer appears; with 3 it does not. Without a save the
    // count is 0.
    if (hives < MaxHives())
        AddNextHiveButton([this] { UnlockHive(); });
}

void HiveList::AddNextHiveButton(std::function<void()> action) {
    HivePickerItem* item = MakeUnlockEntry(GetScene(), *this);
    item->ScheduledDestroy = false;
    item->CurrentPickerState = HivePickerItem::PickerState::Locked;
    item->UnlockAction = std::move(action);
}

void HiveList::UpdateList() {
    if (IsDestroyed())
        return;
    for (HivePickerItem* item : Entries())
        item->UpdateButtons();
    AddNextIfAble();
}

void HiveList::UnlockHive() {
    SaveData* save = Save(*this);
    // The game:: prefix is needed: inside this class the plain name means this method, not the
    // operation on the save.
    if (!save || !game::UnlockHive(*save, MaxHives()).Done())
        return;
    // Relies on the new hive being last among the stored ones. The data change is announced after
    // the entry exists, so listeners find the list complete.
    AddHivePicker(save->CurrentRunData.PruchasedHives.back());
    AddNextIfAble();
    InvokeDataChanged();
}

// --- the tab ---

void HiveSelect::UpdateText() {
    if (const SaveData* save = Save(*this))
        Title->text =
            fmt::format("Hives ({0}/{1})", save->CurrentRunData.PruchasedHives.size(), MaxHives());
}

void HiveSelect::ActivateTab() {
    HiveList->PopulateList();
    auto changed = [this] {
        UpdateText();
        HiveList->UpdateList();
    };
    // Dropped before subscribing again, so activating the tab twice does not leave two
    // subscriptions refreshing it.
    dataChanged_.Reset();
    if (SharedServices* common = MenuServicesOf(*this))
        dataChanged_ = common->DataChanged.Subscribe(changed);
    // Called once directly, so the title and buttons are right without waiting for the first data
    // change.
    changed();

    SaveData* save = Save(*this);
    if (!save)
        return;
    TutorialProgress& seen = save->TutorialProgress;
    const bool honeyWaiting = std::any_of(
        save->CurrentRunData.PruchasedHives.begin(), save->CurrentRunData.PruchasedHives.end(),
        [](const HiveData& h) { return h.HiveProgress.HoneyCount > 0; });
    // One tip at most per visit, in a fixed order: the tab's own, then the first honey harvest
    // once some hive holds honey, then the last one after any harvest has been made.
    if (!seen.HiveSelect) {
        TipHelper::LoadTips(this, TipDialogue::HiveSelect, seen.HiveSelect, nullptr);
    } else if (honeyWaiting && !seen.FirstHoneyHarvest) {
        TipHelper::LoadTips(this, TipDialogue::FirstHoneyHarvest, seen.FirstHoneyHarvest, nullptr);
        (void)ShowLabAndShop(*save);
        InvokeDataChanged();
    } else if (save->PlayerData.TotalHarvests > 0 && !seen.TryPachinko) {
        // The callback keeps the engine alone and fetches the save anew when it runs, since the
        // tab and the record seen now may be gone by the time the tips close.
        engine::Engine* engine = &GetEngine();
        TipHelper::LoadTips(this, TipDialogue::TryPachinko, seen.TryPachinko, [engine] {
            // The swarm is given and stored as the tips close; the flash announces it.
            if (SaveData* save = Save()) {
                (void)GiveMissionSwarm(*save);
                InvokeDataChanged();
            }
            FlashReward(*engine, "+1 Swarm", nullptr);
        });
    }
}

void HiveSelect::CloseTab() {
    // A closed tab no longer follows data changes; ActivateTab rebuilds the list and subscribes
    // again.
    dataChanged_.Reset();
}

// Lays out an empty tab. The entries appear when ActivateTab runs, so the tab can be built before
// a save is there.
HiveSelect* BuildHiveTab(engine::Scene& scene, engine::Widget* parent) {
    UseRunMenu(scene);
    auto* tab = scene.Create<HiveSelect>();
    tab->SetName("HiveSelect");
    tab->SetParent(parent);
    tab->SetRect(kMenuTabRect);
    tab->Title = AddAlignedText(scene, tab, "Hives", {0, 20, 1080, 100}, 64, kHoneyColor,
                                engine::HAlign::Center, true);
    tab->HiveList = AddWidget<game::HiveList>(scene, tab, {20, 140, 1040, 1340});
    tab->HiveList->axis = engine::ListLayout::Axis::Vertical;
    tab->HiveList->scrollable = true;
    // No spacing is needed, because each entry already leaves 16 free below its own panel.
    tab->HiveList->spacing = 0;
    return tab;
}

}  // namespace game
