#include "core/loading.h"

#include <utility>

namespace core {

void Loading::Start() {
    StartRoutine(Animate());
}

engine::Routine Loading::Animate() {
    for (int dots = 0;; dots = (dots + 1) % 4) {
        if (loadingText)
            loadingText->text = "Initializing" + std::string(dots, '.');
        co_await engine::WaitRealSeconds{1.0};
    }
}

namespace {

// Opens the first scene once the start scene has been on screen for a moment. The save game
// and settings are not loaded yet, so there is nothing else to wait for.
class Boot : public engine::Object {
public:
    explicit Boot(std::string firstScene) : firstScene_(std::move(firstScene)) {}
    void Start() override { StartRoutine(Run(this)); }

private:
    static engine::Routine Run(Boot* self) {
        co_await engine::WaitRealSeconds{1.5};
        self->GetEngine().LoadScene(self->firstScene_);
    }
    std::string firstScene_;
};

}  // namespace

void BuildStartScene(engine::Scene& scene, std::string firstScene) {
    scene.GetEngine().clearColor = engine::Color::Rgb(0x2B2118);
    auto* canvas = scene.Create<engine::Canvas>();
    canvas->SetName("LoadingCanvas");
    auto* text = scene.Create<engine::Text>();
    text->SetParent(canvas);
    // Left-aligned in a centred box, so the growing dots do not shift the word.
    text->SetAnchored({0.5f, 0.5f}, {0, 0}, {480, 120});
    text->fontSize = 64;
    text->color = engine::Color::Rgb(0xF6C343);
    text->halign = engine::HAlign::Left;
    auto* loading = scene.Create<Loading>();
    loading->loadingText = text;
    scene.Create<Boot>(std::move(firstScene));
}

}  // namespace core
