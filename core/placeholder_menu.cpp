/*
 * Fills a scene with a small menu that needs no game state: a comb drawn in world space through
 * the main camera, and a canvas of widgets. The button's handler raises the comb's counter and
 * rewrites the label; the comb reads that counter whenever it draws, so it needs no other notice
 * of a click. The slider changes only its own label.
 */
#include "core/placeholder_menu.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/ui.h"

namespace core {

namespace {

constexpr engine::Color kHoney = engine::Color::Rgb(0xF6C343);
constexpr engine::Color kWax = engine::Color::Rgb(0xFFF3C4);
constexpr engine::Color kDark = engine::Color::Rgb(0x2B2118);

// Seven cells of comb; the one tended last glows.
class DemoComb : public engine::Object {
public:
    void Awake() override { EnableWorldDrawing(); }
    void Draw(engine::DrawList& list, const engine::Camera& camera) override {
        // Cells have a corner radius of 1 and stand on a point, so neighbours in a row are sqrt(3)
        // apart and rows are 1.5 apart. These centres hold only for that radius and for the 30
        // degree start angle below.
        static constexpr float kSqrt3 = 1.7320508f;
        const engine::Vec2 centres[7] = {{0, 0},
                                         {kSqrt3, 0},
                                         {-kSqrt3, 0},
                                         {kSqrt3 / 2, 1.5f},
                                         {-kSqrt3 / 2, 1.5f},
                                         {kSqrt3 / 2, -1.5f},
                                         {-kSqrt3 / 2, -1.5f}};
        for (int i = 0; i < 7; ++i) {
            engine::Vec2 pts[6];
            for (int k = 0; k < 6; ++k) {
                const float a = (60.0f * k + 30.0f) * 3.14159265f / 180.0f;
                // The corners are drawn at 0.95 of the full radius, which leaves a thin gap
                // between neighbouring cells.
                pts[k] = camera.WorldToScreen(centres[i] +
                                              engine::Vec2{std::cos(a), std::sin(a)} * 0.95f);
            }
            // The count starts at 0, so the centre cell is lit first; after 8 clicks, 8 % 7 lights
            // cell 1.
            const bool lit = i == tended % 7;
            list.FillPolygon(pts, 6, lit ? kWax : kHoney);
        }
    }
    int tended = 0;
};

}  // namespace

void BuildPlaceholderMenu(engine::Scene& scene) {
    engine::Engine& engine = scene.GetEngine();
    engine.clearColor = kDark;
    engine.MainCamera().position = {0, -1.5f};
    engine.MainCamera().orthographicSize = 8.0f;
    auto* comb = scene.Create<DemoComb>();

    auto* canvas = scene.Create<engine::Canvas>();
    canvas->SetName("MenuCanvas");

    auto* title =
        engine::Text::Create(scene, canvas, "Combwright", {0, 140, 1080, 140}, 110, kHoney);
    title->bold = true;
    auto* note = engine::Text::Create(
        scene, canvas, "The hives are being prepared. Until then, tend this little comb.",
        {90, 290, 900, 100}, 38, kWax);
    note->wrap = true;
    auto* counter =
        engine::Text::Create(scene, canvas, "Cells tended: 0", {0, 1180, 1080, 80}, 48, kWax);

    auto* list = scene.Create<engine::ListLayout>();
    list->SetParent(canvas);
    list->SetRect(240, 1300, 600, 520);
    list->axis = engine::ListLayout::Axis::Vertical;
    // The four children take 130 + 60 + 70 + 130 and the three gaps 90, in all 480 of the list's
    // 520 in height.
    list->spacing = 30;

    auto* tend = engine::Button::Create(scene, list, "Tend the hive", {0, 0, 600, 130});
    // The pointers are captured by value because the locals are gone when a click arrives; the
    // comb and the label must live as long as the subscription.
    tend->Keep(tend->onClick.Subscribe([comb, counter] {
        ++comb->tended;
        counter->text = fmt::format("Cells tended: {}", comb->tended);
    }));

    auto* volumeLabel =
        engine::Text::Create(scene, list, "Music volume: 100%", {0, 0, 600, 60}, 40, kWax);

    auto* volume = scene.Create<engine::Slider>();
    volume->SetParent(list);
    volume->SetRect(0, 0, 600, 70);
    volume->value = 1.0f;
    volume->Keep(volume->onValueChanged.Subscribe([volumeLabel](float v) {
        // Rounds instead of truncating: 0.456 shows as 46%, where a plain cast would give 45%.
        volumeLabel->text =
            fmt::format("Music volume: {}%", static_cast<int>(std::lround(v * 100)));
    }));

    auto* quit = engine::Button::Create(scene, list, "Quit", {0, 0, 600, 130});
    quit->Keep(quit->onClick.Subscribe([&engine] { engine.Quit(); }));
}

}  // namespace core
