#include "ui/fly_to_counter.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float kSize = 110.0f;
constexpr engine::Color kGlow = engine::Color::Rgb(0xFFFFFF);

engine::Vec2 Centre(const engine::Rect& r) {
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}
}  // namespace

FlyingPicture* FlyToCounter(engine::Scene& scene, engine::PictureId picture, engine::Vec2 from,
                            engine::Widget& counter, engine::Text* number) {
    if (picture == engine::kNoPicture || !counter.ActiveInHierarchy())
        return nullptr;
    auto* fly = scene.Create<FlyingPicture>();
    fly->SetName("FlyingPicture");
    fly->sortOrder = 870;  // over the screens and their dialogs, under the toast and the curtain
    fly->image_ = scene.Create<engine::Image>();
    fly->image_->SetParent(fly);
    fly->image_->picture = picture;
    fly->image_->preserveAspect = true;
    fly->image_->raycastTarget = false;
    fly->from_ = from;
    fly->to_ = Centre(counter.ScreenRect());
    fly->counter_ = engine::Handle<engine::Object>(&counter);
    // One flight at a time lights a number: a second one, landing while it glows, would take the
    // glow for the number's own colour.
    for (const FlyingPicture* other : scene.All<FlyingPicture>())
        if (other != fly && number && other->number_.Get() == number)
            number = nullptr;
    if (number) {
        fly->number_ = engine::Handle<engine::Object>(number);
        fly->numberColor_ = number->color;
    }
    fly->image_->SetRect(from.x - kSize / 2, from.y - kSize / 2, kSize, kSize);
    return fly;
}

void FlyingPicture::Update() {
    t_ += GetEngine().Time().UnscaledDeltaTime();
    auto* number = dynamic_cast<engine::Text*>(number_.Get());
    if (!landed_) {
        const float k = std::clamp(t_ / kSeconds, 0.0f, 1.0f);
        // Eases in, with a little lift on the way, and shrinks as it reaches the counter.
        const float ease = k * k * (3.0f - 2.0f * k);
        const engine::Vec2 at = from_ + (to_ - from_) * ease;
        const float lift = std::sin(k * 3.14159265f) * 120.0f;
        const float size = kSize * (1.0f - 0.45f * ease);
        image_->SetRect(at.x - size / 2, at.y - size / 2 - lift, size, size);
        if (k < 1.0f)
            return;
        landed_ = true;
        image_->SetActive(false);
        if (number)
            number->color = kGlow;
    }
    const float glow = (t_ - kSeconds) / kGlowSeconds;
    if (number)
        number->color =
            glow >= 1.0f ? numberColor_ : engine::Color::Lerp(kGlow, numberColor_, glow);
    if (glow >= 1.0f)
        Destroy();
}

}  // namespace game
