// Tutorial tips: short lists of lines spoken by Bea, the beekeeper, one line at a time in the
// "Tip" overlay scene loaded on top of the current one. Game time stands still while she talks.
// Each list has a TutorialProgress flag of the same name so it is shown once per save game.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/ui.h"

namespace game {

class GoalRing;

// The overlay goes above everything, dialogs included.
inline constexpr int kTipSortOrder = 2000;
inline constexpr std::string_view kTipSceneName = "Tip";

// A line that asks the player to tap or hold a button: the list, the line's index in it and the
// button's automation label. Rows for one line are tried in order; the first shown is the one.
struct TipPointer {
    std::string_view List;
    size_t Line = 0;
    std::string_view Button;
};

struct TipDialogue {
    static const std::vector<std::string> GameStart;
    static const std::vector<std::string> HiveSelect;
    static const std::vector<std::string> HiveWelcome;
    static const std::vector<std::string> FirstHoneyHarvest;
    static const std::vector<std::string> FirstLarvaeSelect;
    static const std::vector<std::string> WelcomeBack;
    static const std::vector<std::string> UpgradeSelect;
    static const std::vector<std::string> LabUnlocked;
    static const std::vector<std::string> ThroneSelected;
    static const std::vector<std::string> QueenBeeSelected;
    static const std::vector<std::string> BeeSelected;
    static const std::vector<std::string> EjectBees;
    static const std::vector<std::string> ConstructionBeeSelected;
    static const std::vector<std::string> ItemSelected;
    static const std::vector<std::string> HouseSelected;
    static const std::vector<std::string> HoneySelected;
    static const std::vector<std::string> BeesWax;
    static const std::vector<std::string> TryPachinko;

    // Every list by its flag's name, in the order above (scripts, the dump, tests).
    static const std::vector<std::pair<std::string_view, const std::vector<std::string>*>>& All();
    // Every line that names a button to press.
    static const std::vector<TipPointer>& Pointers();
    // The labels of the buttons `line` names, in the order to look for them; none for a line
    // that names no button.
    static std::vector<std::string_view> ButtonsNamedBy(std::string_view line);
};

// Where the speech box and Bea stand, in the reference screen. Bea stands on the box's top edge,
// her shoulders behind it.
struct TipPlacement {
    engine::Rect Box;
    engine::Rect Beekeeper;
};

// How far round a button pointed at stays clear: its ring and the ring's pulse.
inline constexpr float kTipClearMargin = 28.0f;

// The box low on the screen above the tab bar, Bea at its left: where they stand for a line
// that points at nothing. Bea's hat stays below the Home tab's first button.
TipPlacement DefaultTipPlacement();
// The part of the screen Bea covers standing at `placement`: her hat down to the box.
engine::Rect BeekeeperCover(const TipPlacement& placement);
// A place for the box and Bea that leaves `button` with its margin clear: low when the button is
// high, high when it is low, Bea at the side away from it; none when no place does.
std::optional<TipPlacement> TipPlacementAwayFrom(const engine::Rect& button);

// The dim sheet of the overlay with a hole that leaves one rect clear: four panels round it, so
// a press in the hole goes to what lies under the overlay.
class TipShade : public engine::Widget {
public:
    // Makes its panels of `color` that catch the pointer; it fills its parent.
    static TipShade* Create(engine::Scene& scene, engine::Widget* parent, engine::Color color);
    // The rect left clear (screen coordinates), or none to cover all.
    void SetHole(std::optional<engine::Rect> hole);
    [[nodiscard]] const std::optional<engine::Rect>& Hole() const { return hole_; }

private:
    engine::Panel* sides_[4] = {};
    std::optional<engine::Rect> hole_;
    bool laidOut_ = false;
};

class TipObject;

struct TipHelper {
    // The run's switches (RunUi).
    [[nodiscard]] static bool& DEBUG_SHOWTIPS();
    [[nodiscard]] static float& OriginalTimeScale();
    [[nodiscard]] static std::function<void()>& postAction();

