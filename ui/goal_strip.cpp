/*
 * Shows the player one goal at a time and points at the next thing to tap for it. Update runs
 * Evaluate on an interval; Evaluate gathers facts from the save and, in a hive, from the live
 * scene, picks the goal and hands it to Show. Show refreshes the texts and lets PointAt store a
 * target, with the reason for it in away_ and way_. FollowTargets moves the ring or marker to the
 * stored target each frame, while HintLine puts the same reason into words when the strip is
 * tapped. CreateGoalStrip must have built the widgets first, since Show uses them unchecked.
 */
#include "ui/goal_strip.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include <fmt/format.h>

#include "hive/bee_castes.h"
#include "hive/brood.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_context.h"
#include "hive/inside_bee.h"
#include "hive/permanent.h"
#include "hive/resource_manager.h"
#include "record/game_loader.h"
#include "record/game_time.h"
#include "ui/dialogs.h"
#include "ui/shared_services.h"
#include "ui/shared_ui.h"
#include "ui/widget_helpers.h"

namespace game {

namespace {

// Layout, in the 1080 x 1920 reference. In a hive the strip lies on the comb's lower edge, just
// above the selection panel (which starts at 1290); on the main menu between the tabs' content
// (which ends at 1700) and the tab bar.
// In the hive it leaves the bottom-right corner to the garden button.
constexpr engine::Rect kHiveStripRect{20, 1212, 866, 72};
constexpr engine::Rect kMenuStripRect{20, 1706, 1040, 76};
constexpr float kHintHeight = 66.0f;
constexpr float kHintGap = 8.0f;
constexpr float kTextSize = 38.0f;
constexpr float kHintSize = 34.0f;
constexpr float kTextLeft = 34.0f;
constexpr float kProgressWidth = 150.0f;
constexpr float kRingMargin = 6.0f;

constexpr engine::Color kStripColor = engine::Color::Rgb(0x3A2C1E, 0.94f);
constexpr engine::Color kHintColor = engine::Color::Rgb(0x4A3826, 0.96f);
constexpr engine::Color kTrackColor = engine::Color::Rgb(0x5A4632);
constexpr engine::Color kDoneColor = engine::Color::Rgb(0x9BD46A);
constexpr engine::Color kRingColor = engine::Color::Rgb(0xFFD95A);

// The pulse's brightness, 0..1, at phase `p`.
float Glow(float p) {
    // Brings the sine from -1..1 to 0..1: phase 0 gives 0.5, 0.25 gives 1 and 0.75 gives 0.
    return 0.5f + 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * p);
}

// A null item fails both casts and gives the empty text, the same as an item of neither type.
std::string_view KindOf(IGrabbable* item) {
    if (const auto* thing = dynamic_cast<const Permanent*>(item))
        return thing->KindText();
    if (const auto* bee = dynamic_cast<const InsideBee*>(item))
        return bee->KindText();
    return {};
}

// A thing the player can act on now: in play, finished, and for a bee ready and awake.
bool Tappable(const Permanent& thing) {
    return !thing.IsDestroyed() && !thing.IsMerging && !thing.Trashed &&
           thing.BuildingState == BuildingState::Complete && thing.ActiveInHierarchy();
}

bool Tappable(const InsideBee& bee) {
    return !bee.IsDestroyed() && !bee.IsMerging && !bee.Trashed &&
           bee.BeeState == BeeState::Ready && bee.BeeSleepState == SleepSate::Awake &&
           bee.ActiveInHierarchy();
}

}  // namespace

// --- the ring and the marker ---

