// Shared dialogs and feedback: the yes/no prompt, the reward flash, the hint box, floating text
// and the click-through marker. Common keeps one prompt, one flash and one hint box alive for
// every scene; a scene may build its own flash with the same factory.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "hive/hive_context.h"

namespace game {

// Dialogs sit above every screen; only the tip overlay goes higher.
inline constexpr int kHintSortOrder = 900;
inline constexpr int kRewardSortOrder = 950;
inline constexpr int kPromptSortOrder = 1000;

inline constexpr engine::Color kHoneyColor = engine::Color::Rgb(0xF6C343);
inline constexpr engine::Color kWaxColor = engine::Color::Rgb(0xFFF3C4);
inline constexpr engine::Color kDarkColor = engine::Color::Rgb(0x2B2118);

class YesNoConfirmCanvas : public engine::Canvas {
public:
    engine::Text* PromptText = nullptr;
    std::string PromptString;
    engine::Button* CancelButton = nullptr;
    engine::Button* OKButton = nullptr;
    std::function<void()> YesAction;
    std::function<void()> NoAction;

    void ShowPrompt(std::string text, std::function<void()> yesAction,
                    std::function<void()> noAction);
    // The dialog hides itself after the action, so an action that reopens it is closed again.
    void YesClick();
    void NoClick();
    [[nodiscard]] bool IsShown() const { return ActiveSelf(); }
};

class RewardCanvas : public engine::Canvas {
public:
    static constexpr double kFlashSeconds = 2.0;

    engine::Animator* RewardAnimator = nullptr;
    engine::Image* RewardImage = nullptr;
    engine::Text* RewardText = nullptr;
    // What pops in and fades; hidden between flashes.
    engine::Panel* FlashPanel = nullptr;

    // Runs `action` (may be empty) 2 s of game time after this call; a newer flash takes over
    // the picture and text but each keeps its own action and timing.
    void DoFlash(std::function<void()> action, engine::PictureId rewardSprite,
                 std::string rewardString);
    // By picture path; an empty or unknown path shows the text alone.
    void DoFlash(std::function<void()> action, std::string_view rewardSpritePath,
                 std::string rewardString);
    [[nodiscard]] bool IsFlashing() const { return FlashPanel && FlashPanel->ActiveSelf(); }
    [[nodiscard]] int PendingFlashes() const { return pending_; }

private:
    static engine::Routine FlashRoutine(RewardCanvas* self, std::function<void()> action);
    int pending_ = 0;
};

class UIMessageScript : public engine::Object {
public:
    engine::Canvas* MessageCanvas = nullptr;
    engine::Text* messageText = nullptr;
    std::vector<std::string> showingHints;
    int hintIndex = 0;

    void ShowHints(std::vector<std::string> hints);
    void ShowHint(std::string message);
    // Bound to the hint box's button: the next hint, or closes after the last.
    void CloseHintCanvas();
    // Shows the box, runs `action` (may be empty), hides the box after `seconds` of game time.
    engine::RoutineId ShowMessageForSeconds(float seconds, std::function<void()> action);
    [[nodiscard]] bool IsShown() const { return MessageCanvas && MessageCanvas->ActiveSelf(); }

private:
    static engine::Routine MessageRoutine(UIMessageScript* self, float seconds,
                                          std::function<void()> action);
};

// A label that rises and fades, then destroys itself.
class TextFloat : public engine::Widget {
public:
    static constexpr float kSeconds = 1.0f;
    engine::Text* FloatText = nullptr;
    engine::Animator* FloatAnimator = nullptr;
    // False when whoever spawned it removes it (after a time of its own choosing).
    bool removesItself = true;

    void Start() override;

private:
    static engine::Routine Expire(TextFloat* self);
};

// Each dialog is built hidden on its own canvas in `scene`.
YesNoConfirmCanvas* CreateYesNoConfirmCanvas(engine::Scene& scene);
RewardCanvas* CreateRewardCanvas(engine::Scene& scene);
UIMessageScript* CreateMessageCanvas(engine::Scene& scene);

// The look of the menu's panels: the screen dimmed, a honey-rimmed wax box at `box` and its
// title at the top. `root` (named `name`) is what shows and hides the panel; the back key hides
// it, or presses the button that engine::PressOnBack(*root, close) names.
struct DialogFrame {
    engine::Panel* root = nullptr;
    engine::Panel* box = nullptr;
};
DialogFrame AddDialogFrame(engine::Scene& scene, engine::Widget* parent, const char* name,
                           const char* title, engine::Rect box, float dim = 0.7f,
                           float titleSize = 64.0f);
// A floating text centred on `screenPoint` of `canvas` (which must cover the screen).
// The hive's floating texts, drawn as TextFloat.
class FloatingTextFeedback final : public HiveFeedback {
public:
    engine::Object* FloatText(engine::Widget& canvas, engine::Vec2 screenPoint, std::string text,
                              engine::Color color, float fontSize, bool removesItself) override;
};

TextFloat* SpawnTextFloat(engine::Scene& scene, engine::Widget* canvas, engine::Vec2 screenPoint,
                          std::string text, engine::Color color = kHoneyColor,
                          float fontSize = 64.0f);

}  // namespace game
