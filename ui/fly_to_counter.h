// Feedback where the eye is: what a collect or a harvest gives, or a purchase spends, flies as its
// picture (with the amount beside it, "−8", if given) from where it happened to the counter it
// changes, and the counter's number lights up as it lands.
#pragma once

#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "engine/ui.h"

namespace game {

// A picture flying across the screen over everything, for kSeconds of real time; it takes no
// taps and goes when it lands.
class FlyingPicture : public engine::Canvas {
public:
    static constexpr float kSeconds = 0.6f;
    // How long the counter's number stays lit after the landing.
    static constexpr float kGlowSeconds = 0.5f;

    void Update() override;

private:
    // The picture's middle and size, and the amount beside it.
    void Place(engine::Vec2 centre, float size);
    friend FlyingPicture* FlyToCounter(engine::Scene&, engine::PictureId, engine::Vec2,
                                       engine::Widget&, engine::Text*, std::string);
    engine::Image* image_ = nullptr;
    // The amount beside the picture, and its shade; none without an amount.
    engine::Text* label_ = nullptr;
    engine::Text* labelShade_ = nullptr;
    engine::Vec2 from_;
    engine::Vec2 to_;
    engine::Handle<engine::Object> counter_;
    engine::Handle<engine::Object> number_;
    engine::Color numberColor_;
    float t_ = 0.0f;
    bool landed_ = false;
};

// Flies `picture` from `from` (reference pixels) to the middle of `counter`, with `amount`
// ("−8", "+1") beside it if not empty, and lights `number` (the counter's figure, if given) when
// it lands. Nothing when the counter is not shown.
FlyingPicture* FlyToCounter(engine::Scene& scene, engine::PictureId picture, engine::Vec2 from,
                            engine::Widget& counter, engine::Text* number, std::string amount = {});

// "−8" for a price of 8: the minus sign, not a hyphen.
[[nodiscard]] std::string SpentAmount(int64_t amount);

}  // namespace game
