#include "ui/fly_to_counter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "ui/dialogs.h"

namespace game {

namespace {
constexpr float kSize = 110.0f;
constexpr engine::Color kGlow = engine::Color::Rgb(0xFFFFFF);
constexpr engine::Color kShade = engine::Color::Rgb(0x2B2118, 0.85f);
constexpr float kLabelSize = 56.0f;

engine::Vec2 Centre(const engine::Rect& r) {
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}
}  // namespace

std::string SpentAmount(int64_t amount) {
    return fmt::format("\u2212{}", amount);
}

FlyingPicture* FlyToCounter(engine::Scene& scene, engine::PictureId picture, engine::Vec2 from,
                            engine::Widget& counter, engine::Text* number, std::string amount) {
    if (picture == engine::kNoPicture || !counter.ActiveInHierarchy())
        return nullptr;
    auto* fly = scene.Create<FlyingPicture>();
    fly->SetName("FlyingPicture");
    // Over the screens and the reward flash that a purchase or a harvest shows at the same time,
    // under the questions and the tips.
    fly->sortOrder = kRewardSortOrder + 5;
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
    if (!amount.empty()) {
        fly->labelShade_ = engine::Text::Create(scene, fly, amount, {}, kLabelSize, kShade);
        fly->label_ = engine::Text::Create(scene, fly, std::move(amount), {}, kLabelSize, kGlow);
        for (engine::Text* t : {fly->labelShade_, fly->label_}) {
            t->bold = true;
            t->halign = engine::HAlign::Left;
            t->raycastTarget = false;
        }
    }
    fly->Place(from, kSize);
    return fly;
}

void FlyingPicture::Place(engine::Vec2 centre, float size) {
    image_->SetRect(centre.x - size / 2, centre.y - size / 2, size, size);
    // The amount just right of the picture, a little smaller as the picture shrinks.
    const float x = centre.x + size / 2 + 6.0f;
    const float h = kLabelSize * 1.5f;
    if (labelShade_)
        labelShade_->SetRect(x + 3.0f, centre.y - h / 2 + 3.0f, 320.0f, h);
    if (label_)
        label_->SetRect(x, centre.y - h / 2, 320.0f, h);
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
        Place({at.x, at.y - lift}, size);
        if (k < 1.0f)
            return;
        landed_ = true;
        image_->SetActive(false);
        for (engine::Text* t : {label_, labelShade_})
            if (t)
                t->SetActive(false);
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
