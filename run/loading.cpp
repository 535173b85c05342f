#include "run/loading.h"

#include "run/common.h"

namespace game {

void Loading::Start() {
    StartRoutine(Animate(this));
}

engine::Routine Loading::Animate(Loading* self) {
    for (int dots = 0;; dots = (dots + 1) % 4) {
        if (self->loadingText)
            self->loadingText->text = "Initializing" + std::string(dots, '.');
        co_await engine::WaitRealSeconds{1.0};
    }
}

void BuildStartScene(engine::Scene& scene) {
    scene.GetEngine().clearColor = engine::Color::Rgb(0x2B2118);
    // Common first: its start-up runs before any other object of this scene has a frame.
    scene.Create<Common>()->SetName("Common");
    auto* canvas = scene.Create<engine::Canvas>();
    canvas->SetName("LoadingCanvas");
    // Left-aligned in a centred box, so the growing dots do not shift the word.
    auto* text = engine::Text::Create(scene, canvas, "Initializing", {300, 900, 480, 120}, 64,
                                      engine::Color::Rgb(0xF6C343));
    text->halign = engine::HAlign::Left;
    scene.Create<Loading>()->loadingText = text;
}

}  // namespace game