void GoalRing::DrawWidget(engine::DrawList& list, float inheritedAlpha) {
    const engine::Rect r = ScreenRect();
    const float glow = Glow(pulse);
    const float grow = 4.0f * glow;
    const float thick = 6.0f + 3.0f * glow;
    const float x0 = r.x - grow, y0 = r.y - grow, x1 = r.x + r.w + grow, y1 = r.y + r.h + grow;
    // A dark rim under the bright line reads on dark screens and light panels alike.
    const engine::Color rim = kDarkColor.WithAlpha(inheritedAlpha * 0.8f);
    const engine::Color c = kRingColor.WithAlpha(inheritedAlpha * (0.7f + 0.3f * glow));
    // The wider rim is drawn first so that the bright line lands on top of it and leaves 3 of dark
    // on either side: with no glow the widths are 12 and 6.
    for (const auto& [width, color] : {std::pair{thick + 6.0f, rim}, std::pair{thick, c}}) {
        // Each side runs on past the corners by half a width, so the corners close.
        const float h = width * 0.5f;
        list.Line({x0 - h, y0}, {x1 + h, y0}, width, color);
        list.Line({x1, y0}, {x1, y1}, width, color);
        list.Line({x1 + h, y1}, {x0 - h, y1}, width, color);
        list.Line({x0, y1}, {x0, y0}, width, color);
    }
}

void GoalMarker::Awake() {
    EnableWorldDrawing();
}

void GoalMarker::Draw(engine::DrawList& list, const engine::Camera& camera) {
    constexpr int kSegments = 40;
    const engine::Vec2 centre = camera.WorldToScreen(Position().XY());
    const float ppu = camera.PixelsPerUnit();
    const float glow = Glow(pulse);
    const float radius = kRadius * ppu * (1.0f + 0.08f * glow);
    // Grows with the zoom but keeps a floor, so the circle can still be seen from far out: at 50
    // pixels a unit and no glow, 0.06 * 50 = 3 is raised to 4.
    const float thickness = std::max(4.0f, (0.06f + 0.03f * glow) * ppu);
    const engine::Color rim = kDarkColor.WithAlpha(0.7f);
    const engine::Color c = kRingColor.WithAlpha(0.7f + 0.3f * glow);
    list.StrokeCircle(centre, radius, thickness + 5.0f, rim, kSegments);
    list.StrokeCircle(centre, radius, thickness, c, kSegments);
}

// --- the strip ---

void GoalStrip::Start() {
    engine::Canvas::Start();
    if (Marker) {
        // Read once from the map's size, 121 for 10 rows of 12 cells, so a map that changes size
        // later does not move the marker's order.
        if (const HexMapScript* map = HiveMap())
            Marker->sortingOrder = map->Rows * map->Cols + 1;
    }
    Keep(GetEngine().DumpRequested.Subscribe(
        [this](nlohmann::ordered_json& state) { state["goal"] = Describe(); }));
    Evaluate();
}

void GoalStrip::Evaluate() {
    // Null on the menu, and in the hive screen when no hive is open; the goals are then judged
    // from the stored save alone.
    HiveContext* hive = Screen == GoalScreen::Hive ? OpenHive() : nullptr;
    SaveData* save = hive ? hive->Save() : GameLoader::GameSaveData().get();
    if (!save) {
        Show(nullptr, {});
        return;
    }
    smokeLeft_ = save->CurrentRunData.SmokeCount;
    // The period's text is read only while there is no smoke: the hint names the wait then.
    smokeMinutes_ = smokeLeft_ <= 0 ? MinutesToNextSmoke(save->CurrentRunData) : 0;
    const UpgradeData& levels = save->CurrentRunData.UpgradeData;
    // The lab's facts are worked out again only when an upgrade level changes. labRead_ forces the
    // first reading, when the default labLevels_ could happen to equal the save's levels.
    if (!labRead_ || levels != labLevels_) {
        lab_ = GoalLabFor(levels);
        labLevels_ = levels;
        labRead_ = true;
    }
    GoalFacts facts;
    if (hive) {
        const HiveData* record = hive->Record();
        const HiveGoalFacts live =
            GoalFactsOfLiveHive(hive->HiveScene(), hive->Resources(), record);
        facts = GoalFactsOf(*save, lab_, record, &live);
    } else {
        facts = GoalFactsOf(*save, lab_);
    }
    // What it writes is stored with the next save: a goal's own facts still hold until then.
    bool written = false;
    const size_t index = ShownGoal(facts, save->GoalProgress, written);
    const std::span<const Goal> goals = Goals();
    // An index past the end means there is no goal to show, and the null goal hides the strip.
    const Goal* goal = index < goals.size() ? &goals[index] : nullptr;
    const GoalStatus status = goal ? goal->Evaluate(facts) : GoalStatus{};

    const double now = GetEngine().Time().UnscaledTime();
    // After the first evaluation, a different goal means that the one on show was completed. While
    // the tick lasts shown_ still differs from goal, so the doneUntil_ test keeps the wait from
    // starting over, and also lets the evaluation after the deadline go on to the new goal.
    if (evaluated_ && shown_ && goal != shown_ && doneUntil_ < 0.0) {
        // The goal on show was just done: it stays a moment, ticked, before the next.
        status_.Progress = status_.Target;
        status_.Done = true;
        doneUntil_ = now + kDoneSeconds;
    }
    evaluated_ = true;
    if (doneUntil_ >= 0.0) {
        if (now < doneUntil_) {
            Show(shown_, status_);
            return;
        }
        // Negative means no tick is running; zero or more is a deadline on the unscaled clock,
        // which game speed does not touch.
        doneUntil_ = -1.0;
    }
    Show(goal, status);
}