    // Shows `messages` unless `flag` is already set, and sets it. `postAction` runs after the
    // overlay has closed; it is recorded even when nothing is shown, replacing an earlier one.
    // `owner` runs the opening; `messages` is copied.
    static void LoadTips(engine::Object* owner, const std::vector<std::string>& messages,
                         bool& flag, std::function<void()> postAction);
    // Closes the overlay; `owner` runs the closing. Time flows again at once, at the pace the
    // hive's clock sets (fast-forwards included) or, outside a hive, the one from before the
    // tips; it stays frozen while another list is still open. The recorded post action goes
    // with this list: one recorded later belongs to the next.
    static void UnloadTips(engine::Object* owner);
    // The line the overlay shows now; none while it opens, closes or is not there.
    static std::optional<std::string> ShownLine();
    // The label of the button the line shown points at and leaves clear; none when it points
    // at nothing (it names none, or the one it names is not on the screen under the overlay).
    static std::optional<std::string> PointedButton();

private:
    static engine::Routine Open(engine::Object* owner, std::vector<std::string> messages);
    static engine::Routine Close(engine::Object* owner, std::function<void()> action);
};

// Steps through one list of lines.
class TipLines {
public:
    TipLines() = default;
    explicit TipLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    // Advances to the next line; false when there is none.
    bool MoveNext() {
        if (next_ >= lines_.size())
            return false;
        current_ = next_++;
        return true;
    }
    [[nodiscard]] const std::string& Current() const { return lines_[current_]; }
    [[nodiscard]] size_t Count() const { return lines_.size(); }

private:
    std::vector<std::string> lines_;
    size_t next_ = 0;
    size_t current_ = 0;
};

// The overlay's controller in the "Tip" scene.
class TipObject : public engine::Object {
public:
    static constexpr float kFadeSeconds = 0.5f;

    engine::Text* TalkText = nullptr;
    TipLines Tips;
    engine::Animator* OverlayAnimator = nullptr;
    // Greyed out until the first line shows: a press while the overlay opens goes nowhere.
    engine::Button* NextButton = nullptr;
    // Everything that fades (the dimmed shade, Bea, her box), and a clear sheet under it that
    // takes every press from the frame the overlay is there, before the fade-in makes the shade
    // solid. Both let presses through once the overlay closes, while it fades out; both leave
    // the button pointed at clear.
    engine::Widget* Backdrop = nullptr;
    TipShade* Shade = nullptr;
    TipShade* InputCatcher = nullptr;
    engine::Canvas* TipCanvas = nullptr;
    engine::Widget* SpeechBox = nullptr;
    engine::Widget* Guide = nullptr;
    GoalRing* Ring = nullptr;

    void SetTips(std::vector<std::string> lines);
    void SetText(std::string text);
    // The button and the back key: the next line, or closes the overlay after the last.
    void CloseTipsClicked();
    // The back key came to her: she steps in this frame's update.
    void BackPressed();
    // Plays "FadeIn" or "FadeOut".
    void PlayAnimation(std::string_view state);

    [[nodiscard]] bool Showing() const { return showing_; }
    // Opening or showing its lines; false once it has begun to close.
    [[nodiscard]] bool Open() const { return !closing_; }
    // The overlay begins to close: it no longer takes presses.
    void BeginClosing();
    [[nodiscard]] static TipObject* Current();
    // The button the line shown points at: visible and usable under the overlay, clear of the
    // box and Bea; null when none. A press on it does its own action and closes the overlay.
    [[nodiscard]] engine::Button* PointedButton() const { return pointed_.Get(); }
    // Looks again for the button the line names and places the box, Bea, the shade's hole and
    // the ring by it (every frame: the screen under the overlay may change).
    void FollowButton();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    [[nodiscard]] engine::Button* FindNamedButton();
    // The player pressed the button pointed at: she did what the line said.
    void PointedButtonPressed();

    bool showing_ = false;
    bool closing_ = false;
    bool backPressed_ = false;
    std::vector<std::string_view> namedButtons_;
    engine::Handle<engine::Button> pointed_;
    engine::Subscription pointedPressed_;
};

// Registers the "Tip" scene: dim backdrop, the beekeeper, her speech box and a "Next" button.
void RegisterTipScene(engine::Engine& engine);

}  // namespace game
