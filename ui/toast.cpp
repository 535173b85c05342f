#include "ui/toast.h"

#include <algorithm>

#include "engine/engine.h"
#include "ui/shared_services.h"

namespace game {

namespace {
constexpr float kBoxHeight = 110.0f;
// How far the box keeps from the point tapped.
constexpr float kGap = 90.0f;

// Near the tap, where the eye is, but never over it: above a tap in the lower half of the
// screen, below one in the upper half.
engine::Rect BoxNear(engine::Vec2 tapAt) {
    float y =
        tapAt.y > engine::kReferenceHeight * 0.5f ? tapAt.y - kGap - kBoxHeight : tapAt.y + kGap;
    y = std::clamp(y, 20.0f, engine::kReferenceHeight - kBoxHeight - 20.0f);
    return {60, y, engine::kReferenceWidth - 120, kBoxHeight};
}
}  // namespace

Toast* Toast::Create(engine::Scene& scene) {
    auto* toast = scene.Create<Toast>();
    toast->SetName("Toast");
    toast->sortOrder = 880;  // over every screen and dialog, under the curtain and the tips
    toast->box_ = scene.Create<engine::Panel>();
    toast->box_->SetParent(toast);
    toast->box_->SetRect(BoxNear({0, 0}));
    // A honey rim round a pale face: it reads as a note, not as one more button.
    toast->box_->color = engine::Color::Rgb(0xF6C343);
    // It tells, it takes no taps: what is under it stays tappable.
    toast->box_->raycastTarget = false;
    auto* face = scene.Create<engine::Panel>();
    face->SetParent(toast->box_);
    face->Stretch(5, 5, 5, 5);
    face->color = engine::Color::Rgb(0xFFF3C4);
    face->raycastTarget = false;
    toast->text_ =
        engine::Text::Create(scene, toast->box_, "", {}, 38.0f, engine::Color::Rgb(0x2B2118));
    toast->text_->Stretch(24, 0, 24, 0);
    toast->text_->shrinkToFit = true;
    toast->text_->raycastTarget = false;
    toast->SetActive(false);
    return toast;
}

void Toast::Show(std::string line, engine::Vec2 tapAt) {
    if (line.empty())
        return;
    text_->text = std::move(line);
    box_->SetRect(BoxNear(tapAt));
    left_ = kSeconds;
    SetActive(true);
}

void Toast::Hide() {
    left_ = 0.0f;
    SetActive(false);
}

std::optional<std::string> Toast::Line() const {
    if (!ActiveSelf())
        return std::nullopt;
    return text_->text;
}

void Toast::Update() {
    left_ -= GetEngine().Time().UnscaledDeltaTime();
    if (left_ <= 0.0f)
        Hide();
}

void ShowToast(std::string line) {
    SharedServices* shared = Shared();
    if (!shared || !shared->Toast)
        return;
    shared->Toast->Show(std::move(line), shared->Toast->GetEngine().Input().PointerPosition());
}

engine::Button* AddToastArea(engine::Scene& scene, engine::Widget* parent, engine::Rect rect,
                             std::string label, std::function<std::string()> line) {
    auto* area = scene.Create<engine::Button>();
    area->SetParent(parent);
    area->SetRect(rect);
    area->color = engine::Color::Rgb(0x000000, 0.0f);
    area->automationLabel = std::move(label);
    area->Keep(area->onClick.Subscribe([line = std::move(line)] {
        if (line)
            ShowToast(line());
    }));
    return area;
}

std::optional<std::string> ToastLine() {
    SharedServices* shared = Shared();
    return shared && shared->Toast ? shared->Toast->Line() : std::nullopt;
}

}  // namespace game