// Runs on each evaluation even when the goal is the same, because PointAt has to see what the
// player has opened or selected since. The texts are rewritten only when something in them
// changed.
void GoalStrip::Show(const Goal* goal, const GoalStatus& status) {
    if (goal != shown_) {
        HintPanel->SetActive(false);
        hintUntil_ = -1.0;
        // Lets the new goal scroll to its card once, even if its button has the same label as the
        // last goal's.
        revealed_.clear();
    }
    shown_ = goal;
    status_ = status;
    Strip->SetActive(goal != nullptr);
    if (!goal) {
        targetButton_ = nullptr;
        targetThing_ = nullptr;
        return;
    }
    if (goal != textGoal_ || status.Target != textTarget_ || status.Done != textDone_) {
        textGoal_ = goal;
        textTarget_ = status.Target;
        textDone_ = status.Done;
        // The goal's text is a format string checked only at run time. Its one argument is the
        // target, so a placeholder for a second one would throw.
        GoalText->text = fmt::format(fmt::runtime(goal->Text), status.Target);
        GoalText->color = status.Done ? kDoneColor : kWaxColor;
        FitFontSize(*GoalText, kTextSize);
        // Makes the block below write the count again, as it holds the target and the tick too: at
        // progress 3, a target going from 5 to 10 must turn 3/5 into 3/10.
        textProgress_ = -1;
    }
    if (status.Progress != textProgress_) {
        textProgress_ = status.Progress;
        ProgressText->text =
            fmt::format("{0}{1}/{2}", status.Done ? "\u2713 " : "", status.Progress, status.Target);
        // Progress 3 of 5 fills 0.6 of the bar; a target of 0 leaves it empty instead of dividing
        // by zero.
        ProgressFill->fillAmount =
            status.Target > 0 ? static_cast<float>(status.Progress) / status.Target : 0.0f;
    }
    ProgressText->color = status.Done ? kDoneColor : kHoneyColor;
    if (status.Done) {
        // Nothing is left to tap for a goal done.
        targetButton_ = nullptr;
        targetThing_ = nullptr;
    } else {
        PointAt(*goal, status);
    }
}

std::string_view GoalStrip::SelectedKind() const {
    const SharedUI* hud = Hud.Get();
    return hud ? KindOf(hud->Selected()) : std::string_view{};
}

// Looks for something tappable of this kind: the current target, then the first Permanent, then
// the first bee. With touchingThree only Permanents count, and the result is null when no three
// touch, with no fallback to a single one.
engine::Object* GoalStrip::ThingToTap(std::string_view kind, bool touchingThree) const {
    HiveContext* hive = OpenHive();
    if (!hive)
        return nullptr;
    engine::Scene& scene = hive->HiveScene();
    if (touchingThree)
        return TouchingThree(kind);
    // The one pointed at stays while it can be tapped, so the ring does not hop about.
    if (engine::Object* current = targetThing_.Get()) {
        if (const auto* thing = dynamic_cast<const Permanent*>(current);
            thing && thing->KindText() == kind && Tappable(*thing))
            return current;
        if (const auto* bee = dynamic_cast<const InsideBee*>(current);
            bee && bee->KindText() == kind && Tappable(*bee))
            return current;
    }
    for (Permanent* thing : scene.All<Permanent>())
        if (thing->KindText() == kind && Tappable(*thing))
            return thing;
    for (InsideBee* bee : scene.All<InsideBee>())
        if (bee->KindText() == kind && Tappable(*bee))
            return bee;
    return nullptr;
}

