// The full-screen curtain of every scene change: "Hide" closes it, "Show" opens it and reveals
// the scene. Each scene has its own; HideAnimation finds the one of the active scene.
#pragma once

#include <functional>

#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/ui.h"

namespace game {

class TransitionPanel : public engine::Canvas {
public:
    // How long "Show" and "Hide" take, in seconds of game time.
    static constexpr float kFadeSeconds = 0.6f;

    engine::Animator* transitionAnimator = nullptr;

    void Awake() override;
    void ShowScreen();
    void HideScreen();
    // Plays "Hide" on the active scene's curtain, waits 1 second of game time, then runs
    // `afterAnim` (if given). Without a curtain the action runs after the same wait.
    static void HideAnimation(engine::Engine& engine, std::function<void()> afterAnim);

    // Builds a curtain in `scene`, closed: the scene opens it when it is ready.
    static TransitionPanel* Create(engine::Scene& scene);

private:
    static engine::Routine AfterHide(std::function<void()> afterAnim);
    engine::Panel* curtain_ = nullptr;
};

}  // namespace game
