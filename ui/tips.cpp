#include "ui/tips.h"

#include <algorithm>

#include "hive/hive_context.h"
#include "hive/input_manager.h"
#include "hive/level_manager.h"
#include "ui/dialogs.h"
#include "ui/run_ui.h"
#include "ui/shared_services.h"

namespace game {

namespace {

constexpr double kOpenSeconds = 1.0;
constexpr double kCloseSeconds = 1.5;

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

    // Presses go to the overlay from its first frame, while the backdrop is still invisible.
    auto* catcher = scene.Create<engine::Panel>();
    catcher->SetName("TipInputCatcher");
    catcher->SetParent(canvas);
    catcher->Stretch();
    catcher->color = engine::Color::Rgb(0x000000, 0.0f);
    tip->InputCatcher = catcher;

    // Everything fades together; until "FadeIn" plays the overlay is invisible.
    auto* root = scene.Create<engine::Panel>();
    root->SetParent(canvas);
    root->Stretch();
    root->color = kDarkColor.WithAlpha(0.6f);
    root->alpha = 0.0f;
    tip->Backdrop = root;

    auto* bea = scene.Create<Beekeeper>();
    bea->SetParent(root);
    bea->SetRect(90, 560, 420, 480);

    auto* rim = scene.Create<engine::Panel>();
    rim->SetParent(root);
    rim->SetRect(60, 1020, 960, 700);
    rim->color = kHoneyColor;
    auto* box = scene.Create<engine::Panel>();
    box->SetParent(rim);
    box->Stretch(10, 10, 10, 10);
    box->color = kWaxColor;
    box->raycastTarget = false;

    tip->TalkText = engine::Text::Create(scene, box, "", {50, 40, 840, 440}, 50.0f, kDarkColor);
    tip->TalkText->wrap = true;
    tip->TalkText->valign = engine::VAlign::Top;
    tip->TalkText->halign = engine::HAlign::Left;

    tip->NextButton = engine::Button::Create(scene, box, "Next", {590, 510, 300, 140});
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
}

void TipObject::OnDestroy() {
    if (UiRun().CurrentTip == this)
        UiRun().CurrentTip = nullptr;
}

void TipObject::BeginClosing() {
    closing_ = true;
    showing_ = false;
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
    TalkText->text = std::move(text);
    showing_ = true;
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