// Gathers the kind's tappable things with their cells, then asks for each how large the touching
// group is among those of its own level, and takes one whose group has at least three.
Permanent* GoalStrip::TouchingThree(std::string_view kind) const {
    HiveContext* hive = OpenHive();
    if (!hive)
        return nullptr;
    // Level by level, the first of three or more alike that touch; the one pointed at first.
    std::vector<Permanent*> things;
    std::vector<Offset> cells;
    for (Permanent* thing : hive->HiveScene().All<Permanent>()) {
        const HexTile* cell = thing->LivingHex.Get();
        if (thing->KindText() == kind && Tappable(*thing) && cell) {
            // things and cells grow together so that one index serves both. A thing without a
            // living hex has no position to compare and is left out.
            things.push_back(thing);
            cells.push_back({cell->CoordI, cell->CoordJ});
        }
    }
    Permanent* found = nullptr;
    for (size_t a = 0; a < things.size(); ++a) {
        std::vector<Offset> alike;
        // The place of things[a] within alike, by which its group size is read back: with levels
        // 1, 2, 1, 1 and a = 2, alike holds the cells of 0, 2 and 3, and at is 1.
        size_t at = 0;
        for (size_t b = 0; b < things.size(); ++b)
            if (things[b]->Level == things[a]->Level) {
                if (b == a)
                    at = alike.size();
                alike.push_back(cells[b]);
            }
        if (TouchingGroupSizes(alike)[at] < 3)
            continue;
        if (things[a] == targetThing_.Get())
            return things[a];
        // Remembered rather than returned, because the current target may come later in the list
        // and takes precedence.
        if (!found)
            found = things[a];
    }
    return found;
}

int GoalStrip::CountTappable(std::string_view kind) const {
    HiveContext* hive = OpenHive();
    if (!hive)
        return 0;
    int n = 0;
    for (Permanent* thing : hive->HiveScene().All<Permanent>())
        n += thing->KindText() == kind && Tappable(*thing) ? 1 : 0;
    for (InsideBee* bee : hive->HiveScene().All<InsideBee>())
        n += bee->KindText() == kind && Tappable(*bee) ? 1 : 0;
    return n;
}

// Finds what helps a waiting merge along; the first rule that fits wins. For a forager larva goal,
// 4 worker larvae give Evolve, while 2 larvae and no tappable worker give Hatch. An empty Way
// means there is only waiting left: nothing is pointed at and the goal's own hint stays.
GoalStrip::Way GoalStrip::WayToMore(std::string_view kind) const {
    if (kind == WorkerBee::kKind && CountTappable(WorkerBeeLarvae::kKind) > 0)
        return {WorkerBeeLarvae::kKind, "Hatch",
                "Double-tap a worker larva: three workers of a level level up together"};
    if (kind == ConstructionBeeLarvae::kKind && CountTappable(WorkerBeeLarvae::kKind) >= 3)
        return {WorkerBeeLarvae::kKind, "Evolve",
                "Tap a worker larva, then Evolve: three become a forager larva"};
    const int workers = CountTappable(WorkerBee::kKind);
    if (workers == 0 && CountTappable(WorkerBeeLarvae::kKind) > 0)
        return {WorkerBeeLarvae::kKind, "Hatch",
                "Double-tap a worker larva: her worker builds houses for more larvae"};
    // Both ways to room begin with tapping a worker, so they are offered only when one can be
    // tapped.
    if (PopulationFull() && workers > 0)
        return WayToRoom();
    return {};
}

