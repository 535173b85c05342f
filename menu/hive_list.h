// The main menu's hive tab: the list of the player's hives, the entry that unlocks the next one,
// and on each hive its time away, bees, cells and honey, the way in, and the holds that harvest
// its honey or its swarm or delete it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/clock.h"
#include "engine/event.h"
#include "engine/ui.h"
#include "menu/main_menu.h"
#include "record/online_services.h"

namespace game {

class HiveList;
class LongHoldButton;
struct HiveData;

// The leaderboard of honey harvested over all time.
inline constexpr const char* kHoneyLeaderboard = GPGSIds::leaderboard_honey_harvested;

// The most hives a player may hold at once: 1 + the ConcurrentHives research.
[[nodiscard]] int MaxHives();

// One entry of the hive list: a hive, or the entry that unlocks the next one.
class HivePickerItem : public engine::Widget {
public:
    enum class PickerState { Unlocked = 0, Locked = 1 };

    engine::Text* title = nullptr;
    PickerState CurrentPickerState = PickerState::Unlocked;
    // The unlock entry's button runs this.
    std::function<void()> UnlockAction;
    // Runs after this hive leaves the list.
    std::function<void()> AddNewHiveOptionAction;
    // The hold that harvests the honey; it can be held only with honey and smoke.
    LongHoldButton* HarvestButton = nullptr;
    engine::Text* HarvestCountText = nullptr;
    engine::Button* OpenButton = nullptr;
    engine::Text* IdleTimeText = nullptr;
    engine::Text* BeeCountText = nullptr;
    engine::Text* HexCountText = nullptr;
    // How many harvests the hive has left, or that the next one ends it.
    engine::Text* HarvestsLeftText = nullptr;
    bool ScheduledDestroy = false;
    engine::Slider* TrashSlider = nullptr;
    // The hold in progress, or while a greyed-out hold is pressed, why it cannot be used; in
    // its own strip between the hive's values and the buttons.
    engine::Text* HoldText = nullptr;
    LongHoldButton* CurrentHoldButton = nullptr;
    LongHoldButton* TrashButton = nullptr;
    LongHoldButton* HarvestSwarmButton = nullptr;

    // The hive shown, looked up by its name (names are never reused); null for the unlock
    // entry and once the hive has left the run. Never kept across frames.
    [[nodiscard]] HiveData* hiveData() const;
    // The values of the card, each of which says what it is on a tap.
    enum class Value { Honey, Away, Bees, Cells };
    // What a tap on `value` says: what it counts and how it changes; "" without a hive.
    [[nodiscard]] std::string AboutValue(Value value) const;
    // A harvest has started on this hive, or the player opens it: nothing else can be done
    // with it until that is over.
    [[nodiscard]] bool Busy() const;
    // Why this hive cannot be opened or harvested ("" when it can): a stored hive without a
    // name, or one whose name another hive has too, cannot be told apart.
    [[nodiscard]] std::string Unusable() const;
    // Why `button` (one of the entry's holds) cannot be held now; "" when it can.
    [[nodiscard]] std::string HoldRefusal(const LongHoldButton* button) const;
    // The snapshot holds a queen larva, which is what a swarm harvest takes.
    [[nodiscard]] bool HasQueenLarva() const;
    // The next harvest uses the hive's last one, so the hive leaves the run with it.
    [[nodiscard]] bool EndsWithNextHarvest() const;
    // What a hold of Harvest Honey or Harvest Swarm says it will do, in the hold's strip.
    [[nodiscard]] std::string HarvestHoneyText() const;
    [[nodiscard]] std::string HarvestSwarmText() const;

    void Initialize(HiveData& hive, std::function<void()> newHiveAction);
    void HiveClick();
    void HarvestClick();
    void HarvestSwarmClick();
    // What a honey harvest gave flies from the card to the run's counters: the honey, and the
    // swarm when one was added.
    void FlyToCounters(bool swarm);
    void DeleteClick();
    void Unlock();
    void UpdateButtons();
    void UpdateIdleTime();
    void OnTrashHold();
    void OnHarvestHold();
    void OnHarvestSwarmHold();
    void OnTrashCancel();
    void OnTrashFinished();

    // The harvest's end reached the entry: it leaves the list when its hive was used up.
    void FinishHarvest(bool usedUp);

    void Update() override;

private:
    friend class HiveList;
    void StartHold(LongHoldButton* button, std::string label);
    // The hold's strip shows `text` ("" hides it), shrunk to its width when it is longer.
    void ShowHoldText(std::string text, engine::Color color);
    // Shows the refusal of a greyed-out hold while it is pressed, and puts the strip back after.
    void ShowPressedRefusal();
    // A harvest started: the entry's buttons stop at once, so the hive cannot be opened,
    // harvested again or deleted while its harvest runs.
    void BeginHarvest();
    bool isHive_ = false;
    // Open was pressed: the curtain closes on the way into the hive.
    bool opening_ = false;
    std::string hiveName_;
    int64_t shownAwaySeconds_ = -1;
    // The hive's save time as last read, and its moment.
    std::string parsedSaveTime_;
    std::optional<engine::WallTime> savedAt_;
    std::function<void()> finishHold_;
    // The greyed-out hold whose refusal shows; null when none.
    const LongHoldButton* refusalShown_ = nullptr;
};

// The hive tab's list: one entry per hive of the run, then the unlock entry while there is room.
class HiveList : public engine::ListLayout {
public:
    void PopulateList();
    HivePickerItem* AddHivePicker(HiveData& hive);
    void AddNextIfAble();
    void AddNextHiveButton(std::function<void()> action);
    void UpdateList();
    void UnlockHive();

    [[nodiscard]] std::vector<HivePickerItem*> Entries() const;
};

class HiveSelect : public engine::Widget, public IMainMenuTab {
public:
    engine::Text* Title = nullptr;
    game::HiveList* HiveList = nullptr;

    void ActivateTab() override;
    void CloseTab() override;
    void UpdateText();

private:
    engine::Subscription dataChanged_;
};

// Builds the hive tab under `parent` at kMenuTabRect.
HiveSelect* BuildHiveTab(engine::Scene& scene, engine::Widget* parent);

}  // namespace game
