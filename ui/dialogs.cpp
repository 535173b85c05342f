/*
 * Builds the game's pop-ups in code: a yes/no prompt, a reward flash, a hint box, the frame shared
 * by menu panels, and text that floats up and fades. The Create functions build their widgets
 * once, wire up the buttons and leave the pop-up hidden; later calls fill in the text and show it.
 * What has to end by itself runs as a coroutine that waits and then hides the panel or destroys
 * the object. Those waits use the same constants as the lengths of the animations, so the two
 * finish together. Floating text is not reused: a new object is made for each call.
 */
#include "ui/dialogs.h"

#include <utility>

#include "ui/widget_helpers.h"

namespace game {

namespace {

using engine::AnimationClip;
using engine::AnimProperty;
using engine::Track;

constexpr float kTextSize = 48.0f;
constexpr float kButtonHeight = 140.0f;

// A darker rim under a lighter face reads as a rounded, raised box at this size.
engine::Panel* AddBox(engine::Scene& scene, engine::Widget* parent, engine::Rect rect) {
    return AddRimmedBox(scene, parent, rect, kHoneyColor, kWaxColor);
}

engine::Button* AddButton(engine::Scene& scene, engine::Widget* parent, std::string label,
                          engine::Rect rect, engine::Color color) {
    return AddTextButton(scene, parent, std::move(label), rect, color, kDarkColor, kTextSize);
}

// Fades in within 0.15 seconds while growing from 0.6 to slightly too large, settles at full size
// by 0.3, holds until 1.5 and is gone at 2.0. The key times are plain numbers while the length
// comes from kFlashSeconds, which FlashRoutine also waits for, so a change to one needs a matching
// change to the other.
AnimationClip RewardPop() {
    AnimationClip clip;
    clip.duration = static_cast<float>(RewardCanvas::kFlashSeconds);
    clip.tracks.push_back(
        Track{AnimProperty::Alpha, {{0.0f, 0.0f}, {0.15f, 1.0f}, {1.5f, 1.0f}, {2.0f, 0.0f}}});
    clip.tracks.push_back(
        Track{AnimProperty::Scale, {{0.0f, 0.6f}, {0.15f, 1.12f}, {0.3f, 1.0f}, {2.0f, 1.0f}}});
    return clip;
}

// The offset is negative because y grows downwards here, so the text rises by 160. It stays fully
// opaque for 0.4 seconds so it can be read, then fades until the end.
AnimationClip RiseAndFade() {
    AnimationClip clip;
    clip.duration = TextFloat::kSeconds;
    clip.tracks.push_back(
        Track{AnimProperty::OffsetY, {{0.0f, 0.0f}, {TextFloat::kSeconds, -160.0f}}});
    clip.tracks.push_back(
        Track{AnimProperty::Alpha, {{0.0f, 1.0f}, {0.4f, 1.0f}, {TextFloat::kSeconds, 0.0f}}});
    return clip;
}

}  // namespace

// --- YesNoConfirmCanvas ---

void YesNoConfirmCanvas::ShowPrompt(std::string text, std::function<void()> yesAction,
                                    std::function<void()> noAction) {
    // A call while a prompt is already open replaces its text and both actions. The earlier
    // actions are dropped without being run.
    SetActive(true);
    PromptString = std::move(text);
    YesAction = std::move(yesAction);
    NoAction = std::move(noAction);
    if (PromptText)
        PromptText->text = PromptString;
    // Whichever answer was given last time switched both buttons off, so they have to be switched
    // on again for each new question.
    if (OKButton)
        OKButton->interactable = true;
    if (CancelButton)
        CancelButton->interactable = true;
}

// Both buttons go dead before the action runs, so a second press cannot answer the same question
// twice. An empty action is allowed and simply closes the prompt.
void YesNoConfirmCanvas::YesClick() {
    OKButton->interactable = false;
    CancelButton->interactable = false;
    // A copy: the action may reopen the prompt with a new one.
    if (auto action = YesAction)
        action();
    SetActive(false);
}

// Works like YesClick with the other action, and is also where the back key ends up, through the
// No button.
void YesNoConfirmCanvas::NoClick() {
    OKButton->interactable = false;
    CancelButton->interactable = false;
    if (auto action = NoAction)
        action();
    SetActive(false);
}

YesNoConfirmCanvas* CreateYesNoConfirmCanvas(engine::Scene& scene) {
    auto* canvas = scene.Create<YesNoConfirmCanvas>();
    canvas->SetName("YesNoConfirmCanvas");
    canvas->sortOrder = kPromptSortOrder;

    // Catches every press so nothing under an open prompt can be touched.
    auto* backdrop = AddPanel(scene, canvas, {}, kDarkColor.WithAlpha(0.7f), true);
    backdrop->Stretch();

    auto* box = AddBox(scene, backdrop, {90, 620, 900, 640});
    canvas->PromptText =
        engine::Text::Create(scene, box, "", {60, 50, 780, 360}, kTextSize, kDarkColor);
    canvas->PromptText->wrap = true;
    // The two buttons share the 900 wide box evenly: No covers 60 to 420, Yes covers 480 to 840,
    // which leaves 60 at each side and between them.
    canvas->CancelButton =
        AddButton(scene, box, "No", {60, 450, 360, kButtonHeight}, engine::Color::Rgb(0xF2E2BA));
    canvas->OKButton = AddButton(scene, box, "Yes", {480, 450, 360, kButtonHeight}, kHoneyColor);
    // The handlers hold a bare pointer to the canvas, so their subscriptions are kept by that same
    // canvas.
    canvas->Keep(canvas->OKButton->onClick.Subscribe([canvas] { canvas->YesClick(); }));
    canvas->Keep(canvas->CancelButton->onClick.Subscribe([canvas] { canvas->NoClick(); }));
    // Back is "No": the player turned the question down.
    engine::PressOnBack(*canvas, *canvas->CancelButton);

    canvas->SetActive(false);
    return canvas;
}

// --- RewardCanvas ---

void RewardCanvas::DoFlash(std::function<void()> action, engine::PictureId rewardSprite,
                           std::string rewardString) {
    // The panel is inactive between flashes, so it has to be switched on before anything can be
    // seen.
    FlashPanel->SetActive(true);
    if (rewardSprite == engine::kNoPicture) {
        // Hiding the image keeps the previous reward's picture from appearing beside a text that
        // has none. The other branch must show it again for the same reason.
        RewardImage->SetActive(false);
    } else {
        RewardImage->picture = rewardSprite;
        RewardImage->SetActive(true);
    }
    RewardText->text = std::move(rewardString);
    RewardAnimator->SetTrigger("Reward");
    // Counts the flashes still running, as they may overlap. If a second starts halfway through
    // the first, the count is 2; it falls to 1 when the first ends, which leaves the panel up, and
    // to 0 when the second ends, which hides it.
    ++pending_;
    StartRoutine(FlashRoutine(this, std::move(action)));
}

void RewardCanvas::DoFlash(std::function<void()> action, std::string_view rewardSpritePath,
                           std::string rewardString) {
    // An empty path means a flash with text only, so no lookup is made for it.
    const engine::PictureId id = rewardSpritePath.empty()
                                     ? engine::kNoPicture
                                     : GetEngine().Pictures().Find(rewardSpritePath);
    DoFlash(std::move(action), id, std::move(rewardString));
}

// The action is taken by value so that it lives in the coroutine's own frame during the wait, long
// after DoFlash has returned.
engine::Routine RewardCanvas::FlashRoutine(RewardCanvas* self, std::function<void()> action) {
    const engine::WaitSeconds flash{kFlashSeconds};
    co_await flash;
    // The count and the panel are settled before the action runs. An action that starts another
    // flash therefore shows the panel again, and nothing here hides it afterwards.
    --self->pending_;
    if (self->pending_ == 0)
        self->FlashPanel->SetActive(false);
    if (action)
        action();
}

RewardCanvas* CreateRewardCanvas(engine::Scene& scene) {
    auto* canvas = scene.Create<RewardCanvas>();
    canvas->SetName("RewardCanvas");
    canvas->sortOrder = kRewardSortOrder;

    // The flash announces; it must not swallow taps meant for the screen below.
    auto* panel = AddBox(scene, canvas, {140, 660, 800, 600});
    panel->blocksRaycasts = false;
    canvas->FlashPanel = panel;
    canvas->RewardImage = AddWidget<engine::Image>(scene, panel, {250, 50, 300, 300});
    canvas->RewardImage->preserveAspect = true;
    canvas->RewardText =
        engine::Text::Create(scene, panel, "", {40, 380, 720, 180}, 56.0f, kDarkColor);
    canvas->RewardText->wrap = true;
    canvas->RewardText->bold = true;

    auto* animator = scene.Create<engine::Animator>();
    animator->SetParent(panel);
    // A still state that holds the panel fully transparent until a reward triggers the flash.
    AnimationClip idle;
    idle.duration = 0.0f;
    idle.tracks.push_back(Track{AnimProperty::Alpha, {{0.0f, 0.0f}}});
    animator->AddState("Idle", std::move(idle));
    animator->AddState("Flash", RewardPop());
    animator->AddTransition("", "Reward", "Flash");
    animator->Play("Idle");
    canvas->RewardAnimator = animator;

    panel->alpha = 0.0f;
    panel->SetActive(false);
    return canvas;
}

// --- UIMessageScript ---

void UIMessageScript::ShowHints(std::vector<std::string> hints) {
    // Starts again from the first hint and discards what was left of an earlier list. An empty
    // list shows nothing and leaves the box as it was.
    showingHints = std::move(hints);
    hintIndex = 0;
    if (!showingHints.empty())
        ShowHint(showingHints[0]);
}

// Sets the text and opens the box without touching the list or its index, so ShowHints and
// CloseHintCanvas can both use it to show a step.
void UIMessageScript::ShowHint(std::string message) {
    messageText->text = std::move(message);
    MessageCanvas->SetActive(true);
}

// Closing moves on to the next hint, and the box is hidden only after the last. With three hints,
// the first two presses bring up indexes 1 and 2, and the third reaches 3, the size of the list,
// and closes.
void UIMessageScript::CloseHintCanvas() {
    ++hintIndex;
    if (hintIndex >= 0 && static_cast<size_t>(hintIndex) < showingHints.size()) {
        ShowHint(showingHints[static_cast<size_t>(hintIndex)]);
    } else {
        MessageCanvas->SetActive(false);
    }
}

engine::RoutineId UIMessageScript::ShowMessageForSeconds(float seconds,
                                                         std::function<void()> action) {
    return StartRoutine(MessageRoutine(this, seconds, std::move(action)));
}

// Unlike the reward flash, the action runs at the start, while the box is already showing, and not
// after the wait. The routine sets no text itself, so the box keeps its current text unless the
// action changes it.
engine::Routine UIMessageScript::MessageRoutine(UIMessageScript* self, float seconds,
                                                std::function<void()> action) {
    self->MessageCanvas->SetActive(true);
    if (action)
        action();
    const engine::WaitSeconds shown{seconds};
    co_await shown;
    self->MessageCanvas->SetActive(false);
}

UIMessageScript* CreateMessageCanvas(engine::Scene& scene) {
    auto* script = scene.Create<UIMessageScript>();
    script->SetName("UIMessageScript");

    auto* canvas = scene.Create<engine::Canvas>();
    canvas->SetName("MessageCanvas");
    canvas->sortOrder = kHintSortOrder;
    // The script is the parent of the canvas it hides, so closing the box leaves the script itself
    // active.
    canvas->SetParent(script);
    script->MessageCanvas = canvas;

    auto* box = AddBox(scene, canvas, {60, 1280, 960, 520});
    script->messageText =
        engine::Text::Create(scene, box, "", {50, 40, 860, 280}, kTextSize, kDarkColor);
    script->messageText->wrap = true;
    auto* ok = AddButton(scene, box, "OK", {330, 340, 300, kButtonHeight}, kHoneyColor);
    script->Keep(ok->onClick.Subscribe([script] { script->CloseHintCanvas(); }));
    // Back does what OK does, so it steps through the hints one at a time instead of dropping the
    // rest.
    engine::PressOnBack(*canvas, *ok);

    canvas->SetActive(false);
    return script;
}

// --- the menu panels' frame ---

DialogFrame AddDialogFrame(engine::Scene& scene, engine::Widget* parent, const char* name,
                           const char* title, engine::Rect box, float dim, float titleSize) {
    // The root is the dimmed layer over the whole parent and the box is the visible dialog on it.
    // Both are returned: contents belong in the box, while showing or hiding the root takes
    // everything with it.
    DialogFrame frame;
    frame.root = AddPanel(scene, parent, {}, kDarkColor.WithAlpha(dim), true);
    frame.root->Stretch();
    frame.root->SetName(name);
    // Closed by the back key; a frame whose close button does more names it with PressOnBack.
    frame.root->onBack = [root = engine::Handle<engine::Panel>(frame.root)] {
        // The panel is held through a handle and looked up at each press, so one that no longer
        // exists is skipped. Closing only hides the frame, which can be shown again.
        if (engine::Panel* shown = root.Get())
            shown->SetActive(false);
    };
    frame.box = AddRimmedBox(scene, frame.root, box, kHoneyColor, kWaxColor);
    // The title's rectangle is as wide as the box, so centring the text in it centres it in the
    // dialog.
    AddAlignedText(scene, frame.box, title, {0, 40, box.w, 100}, titleSize, kDarkColor,
                   engine::HAlign::Center, true);
    return frame;
}

// --- TextFloat ---

void TextFloat::Start() {
    if (FloatAnimator)
        FloatAnimator->Play("Float");
    // The flag is read only here, so it has to be set before Start runs. Without it the text still
    // rises and fades, but the object stays until something else destroys it.
    if (removesItself)
        StartRoutine(Expire(this));
}

// Waits as long as the animation lasts, so the object is destroyed once it has faded out
// completely.
engine::Routine TextFloat::Expire(TextFloat* self) {
    const engine::WaitSeconds life{kSeconds};
    co_await life;
    self->Destroy();
}

engine::Object* FloatingTextFeedback::FloatText(engine::Widget& canvas, engine::Vec2 screenPoint,
                                                std::string text, engine::Color color,
                                                float fontSize, bool removesItself) {
    TextFloat* floater =
        SpawnTextFloat(canvas.GetScene(), &canvas, screenPoint, std::move(text), color, fontSize);
    floater->removesItself = removesItself;
    return floater;
}

// Centres the text on the given point. With a font size of 50 the height is 80, so the point (540,
// 900) gives a rectangle at (240, 860) that is 600 wide.
TextFloat* SpawnTextFloat(engine::Scene& scene, engine::Widget* canvas, engine::Vec2 screenPoint,
                          std::string text, engine::Color color, float fontSize) {
    auto* floater = scene.Create<TextFloat>();
    floater->SetName("TextFloat");
    floater->SetParent(canvas);
    const float w = 600.0f, h = fontSize * 1.6f;
    floater->SetRect(screenPoint.x - w / 2, screenPoint.y - h / 2, w, h);
    // The text is only decoration, so presses must pass through to whatever lies under it.
    floater->blocksRaycasts = false;
    floater->FloatText =
        engine::Text::Create(scene, floater, std::move(text), {0, 0, w, h}, fontSize, color);
    floater->FloatText->bold = true;

    auto* animator = scene.Create<engine::Animator>();
    animator->SetParent(floater);
    // The state's name has to match the one that Start plays.
    animator->AddState("Float", RiseAndFade());
    floater->FloatAnimator = animator;
    return floater;
}

}  // namespace game