GoalStrip::Way GoalStrip::WayToRoom() const {
    // Workers make wax only on free cells: a comb kept full of houses makes none.
    int free = 0;
    if (const HexMapScript* map = HiveMap())
        for (const HexTile* cell : map->ActiveHexes)
            free += cell && cell->CurrentState == HexState::Idle &&
                            cell->CurrentZonedState == ZonedState::UnZoned
                        ? 1
                        : 0;
    // The last free cell already counts as full, which keeps it for wax: 1 free gives Expand Hive,
    // 2 give Build House. Without a map the count stays 0 and gives Expand Hive as well.
    if (free <= 1)
        return {WorkerBee::kKind, "Expand Hive",
                "The comb is full: tap a worker bee, then Expand Hive; workers make wax on free "
                "cells"};
    return {WorkerBee::kKind, "Build House",
            "The queen lays only with room to spare: tap a worker bee, then Build House"};
}

// 0 stands for a full stock, an unknown start or period, and a smoke already due alike; HintLine
// then names no waiting time.
int MinutesToNextSmoke(const RunData& run) {
    if (run.SmokeCount >= run.SmokeMax)
        return 0;
    const std::optional<engine::LocalDateTime> start = RegenStart(run);
    const std::optional<engine::Ticks> period = RegenTime(run);
    if (!start || !period || *period <= engine::Ticks{0})
        return 0;
    const engine::Ticks left = start->utc + *period - UtcNow();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left).count();
    // Rounded up to whole minutes so the hint does not promise too early: 61 s gives (61 + 59) /
    // 60 = 2, and 60 s gives 1.
    return seconds > 0 ? static_cast<int>((seconds + 59) / 60) : 0;
}

bool GoalStrip::PopulationFull() const {
    HiveContext* hive = OpenHive();
    const ResourceManager* resources = hive ? hive->Resources() : nullptr;
    return resources && resources->Population >= resources->PopulationMax;
}

// Works backwards from a forager: a forager larva to hatch, else three worker larvae to evolve,
// else a worker to be hatched, else room for the queen. The last Way has neither thing nor button,
// so PointAt marks nothing while HintLine still shows its text.
GoalStrip::Way GoalStrip::WayToForager() const {
    HiveContext* hive = OpenHive();
    if (!hive)
        return {};
    engine::Scene& scene = hive->HiveScene();
    if (CountTappable(ConstructionBeeLarvae::kKind) > 0)
        return {ConstructionBeeLarvae::kKind, "Hatch",
                "Double-tap the forager larva: a forager builds honey jars"};
    const int larvae = CountTappable(WorkerBeeLarvae::kKind);
    if (larvae >= 3)
        return {WorkerBeeLarvae::kKind, "Evolve",
                "Tap a worker larva, then Evolve: three become a forager larva"};
    // Any worker still in play counts, even one asleep or not ready, unlike in CountTappable.
    // Hatching one more larva would use up one of the three that the evolving needs.
    bool workers = false;
    for (WorkerBee* bee : scene.All<WorkerBee>())
        workers = workers || (!bee->IsDestroyed() && !bee->Trashed);
    if (!workers && larvae > 0)
        return {WorkerBeeLarvae::kKind, "Hatch",
                "Double-tap a worker larva: her worker builds houses for more larvae"};
    if (workers && PopulationFull())
        return WayToRoom();
    return {{}, {}, "Three worker larvae evolve into a forager larva: the queen lays them"};
}

