#include "ui/tips.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "hive/hive_context.h"
#include "hive/input_manager.h"
#include "hive/level_manager.h"
#include "ui/dialogs.h"
#include "ui/goal_strip.h"
#include "ui/run_ui.h"
#include "ui/shared_services.h"

namespace game {

namespace {

constexpr double kOpenSeconds = 1.0;
constexpr double kCloseSeconds = 1.5;
constexpr double kPulseSeconds = 1.2;

// The reference screen, and the box and Bea in it. The box is low, just above the menu's goal
// strip and tab bar (from 1706) and over the hive's goal strip and garden button, or high, below
// the menu's counters and the hive's resource bar; Bea's rect starts this far above the box's top
// so that her face rests on it.
constexpr engine::Rect kScreen{0, 0, 1080, 1920};
constexpr float kBoxX = 20.0f;
constexpr float kBoxWidth = 1040.0f;
constexpr float kBoxHeight = 500.0f;
constexpr float kBoxLowY = 1170.0f;
constexpr float kBoxHighY = 660.0f;
constexpr float kBeaWidth = 420.0f;
constexpr float kBeaHeight = 480.0f;
constexpr float kBeaAboveBox = 430.0f;
constexpr float kBeaLeftX = 60.0f;
constexpr float kBeaRightX = 600.0f;

TipPlacement PlacementAt(float boxY, float beaX) {
    return {{kBoxX, boxY, kBoxWidth, kBoxHeight},
            {beaX, boxY - kBeaAboveBox, kBeaWidth, kBeaHeight}};
}

engine::Rect Inflate(const engine::Rect& r, float by) {
    return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

void PlayTipSound(std::string_view name) {
    if (SharedServices* shared = Shared())
        shared->PlaySound(name);
}

// The largest scene id loaded now: a scene loaded later has a larger one.
int NewestSceneId(const engine::Engine& engine) {
    int id = 0;
    for (const auto& s : engine.LoadedScenes())
        id = std::max(id, s->Id());
    return id;
}

// Whether an overlay other than `closing` is opening or showing its lines.
bool AnotherTipOpen(const engine::Engine& engine, const TipObject* closing) {
    for (const auto& s : engine.LoadedScenes()) {
        if (s->Name() != kTipSceneName)
            continue;
        for (const TipObject* tip : s->All<TipObject>())
            if (tip != closing && !tip->IsDestroyed() && tip->Open())
                return true;
    }
    return false;
}

engine::Scene* TipSceneAfter(const engine::Engine& engine, int afterId) {
    for (const auto& s : engine.LoadedScenes())
        if (s->Id() > afterId && s->Name() == kTipSceneName)
            return s.get();
    return nullptr;
}

// Bea, drawn from shapes: a straw hat with a veil over a round face.
class Beekeeper : public engine::Widget {
public:
    void DrawWidget(engine::DrawList& list, float inheritedAlpha) override {
        const engine::Rect r = ScreenRect();
        const engine::Vec2 c{r.x + r.w / 2, r.y + r.h * 0.58f};
        const float face = r.w * 0.3f;
        auto tint = [inheritedAlpha](engine::Color col) {
            return col.WithAlpha(col.a * inheritedAlpha);
        };
        // Shoulders of the suit, the veil, the face.
        list.FillCircle({c.x, r.y + r.h * 1.05f}, r.w * 0.48f, tint(engine::Color::Rgb(0xF4F1E8)));
        list.FillCircle(c, face * 1.18f, tint(engine::Color::Rgb(0xD9D4C5, 0.9f)));
        list.FillCircle(c, face, tint(engine::Color::Rgb(0xF1C9A0)));
        // Eyes and a smile.
        const engine::Color ink = tint(kDarkColor);
        list.FillCircle({c.x - face * 0.38f, c.y - face * 0.12f}, face * 0.1f, ink);
        list.FillCircle({c.x + face * 0.38f, c.y - face * 0.12f}, face * 0.1f, ink);
        list.Line({c.x - face * 0.35f, c.y + face * 0.35f}, {c.x, c.y + face * 0.5f}, 6.0f, ink);
        list.Line({c.x, c.y + face * 0.5f}, {c.x + face * 0.35f, c.y + face * 0.35f}, 6.0f, ink);
        // The hat: a wide brim and a crown with a honey band.
        const float brimY = c.y - face * 0.85f;
        list.FillRect({c.x - r.w * 0.46f, brimY - 14.0f, r.w * 0.92f, 28.0f},
                      tint(engine::Color::Rgb(0xE8C872)));
        list.FillRect({c.x - face * 0.8f, brimY - face * 0.9f, face * 1.6f, face * 0.9f},
                      tint(engine::Color::Rgb(0xE8C872)));
        list.FillRect({c.x - face * 0.8f, brimY - face * 0.32f, face * 1.6f, face * 0.2f},
                      tint(kHoneyColor));
    }
};

// Whether `hit` is `target` or lies inside it.
bool IsUnder(const engine::Object* hit, const engine::Object* target) {
    for (const engine::Object* o = hit; o; o = o->Parent())
        if (o == target)
            return true;
    return false;
}

engine::AnimationClip Fade(float from, float to) {
    engine::AnimationClip clip;
    clip.duration = TipObject::kFadeSeconds;
    clip.tracks.push_back(
        engine::Track{engine::AnimProperty::Alpha, {{0.0f, from}, {TipObject::kFadeSeconds, to}}});
    return clip;
}

void BuildTipScene(engine::Scene& scene) {
    auto* tip = scene.Create<TipObject>();
    tip->SetName("TipObject");

    auto* canvas = scene.Create<engine::Canvas>();
    canvas->SetName("TipCanvas");
    canvas->sortOrder = kTipSortOrder;
    // The back key is Bea's from her first frame to her last: it steps her lines like "Next"
    // and does nothing while she fades in or out, so nothing under her takes it.
    canvas->onBack = [talking = engine::Handle<TipObject>(tip)] {
        if (TipObject* t = talking.Get())
            t->BackPressed();
    };

    tip->TipCanvas = canvas;

    // Presses go to the overlay from its first frame, while the backdrop is still invisible.
    tip->InputCatcher = TipShade::Create(scene, canvas, engine::Color::Rgb(0x000000, 0.0f));
    tip->InputCatcher->SetName("TipInputCatcher");

    // Everything fades together; until "FadeIn" plays the overlay is invisible.
    auto* root = scene.Create<engine::Widget>();
    root->SetParent(canvas);
    root->Stretch();
    root->alpha = 0.0f;
    tip->Backdrop = root;
    tip->Shade = TipShade::Create(scene, root, kDarkColor.WithAlpha(0.6f));

    tip->Ring = scene.Create<GoalRing>();
    tip->Ring->SetParent(root);
    tip->Ring->SetActive(false);

    const TipPlacement place = DefaultTipPlacement();
    auto* bea = scene.Create<Beekeeper>();
    bea->SetParent(root);
    bea->SetRect(place.Beekeeper);
    tip->Guide = bea;

    auto* rim = scene.Create<engine::Panel>();
    rim->SetParent(root);
    rim->SetRect(place.Box);
    rim->color = kHoneyColor;
    tip->SpeechBox = rim;
    auto* box = scene.Create<engine::Panel>();
    box->SetParent(rim);
    box->Stretch(10, 10, 10, 10);
    box->color = kWaxColor;
    box->raycastTarget = false;

    tip->TalkText = engine::Text::Create(scene, box, "", {50, 36, 920, 280}, 50.0f, kDarkColor);
    tip->TalkText->wrap = true;
    tip->TalkText->valign = engine::VAlign::Top;
    tip->TalkText->halign = engine::HAlign::Left;

    tip->NextButton = engine::Button::Create(scene, box, "Next", {670, 330, 300, 120});
    tip->NextButton->color = kHoneyColor;
    tip->NextButton->interactable = false;
    if (auto* label = tip->NextButton->FindInChildren<engine::Text>()) {
        label->fontSize = 48.0f;
        label->bold = true;
    }
    tip->Keep(tip->NextButton->onClick.Subscribe([tip] { tip->CloseTipsClicked(); }));

    // Real time: the overlay moves while the game stands still.
    auto* animator = scene.Create<engine::Animator>();
    animator->SetParent(root);
    animator->useUnscaledTime = true;
    animator->AddState("FadeIn", Fade(0.0f, 1.0f));
    animator->AddState("FadeOut", Fade(1.0f, 0.0f));
    tip->OverlayAnimator = animator;
}

}  // namespace

// --- where the box and Bea stand ---

TipPlacement DefaultTipPlacement() {
    return PlacementAt(kBoxLowY, kBeaLeftX);
}

engine::Rect BeekeeperCover(const TipPlacement& placement) {
    // As Beekeeper draws her: the brim spans 0.92 of her width and the shoulders 0.96; the top
    // of the hat's crown is 0.58 of her height less 0.525 of her width below her rect's top.
    const engine::Rect& r = placement.Beekeeper;
    const float top = r.y + r.h * 0.58f - r.w * 0.525f - 1.0f;
    const float bottom = std::max(top, placement.Box.y);
    return {r.x + r.w * 0.02f, top, r.w * 0.96f, bottom - top};
}

std::optional<TipPlacement> TipPlacementAwayFrom(const engine::Rect& button) {
    const engine::Rect clear = Inflate(button, kTipClearMargin);
    // The default first, so that the box moves only for a button it would cover.
    const std::array<TipPlacement, 4> places = {
        PlacementAt(kBoxLowY, kBeaLeftX), PlacementAt(kBoxLowY, kBeaRightX),
        PlacementAt(kBoxHighY, kBeaLeftX), PlacementAt(kBoxHighY, kBeaRightX)};
    for (const TipPlacement& place : places)
        if (!place.Box.Overlaps(clear) && !BeekeeperCover(place).Overlaps(clear))
            return place;
    return std::nullopt;
}

// --- TipShade ---

TipShade* TipShade::Create(engine::Scene& scene, engine::Widget* parent, engine::Color color) {
    auto* shade = scene.Create<TipShade>();
    shade->SetParent(parent);
    shade->Stretch();
    for (engine::Panel*& side : shade->sides_) {
        side = scene.Create<engine::Panel>();
        side->SetParent(shade);
        side->color = color;
    }
    shade->SetHole(std::nullopt);
    return shade;
}

void TipShade::SetHole(std::optional<engine::Rect> hole) {
    if (laidOut_ && hole_ == hole)
        return;
    laidOut_ = true;
    hole_ = hole;
    if (!hole) {
        sides_[0]->SetRect(kScreen);
        for (size_t i = 1; i < 4; ++i)
            sides_[i]->SetActive(false);
        return;
    }
    // Above, below, and the two sides of the hole's band.
    const float x0 = std::clamp(hole->x, 0.0f, kScreen.w);
    const float x1 = std::clamp(hole->x + hole->w, x0, kScreen.w);
    const float y0 = std::clamp(hole->y, 0.0f, kScreen.h);
    const float y1 = std::clamp(hole->y + hole->h, y0, kScreen.h);
    const engine::Rect rects[4] = {{0, 0, kScreen.w, y0},
                                   {0, y1, kScreen.w, kScreen.h - y1},
                                   {0, y0, x0, y1 - y0},
                                   {x1, y0, kScreen.w - x1, y1 - y0}};
    for (size_t i = 0; i < 4; ++i) {
        sides_[i]->SetActive(true);
        sides_[i]->SetRect(rects[i]);
    }
}

// --- TipHelper ---

bool& TipHelper::DEBUG_SHOWTIPS() {
    return UiRun().ShowTips;
}

float& TipHelper::OriginalTimeScale() {
    return UiRun().OriginalTimeScale;
}

std::function<void()>& TipHelper::postAction() {
    return UiRun().PostAction;
}

void TipHelper::LoadTips(engine::Object* owner, const std::vector<std::string>& messages,
                         bool& flag, std::function<void()> action) {
    if (!DEBUG_SHOWTIPS())
        return;
    postAction() = std::move(action);
    if (flag)
        return;
    // The press that opened the tips (a selection) must not stay a grab: time stops before its
    // release comes, and a grab left open would swallow the next tap after the tips.
    if (InputManager* input = HiveInput())
        input->Ungrab();
    engine::Clock& clock = owner->GetEngine().Time();
    // At 0 another list has stopped time; the pace from before it is the one to keep.
    if (clock.TimeScale() != 0.0f)
        OriginalTimeScale() = clock.TimeScale();
    clock.SetTimeScale(0.0f);
    owner->StartRoutine(Open(owner, messages));
    flag = true;
}

engine::Routine TipHelper::Open(engine::Object* owner, std::vector<std::string> messages) {
    engine::Engine* eng = &owner->GetEngine();
    // A closing overlay may still be loaded: wait for the one asked for here.
    const int before = NewestSceneId(*eng);
    eng->LoadScene(kTipSceneName, engine::LoadMode::Additive);
    auto loaded = [eng, before] { return TipSceneAfter(*eng, before) != nullptr; };
    const engine::WaitUntil untilLoaded{loaded};
    co_await untilLoaded;

    engine::Scene* scene = TipSceneAfter(*eng, before);
    TipObject* found = scene->FindFirst<TipObject>();
    if (!found)
        co_return;
    const engine::Handle<TipObject> tip(found);
    found->PlayAnimation("FadeIn");
    found->TalkText->text.clear();
    PlayTipSound("TipStart");
    const engine::WaitRealSeconds fadeIn{kOpenSeconds};
    co_await fadeIn;

    if (TipObject* t = tip.Get())
        t->SetTips(std::move(messages));
}

void TipHelper::UnloadTips(engine::Object* owner) {
    engine::Engine& eng = owner->GetEngine();
    if (SharedServices* shared = Shared())
        shared->InvokeDataChanged();
    TipObject* overlay = dynamic_cast<TipObject*>(owner);
    if (!overlay) {
        if (engine::Scene* scene = eng.FindScene(kTipSceneName))
            overlay = scene->FindFirst<TipObject>();
    }
    if (overlay)
        overlay->BeginClosing();
    // The pace is read now, not remembered: a fast-forward may have started or ended since.
    if (!AnotherTipOpen(eng, overlay)) {
        if (LevelManager* levels = HiveLevels()) {
            eng.Time().SetTimeScale(1.0f);
            levels->UpdateTimeScale();
        } else {
            eng.Time().SetTimeScale(OriginalTimeScale());
        }
    }
    // The action goes with this list now: tips opened while it fades out record their own.
    std::function<void()> action = std::move(postAction());
    postAction() = nullptr;
    owner->StartRoutine(Close(owner, std::move(action)));
}

engine::Routine TipHelper::Close(engine::Object* owner, std::function<void()> action) {
    engine::Engine* eng = &owner->GetEngine();
    TipObject* overlay = dynamic_cast<TipObject*>(owner);
    if (!overlay) {
        if (engine::Scene* scene = eng->FindScene(kTipSceneName))
            overlay = scene->FindFirst<TipObject>();
    }
    if (overlay)
        overlay->PlayAnimation("FadeOut");
    const engine::WaitRealSeconds fadeOut{kCloseSeconds};
    co_await fadeOut;

    if (action)
        action();
    // The oldest overlay goes, which is this one: any other was loaded after it.
    eng->UnloadScene(kTipSceneName);
}

std::optional<std::string> TipHelper::ShownLine() {
    const TipObject* tip = TipObject::Current();
    if (!tip || !tip->Showing() || !tip->TalkText)
        return std::nullopt;
    return tip->TalkText->text;
}

std::optional<std::string> TipHelper::PointedButton() {
    const TipObject* tip = TipObject::Current();
    const engine::Button* button = tip && ShownLine() ? tip->PointedButton() : nullptr;
    if (!button)
        return std::nullopt;
    return std::string(button->Label());
}

// --- TipObject ---

TipObject* TipObject::Current() {
    return UiRun().CurrentTip;
}

void TipObject::Awake() {
    UiRun().CurrentTip = this;
}

void TipObject::BackPressed() {
    backPressed_ = true;
}

void TipObject::Update() {
    // Stepped in her own update, after the scene under her has run this frame with time still
    // standing: time flows again from the next frame.
    if (std::exchange(backPressed_, false))
        CloseTipsClicked();
    FollowButton();
}

engine::Button* TipObject::FindNamedButton() {
    if (!showing_ || closing_ || namedButtons_.empty() || !TipCanvas)
        return nullptr;
    engine::UISystem& ui = GetEngine().UI();
    ui.Layout();
    // What a press at a button's centre would reach were the overlay not there: a dialog over
    // the button keeps it from being pointed at.
    const bool blocked = TipCanvas->blocksRaycasts;
    TipCanvas->blocksRaycasts = false;
    engine::Button* found = nullptr;
    for (std::string_view label : namedButtons_) {
        // The topmost of several alike, as a script's "button LABEL" takes.
        ui.ForEachVisible([&](engine::Widget& w) {
            auto* b = dynamic_cast<engine::Button*>(&w);
            if (!b || b->Label() != label || !b->interactable || IsUnder(b, TipCanvas))
                return;
            if (IsUnder(ui.HitTest(b->ScreenRect().Center()), b))
                found = b;
        });
        if (found)
            break;
    }
    TipCanvas->blocksRaycasts = blocked;
    return found;
}

void TipObject::FollowButton() {
    if (closing_)
        return;
    engine::Button* button = FindNamedButton();
    std::optional<TipPlacement> place;
    if (button)
        place = TipPlacementAwayFrom(button->ScreenRect());
    if (!place)
        button = nullptr;
    if (button != pointed_.Get()) {
        pointed_ = button;
        pointedPressed_ = button
                              ? button->onPointerDown.Subscribe([this] { PointedButtonPressed(); })
                              : engine::Subscription{};
    }
    const TipPlacement at = place.value_or(DefaultTipPlacement());
    if (SpeechBox)
        SpeechBox->SetRect(at.Box);
    if (Guide)
        Guide->SetRect(at.Beekeeper);
    const std::optional<engine::Rect> hole =
        button ? std::optional(button->ScreenRect()) : std::nullopt;
    if (Shade)
        Shade->SetHole(hole);
    if (InputCatcher)
        InputCatcher->SetHole(hole);
    if (Ring) {
        Ring->SetActive(button != nullptr);
        if (button) {
            // A dark band between the button and its ring: the ring reads on a button of its
            // own colour.
            constexpr float kRingMargin = 12.0f;
            // Kept on the screen, for a tab of the bar along its bottom edge.
            constexpr float kEdge = 8.0f;
            const engine::Rect r = button->ScreenRect();
            const float x0 = std::max(kEdge, r.x - kRingMargin);
            const float y0 = std::max(kEdge, r.y - kRingMargin);
            const float x1 = std::min(kScreen.w - kEdge, r.x + r.w + kRingMargin);
            const float y1 = std::min(kScreen.h - kEdge, r.y + r.h + kRingMargin);
            Ring->SetRect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
            Ring->pulse = static_cast<float>(
                std::fmod(GetEngine().Time().UnscaledTime() / kPulseSeconds, 1.0));
        }
    }
}

void TipObject::PointedButtonPressed() {
    // Its own action runs as ever; the rest of her lines are for a player who did not do it.
    if (!showing_ || closing_)
        return;
    PlayTipSound("TipEnd");
    TipHelper::UnloadTips(this);
}

void TipObject::OnDestroy() {
    pointedPressed_.Reset();
    if (UiRun().CurrentTip == this)
        UiRun().CurrentTip = nullptr;
}

void TipObject::BeginClosing() {
    closing_ = true;
    showing_ = false;
    // The box, Bea, the hole and the ring stay where they are while the overlay fades out.
    pointed_ = nullptr;
    pointedPressed_.Reset();
    if (NextButton)
        NextButton->interactable = false;
    if (Backdrop)
        Backdrop->blocksRaycasts = false;
    if (InputCatcher)
        InputCatcher->SetActive(false);
}

void TipObject::SetTips(std::vector<std::string> lines) {
    PlayTipSound("TipNext");
    if (NextButton)
        NextButton->interactable = true;
    Tips = TipLines(std::move(lines));
    if (Tips.MoveNext()) {
        SetText(Tips.Current());
    } else {
        // Nothing to say: close as if the last line had been read.
        showing_ = true;
        CloseTipsClicked();
    }
}

void TipObject::SetText(std::string text) {
    namedButtons_ = TipDialogue::ButtonsNamedBy(text);
    TalkText->text = std::move(text);
    showing_ = true;
    FollowButton();
}

void TipObject::CloseTipsClicked() {
    // Before the first line and while fading out there is nothing to step.
    if (!showing_)
        return;
    if (Tips.MoveNext()) {
        PlayTipSound("TipNext");
        SetText(Tips.Current());
        return;
    }
    PlayTipSound("TipEnd");
    TipHelper::UnloadTips(this);
}

void TipObject::PlayAnimation(std::string_view state) {
    if (OverlayAnimator)
        OverlayAnimator->Play(state);
}

void RegisterTipScene(engine::Engine& engine) {
    engine.RegisterScene(std::string(kTipSceneName), BuildTipScene);
}

}  // namespace game
