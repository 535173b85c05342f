/*
 * Fills a scene with a dark panel, two lines of text and a Back button whose click leads to the
 * main menu through the curtain.
 */
#include "mission/pachinko_placeholder.h"

#include "engine/ui.h"
#include "menu/main_menu.h"
#include "ui/dialogs.h"
#include "ui/transition_panel.h"
#include "ui/widget_helpers.h"

namespace game {

void PachinkoPlaceholder::Start() {
    // The null check lets the scene start without a curtain; the builder below creates one as its
    // last step.
    if (auto* curtain = GetScene().FindFirst<TransitionPanel>())
        curtain->ShowScreen();
}

void PachinkoPlaceholder::BackClick() {
    engine::Engine* engine = &GetEngine();
    // The lambda copies the engine pointer instead of capturing this, so the scene load needs
    // nothing from an object that goes away with its scene.
    TransitionPanel::HideAnimation(*engine, [engine] {
        engine->LoadScene(MainMenuScript::MainMenuSceneName, engine::LoadMode::Single);
    });
}

void BuildPachinkoPlaceholder(engine::Scene& scene) {
    scene.GetEngine().clearColor = kDarkColor;
    auto* canvas = scene.Create<engine::Canvas>();
    canvas->SetName("PachinkoCanvas");
    AddPanel(scene, canvas, {}, kDarkColor, false)->Stretch();
    auto* title =
        engine::Text::Create(scene, canvas, "Swarm Mission", {0, 640, 1080, 160}, 96, kHoneyColor);
    title->bold = true;
    engine::Text::Create(scene, canvas, "The mission game is coming soon", {60, 820, 960, 100}, 52,
                         kWaxColor);
    auto* back = engine::Button::Create(scene, canvas, "Back", {340, 1040, 400, 140});
    back->color = kHoneyColor;
    if (auto* label = back->FindInChildren<engine::Text>()) {
        label->fontSize = 52;
        label->bold = true;
        label->color = kDarkColor;
    }
    auto* placeholder = scene.Create<PachinkoPlaceholder>();
    // The subscription is kept by the same object that its lambda calls.
    placeholder->Keep(back->onClick.Subscribe([placeholder] { placeholder->BackClick(); }));
    TransitionPanel::Create(scene);
}

}  // namespace game