// Picks the next single step from what is on screen now. In a hive that is the thing itself, then,
// once it is selected, the button for its action; on the menu it is the tab, then the button in
// it. At most one of button and thing ends up set, so ring and marker do not compete.
void GoalStrip::PointAt(const Goal& goal, const GoalStatus& status) {
    const engine::UISystem& ui = GetEngine().UI();
    engine::Button* button = nullptr;
    engine::Object* thing = nullptr;
    away_ = Away::Here;
    way_ = {};
    // The status may name its own tab, button and via, which then win over the goal's fixed ones.
    tab_ = status.Tab.empty() ? goal.Tab : status.Tab;
    // A research whose honey waits in a hive's jars: the harvest is on the menu.
    const bool harvestDue = status.Button == "Harvest Honey";
    const bool inHive = Screen == GoalScreen::Hive;
    // A merge of three with fewer there waits for the hive to make more: nothing to tap yet.
    const bool mergeWaiting = (goal.ThingButton == "Merge" || goal.ThingButton == "Evolve" ||
                               goal.ThingButton == "Level Up") &&
                              status.Progress < status.Target;
    way_ = {};
    if (inHive && !goal.Thing.empty() && mergeWaiting) {
        // The progress on the strip says how many are still to come; larvae come only while
        // the queen has room to lay.
        way_ = WayToMore(goal.Thing);
        if (!way_.Thing.empty()) {
            if (SelectedKind() == way_.Thing)
                button = ui.FindVisibleButton(way_.Button);
            if (!button)
                thing = ThingToTap(way_.Thing, false);
        }
    } else if (inHive && !goal.Thing.empty() && !harvestDue) {
        std::string_view kind = goal.Thing;
        std::string_view action = goal.ThingButton;
        // A hive with no forager yet: the ring shows the way to one.
        if (kind == ConstructionBee::kKind && !ThingToTap(kind, false)) {
            // Kind and action change together, so the code below looks for the substitute thing
            // and its button. A Way that is only a hint leaves both empty, and nothing is pointed
            // at.
            way_ = WayToForager();
            kind = way_.Thing;
            action = way_.Button;
        }
        if (!action.empty() && !kind.empty() && SelectedKind() == kind)
            button = ui.FindVisibleButton(action);
        if (!button && !kind.empty())
            // Things merge three touching: the ring goes to one of such three.
            thing = ThingToTap(kind, action == "Merge");
    } else if (inHive) {
        // Reached when the goal has no thing in the hive or a harvest is due: the next step is on
        // the menu, so the way there comes first.
        away_ = Away::BackToMenu;
        button = ui.FindVisibleButton("Back");
    } else if (!goal.Tab.empty()) {
        // Without a TabOpen callback the tab is taken as open and its button is looked for
        // directly.
        if (TabOpen && !TabOpen(tab_)) {
            away_ = Away::OpenTab;
            button = ui.FindVisibleButton(tab_);
        } else {
            const std::string_view label = status.Button.empty() ? goal.Button : status.Button;
            if (label == "Harvest Honey" && smokeLeft_ <= 0) {
                // A harvest waits for smoke: it comes back in time, or crystals buy it.
                away_ = Away::NoSmoke;
                button = ui.FindVisibleButton("Buy Smoke");
            } else if (!label.empty()) {
                button = ui.FindVisibleButton(label);
            }
            // A card scrolled out of its list is scrolled into view once, when first wanted.
            bool revealing = false;
            // Remembering the label keeps later evaluations from pulling the list back after the
            // player scrolls away. Only a reveal that worked is remembered, so a card that was not
            // found is tried again.
            if (!button && !label.empty() && revealed_ != label) {
                revealing = GetEngine().UI().RevealButton(label) != nullptr;
                if (revealing)
                    revealed_ = label;
            }
            // The fallback, used only while the wanted button is neither on screen nor just
            // scrolled to; after a scroll, the next evaluation looks for the wanted one again.
            const std::string_view via = status.Via.empty() ? goal.Via : status.Via;
            if (!button && !revealing && !via.empty())
                button = ui.FindVisibleButton(via);
        }
    } else {
        // A goal of the hive, seen from the menu: the way in.
        constexpr std::string_view kHives = "Hives";
        // Tab first, then Open; Unlock is tried only when no Open button shows. The reason changes
        // to UnlockHive only if that button is found, so the hint matches the ring.
        away_ = Away::OpenHive;
        if (TabOpen && !TabOpen(kHives)) {
            button = ui.FindVisibleButton(kHives);
        } else if (!(button = ui.FindVisibleButton("Open"))) {
            if ((button = ui.FindVisibleButton("Unlock")))
                away_ = Away::UnlockHive;
        }
    }
    // Held through handles and tested again each frame, since a target can disappear or be hidden
    // between two evaluations.
    targetButton_ = button;
    targetThing_ = thing;
}

