/*
 * Builds a stretched panel under a canvas and fades that panel's alpha through two animator
 * states. HideAnimation pairs the closing fade with a routine that delays the caller's action
 * until the fade is over.
 */
#include "ui/transition_panel.h"

namespace game {

namespace {
constexpr float kFade = TransitionPanel::kFadeSeconds;  // the routines wait a whole second
}

void TransitionPanel::Awake() {
    Canvas::Awake();
    sortOrder = 900;  // above every screen; the tip overlay is the one thing higher
}

TransitionPanel* TransitionPanel::Create(engine::Scene& scene) {
    auto* panel = scene.Create<TransitionPanel>();
    panel->SetName("TransitionPanel");
    panel->curtain_ = scene.Create<engine::Panel>();
    panel->curtain_->SetParent(panel);
    panel->curtain_->Stretch();
    panel->curtain_->color = engine::Color::Rgb(0x1A140E);
    auto* animator = scene.Create<engine::Animator>();
    animator->SetParent(panel->curtain_);  // animates its parent: the curtain's alpha
    using engine::AnimProperty;
    // The alpha is the curtain's, so "Show" runs from 1 to 0: the scene appears as the curtain
    // clears.
    animator->AddState("Show", {kFade, false, {{AnimProperty::Alpha, {{0, 1}, {kFade, 0}}}}});
    animator->AddState("Hide", {kFade, false, {{AnimProperty::Alpha, {{0, 0}, {kFade, 1}}}}});
    panel->transitionAnimator = animator;
    return panel;
}

void TransitionPanel::ShowScreen() {
    if (transitionAnimator)
        transitionAnimator->Play("Show");
}

void TransitionPanel::HideScreen() {
    if (transitionAnimator)
        transitionAnimator->Play("Hide");
}

void TransitionPanel::HideAnimation(engine::Engine& engine, std::function<void()> afterAnim) {
    TransitionPanel* panel = nullptr;
    if (engine::Scene* active = engine.ActiveScene())
        panel = active->FindFirst<TransitionPanel>();
    if (panel) {
        panel->HideScreen();
        panel->StartRoutine(AfterHide(std::move(afterAnim)));
    } else {
        engine.Routines().Start(AfterHide(std::move(afterAnim)));
    }
}

// The action comes by value so that the suspended coroutine keeps its own copy after the caller
// has returned.
engine::Routine TransitionPanel::AfterHide(std::function<void()> afterAnim) {
    // The 0.6 second fade ends first, which leaves about 0.4 seconds fully covered before the
    // action runs.
    co_await engine::WaitSeconds{1.0};
    if (afterAnim)
        afterAnim();
}

}  // namespace game
