// One engine frame with a busy scene: 2,000 objects updating (drifting, with a routine each
// tenth) and a UI of 200 widgets, drawn into the frame's command list.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/ui.h"

namespace {

// A moving dot that travels in a straight line at the velocity BuildScene gives it and turns back
// at the edges of a fixed box.
struct Drifter : engine::Object {
    void Awake() override { EnableWorldDrawing(); }
    void Update() override {
        const float dt = GetEngine().Time().DeltaTime();
        localPosition.x += velocity.x * dt;
        localPosition.y += velocity.y * dt;
        // The limits match the ranges BuildScene places objects in, 5 either way in x and 8 in y;
        // each axis flips by itself, so a bounce keeps the speed.
        if (localPosition.x > 5 || localPosition.x < -5)
            velocity.x = -velocity.x;
        if (localPosition.y > 8 || localPosition.y < -8)
            velocity.y = -velocity.y;
    }
    void Draw(engine::DrawList& list, const engine::Camera& camera) override {
        // The radius is a constant and localScale is not read here, so Pulse changes the object's
        // state but not the size of its circle.
        list.FillCircle(camera.WorldToScreen(localPosition.XY()), 6.0f,
                        engine::Color::Rgb(0xF6C343));
    }
    engine::Vec2 velocity;
};

// Endless: the scale alternates between 1.2 and 1.0 every 0.25 seconds, a half-second cycle. `d`
// is used again after each wait, so it must outlive the routine.
engine::Routine Pulse(Drifter* d) {
    for (;;) {
        d->localScale = {1.2f, 1.2f};
        co_await engine::WaitSeconds{0.25};
        d->localScale = {1.0f, 1.0f};
        co_await engine::WaitSeconds{0.25};
    }
}

void BuildScene(engine::Scene& scene) {
    auto& rng = scene.GetEngine().Rng();
    for (int i = 0; i < 2000; ++i) {
        auto* d = scene.Create<Drifter>();
        d->localPosition = {rng.Range(-5.0f, 5.0f), rng.Range(-8.0f, 8.0f), 0};
        d->velocity = {rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f)};
        // Picks i = 0, 10, ... 1990, so 200 routines run.
        if (i % 10 == 0)
            d->StartRoutine(Pulse(d));
    }
    auto* canvas = scene.Create<engine::Canvas>();
    auto* list = scene.Create<engine::ListLayout>();
    list->SetParent(canvas);
    list->SetRect(40, 40, 1000, 1840);
    list->axis = engine::ListLayout::Axis::Vertical;
    // 50 rows of 32 with 49 gaps of 4 need 1796, within the list's height of 1840.
    list->spacing = 4;
    // 50 rows of a panel, a button with its label, and a text: 200 widgets.
    for (int i = 0; i < 50; ++i) {
        auto* row = scene.Create<engine::Panel>();
        row->SetParent(list);
        row->SetRect(0, 0, 1000, 32);
        auto* button =
            engine::Button::Create(scene, row, fmt::format("Row {}", i), {0, 0, 300, 32});
        (void)button;
        auto* text = scene.Create<engine::Text>();
        text->SetParent(row);
        text->SetRect(320, 0, 600, 32);
        text->text = fmt::format("Value {}", i);
    }
}

// The scene is built once, outside the timed loop, and each iteration carries on from the state
// the last one left.
void BM_EngineFrame(benchmark::State& state) {
    engine::NullPlatform platform;
    engine::Engine engine(platform, 7);
    engine.RegisterScene("Bench", BuildScene);
    engine.LoadScene("Bench");
    engine.RunFrames(10);  // warm up: starts, registry, buffers
    for (auto _ : state) {
        engine.Frame();
    }
    state.counters["objects"] = static_cast<double>(engine.LiveObjectCount());
    state.counters["draw_commands"] = static_cast<double>(engine.LastFrame().Size());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