void GoalStrip::FollowTargets() {
    // The remainder is taken in double and only then narrowed: after hours of play the whole time
    // as a float would be too coarse for a smooth pulse.
    const float pulse =
        static_cast<float>(std::fmod(GetEngine().Time().UnscaledTime() / kPulseSeconds, 1.0));
    engine::Button* button = targetButton_.Get();
    const bool ringShown = shown_ && button && button->ActiveInHierarchy();
    Ring->SetActive(ringShown);
    if (ringShown) {
        const engine::Rect r = button->ScreenRect();
        // The margin goes on all four sides: a button at x 50 and 100 wide gets a ring at 44 and
        // 112 wide.
        Ring->SetRect(r.x - kRingMargin, r.y - kRingMargin, r.w + 2 * kRingMargin,
                      r.h + 2 * kRingMargin);
        Ring->pulse = pulse;
    }
    if (!Marker)
        return;
    engine::Object* thing = targetThing_.Get();
    const bool markerShown = shown_ && thing && thing->ActiveInHierarchy();
    Marker->SetActive(markerShown);
    if (markerShown) {
        Marker->SetPosition(thing->Position());
        Marker->pulse = pulse;
    }
}

void GoalStrip::Update() {
    const double now = GetEngine().Time().UnscaledTime();
    // The second test brings the next goal as soon as the tick is over, without waiting for the
    // interval. Evaluate's reset of doneUntil_ then stops it from firing on every following frame.
    if (now >= nextEvaluation_ || (doneUntil_ >= 0.0 && now >= doneUntil_)) {
        nextEvaluation_ = now + kEvaluateSeconds;
        Evaluate();
    }
    if (hintUntil_ >= 0.0 && now >= hintUntil_) {
        HintPanel->SetActive(false);
        hintUntil_ = -1.0;
    }
    // Comes last so that a target chosen above is marked in this same frame.
    FollowTargets();
}

// A place the player must go to first decides the words, then the hint of way_, and only then the
// goal's own hint.
std::string GoalStrip::HintLine() const {
    if (!shown_)
        return {};
    switch (away_) {
        case Away::OpenTab:
            return fmt::format("Open the {0} tab", tab_);
        case Away::BackToMenu:
            return fmt::format("Tap Back, then open the {0} tab", tab_);
        case Away::OpenHive:
            if (TabOpen && TabOpen("Hives"))
                return "Tap Open on your hive's card to go inside";
            return "Open your hive on the Hives tab";
        case Away::UnlockHive:
            return "Unlock a hive on the Hives tab";
        case Away::NoSmoke:
            if (smokeMinutes_ > 0)
                return fmt::format(
                    "No smoke left for the harvest: the next comes back in {0} "
                    "min, or + buys some with crystals",
                    smokeMinutes_);
            return "No smoke left for the harvest: + buys some with crystals";
        case Away::Here:
            if (!way_.Hint.empty())
                return std::string(way_.Hint);
            break;
    }
    return std::string(shown_->Hint);
}

void GoalStrip::StripClicked() {
    if (!shown_)
        return;
    // A tap while the box is open closes it, so the strip works as a toggle.
    if (HintPanel->ActiveSelf()) {
        HintPanel->SetActive(false);
        hintUntil_ = -1.0;
        return;
    }
    if (SharedServices* shared = Shared())
        shared->PlaySound("TabClick");
    // The words are fixed at the tap: later evaluations may move the target, but the open box
    // keeps this text until it is closed and tapped open again.
    HintText->text = HintLine();
    FitFontSize(*HintText, kHintSize);
    HintPanel->SetActive(true);
    hintUntil_ = GetEngine().Time().UnscaledTime() + kHintSeconds;
}

// Gives a JSON null when no goal is shown, which sets that case apart from a goal at progress 0.
nlohmann::ordered_json GoalStrip::Describe() const {
    if (!shown_)
        return nullptr;
    return {{"id", std::string(shown_->Id)},
            {"text", GoalText->text},
            {"progress", status_.Progress},
            {"target", status_.Target},
            {"done", status_.Done},
            {"points", Points()},
            {"hint", HintLine()}};
}

