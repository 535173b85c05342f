// The goal strip: one line with the goal shown and how far it is ("Merge 3 wax   1/3"), which a
// tap opens into a line on how, and a pulsing ring on what to tap for it (a button by its label,
// or a thing of the comb by its kind). In a hive it sits over the comb just above the selection
// panel; on the main menu just above the tab bar. It reads the goals a few times a second, keeps
// a goal just done on show for a moment with its tick, and writes the goals done into the save
// game. One per scene, made by the hive's HUD and by the main menu.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/ui.h"
#include "ui/goals.h"

namespace game {

class Permanent;
class SharedUI;

enum class GoalScreen { MainMenu, Hive };

// A pulsing frame round a button, on the canvas above the screens' own.
class GoalRing : public engine::Widget {
public:
    // 0..1, the pulse's phase.
    float pulse = 0.0f;
    void DrawWidget(engine::DrawList& list, float inheritedAlpha) override;
};

// A pulsing ring round a thing of the comb.
class GoalMarker : public engine::Object {
public:
    static constexpr float kRadius = 0.62f;
    float pulse = 0.0f;
    void Awake() override;
    void Draw(engine::DrawList& list, const engine::Camera& camera) override;
};

class GoalStrip : public engine::Canvas {
public:
    // Below the hive's HUD, so that its popups cover the strip.
    static constexpr int kHiveSortOrder = 49;
    static constexpr int kMenuSortOrder = 40;
    // The ring over every screen's buttons, under the dialogs and the hive's debug panel.
    static constexpr int kRingSortOrder = 55;
    static constexpr double kEvaluateSeconds = 0.25;
    // How long a goal just done stays on show, ticked.
    static constexpr double kDoneSeconds = 1.5;
    static constexpr double kHintSeconds = 5.0;
    static constexpr double kPulseSeconds = 1.2;

    GoalScreen Screen = GoalScreen::MainMenu;
    engine::Button* Strip = nullptr;
    engine::Text* GoalText = nullptr;
    engine::Text* ProgressText = nullptr;
    engine::Image* ProgressFill = nullptr;
    engine::Widget* HintPanel = nullptr;
    engine::Text* HintText = nullptr;
    engine::Canvas* RingCanvas = nullptr;
    GoalRing* Ring = nullptr;
    GoalMarker* Marker = nullptr;
    // On the main menu: whether the tab of this label is the one open.
    std::function<bool(std::string_view tab)> TabOpen;
    // In a hive: the HUD, whose selection decides which of its buttons the ring goes to.
    engine::Handle<SharedUI> Hud;

    void Start() override;
    void Update() override;

    // Reads the goals now.
    void Evaluate();
    // A tap on the strip: its hint line shows, or hides again.
    void StripClicked();

    // The goal on show; null when none (the chain is done, or no save game).
    [[nodiscard]] const Goal* Shown() const { return shown_; }
    [[nodiscard]] const GoalStatus& ShownStatus() const { return status_; }
    // What the strip says in the dump: id, text, progress, target, done, points, and hint (the line
    // a tap on the strip shows); null when none.
    // `points`: what the ring marks, {"button": label} or {"thing": kind}; null for nothing.
    [[nodiscard]] nlohmann::ordered_json Describe() const;
    // The line the hint shows for the goal on show now.
    [[nodiscard]] std::string HintLine() const;

private:
    // Where the hint sends the player when what the goal needs is not on this screen.
    enum class Away { Here, OpenTab, BackToMenu, OpenHive, UnlockHive, NoSmoke };

    // What to tap on the way to a goal's thing that the hive does not have yet.
    struct Way {
        std::string_view Thing;
        std::string_view Button;
        std::string_view Hint;
    };
    [[nodiscard]] Way WayToForager() const;
    // More room for bees: a house, or first a new cell when the comb is full.
    [[nodiscard]] Way WayToRoom() const;
    [[nodiscard]] bool PopulationFull() const;
    // For a merge of three that waits: what brings more of `kind`, when the player can help.
    [[nodiscard]] Way WayToMore(std::string_view kind) const;
    [[nodiscard]] int CountTappable(std::string_view kind) const;

    void Show(const Goal* goal, const GoalStatus& status);
    void PointAt(const Goal& goal, const GoalStatus& status);
    [[nodiscard]] engine::Object* ThingToTap(std::string_view kind, bool touchingThree) const;
    // A thing of `kind` with two alike touching it, ready to merge; null when none.
    [[nodiscard]] Permanent* TouchingThree(std::string_view kind) const;
    [[nodiscard]] std::string_view SelectedKind() const;
    void FollowTargets();
    [[nodiscard]] nlohmann::ordered_json Points() const;

    const Goal* shown_ = nullptr;
    GoalStatus status_;
    // While a goal just done is on show: when the next one comes.
    double doneUntil_ = -1.0;
    double hintUntil_ = -1.0;
    double nextEvaluation_ = 0.0;
    bool evaluated_ = false;
    Away away_ = Away::Here;
    // The run's smoke, and the minutes until the next comes back (0: none is coming).
    int smokeLeft_ = 0;
    int smokeMinutes_ = 0;
    // The last label scrolled into view for the goal on show.
    std::string revealed_;
    Way way_;
    // The tab the goal on show is done on now.
    std::string_view tab_;
    engine::Handle<engine::Button> targetButton_;
    engine::Handle<engine::Object> targetThing_;
    // The lab's numbers, read again only when the run's levels change.
    UpgradeData labLevels_;
    GoalLab lab_;
    bool labRead_ = false;
    // What the texts show now.
    const Goal* textGoal_ = nullptr;
    int textTarget_ = -1;
    bool textDone_ = false;
    int textProgress_ = -1;
};

// Whole minutes, rounded up, until the run's next smoke comes back; 0 when smoke is full or its
// period does not read.
[[nodiscard]] int MinutesToNextSmoke(const RunData& run);

// Makes the strip of `screen` in `scene`, with the ring's canvas; `hud` for a hive.
GoalStrip* CreateGoalStrip(engine::Scene& scene, GoalScreen screen, SharedUI* hud = nullptr);

}  // namespace game
