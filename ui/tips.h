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

// The overlay goes above everything, dialogs included.
inline constexpr int kTipSortOrder = 2000;
inline constexpr std::string_view kTipSceneName = "Tip";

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
    // The dimmed backdrop, and a clear sheet under it that takes every press from the frame the
    // overlay is there, before the fade-in makes the backdrop solid. Both let presses through
    // once the overlay closes, while it fades out.
    engine::Widget* Backdrop = nullptr;
    engine::Widget* InputCatcher = nullptr;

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

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool showing_ = false;
    bool closing_ = false;
    bool backPressed_ = false;
};

// Registers the "Tip" scene: dim backdrop, the beekeeper, her speech box and a "Next" button.
void RegisterTipScene(engine::Engine& engine);

}  // namespace game