nlohmann::ordered_json GoalStrip::Points() const {
    // The ring is asked as well as the handle: a target whose button is hidden stays stored but
    // has no ring, and is not reported.
    if (const engine::Button* button = targetButton_.Get(); button && Ring->ActiveSelf())
        return {{"button", std::string(button->Label())}};
    if (const engine::Object* thing = targetThing_.Get(); thing && Marker && Marker->ActiveSelf()) {
        std::string_view kind;
        if (const auto* permanent = dynamic_cast<const Permanent*>(thing))
            kind = permanent->KindText();
        else if (const auto* bee = dynamic_cast<const InsideBee*>(thing))
            kind = bee->KindText();
        return {{"thing", std::string(kind)}};
    }
    return nullptr;
}

// --- building it ---

GoalStrip* CreateGoalStrip(engine::Scene& scene, GoalScreen screen, SharedUI* hud) {
    auto* strip = scene.Create<GoalStrip>();
    strip->SetName("GoalStrip");
    strip->Screen = screen;
    strip->sortOrder =
        screen == GoalScreen::Hive ? GoalStrip::kHiveSortOrder : GoalStrip::kMenuSortOrder;
    strip->Hud = hud;
    const engine::Rect rect = screen == GoalScreen::Hive ? kHiveStripRect : kMenuStripRect;

    // The box lies above the strip: in the hive its top is at 1212 - 8 - 66 = 1138.
    strip->HintPanel =
        AddPanel(scene, strip, {rect.x, rect.y - kHintGap - kHintHeight, rect.w, kHintHeight},
                 kDarkColor.WithAlpha(0.94f), false);
    strip->HintText =
        AddAlignedText(scene, strip->HintPanel, "",
                       {kTextLeft, 0, rect.w - 2 * kTextLeft, kHintHeight}, kHintSize, kWaxColor);
    strip->HintPanel->SetActive(false);

    strip->Strip = engine::Button::Create(scene, strip, "", rect);
    strip->Strip->automationLabel = "Goal";
    strip->Strip->color = kStripColor;
    // Fetched before ProgressText is added to the same button, while the button's own label is the
    // only text in it to find.
    strip->GoalText = strip->Strip->FindInChildren<engine::Text>();
    strip->GoalText->SetRect(kTextLeft, 0, rect.w - kTextLeft - kProgressWidth - 10, rect.h - 8);
    strip->GoalText->halign = engine::HAlign::Left;
    strip->GoalText->bold = true;
    strip->GoalText->color = kWaxColor;
    AddPanel(scene, strip->Strip, {0, 0, 10, rect.h}, kHoneyColor, false);
    strip->ProgressText = AddAlignedText(
        scene, strip->Strip, "", {rect.w - kProgressWidth - 20, 0, kProgressWidth, rect.h - 8},
        kTextSize, kHoneyColor, engine::HAlign::Right, true);
    auto* track =
        AddPanel(scene, strip->Strip, {10, rect.h - 8, rect.w - 10, 8}, kTrackColor, false);
    strip->ProgressFill = AddWidget<engine::Image>(scene, track, {});
    // Stretched over the track, so fillAmount is the share of it that is lit: in the hive the
    // track is 866 - 10 = 856 wide, and 0.5 lights 428.
    strip->ProgressFill->Stretch();
    strip->ProgressFill->color = kHoneyColor;
    strip->ProgressFill->fillMethod = engine::FillMethod::Horizontal;
    strip->ProgressFill->fillAmount = 0.0f;
    strip->ProgressFill->raycastTarget = false;
    strip->Strip->Keep(strip->Strip->onClick.Subscribe([strip] { strip->StripClicked(); }));
    // Hidden until Show receives a goal.
    strip->Strip->SetActive(false);

    // A canvas of its own gives the ring a sort order apart from the strip's, since the button it
    // circles may belong to another canvas.
    strip->RingCanvas = scene.Create<engine::Canvas>();
    strip->RingCanvas->SetName("GoalRing");
    strip->RingCanvas->sortOrder = GoalStrip::kRingSortOrder;
    strip->Ring = AddWidget<GoalRing>(scene, strip->RingCanvas, {});
    strip->Ring->SetActive(false);
    // The menu's strip has no marker, so code that uses Marker must test it for null.
    if (screen == GoalScreen::Hive) {
        strip->Marker = scene.Create<GoalMarker>();
        strip->Marker->SetName("GoalMarker");
        strip->Marker->SetActive(false);
    }
    return strip;
}

}  // namespace game
