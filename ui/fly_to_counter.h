// Feedback where the eye is: what a collect or a harvest gives flies, as its picture, from where
// it happened to the counter it changes, and the counter's number lights up as it lands.
#pragma once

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
    friend FlyingPicture* FlyToCounter(engine::Scene&, engine::PictureId, engine::Vec2,
                                       engine::Widget&, engine::Text*);
    engine::Image* image_ = nullptr;
    engine::Vec2 from_;
    engine::Vec2 to_;
    engine::Handle<engine::Object> counter_;
    engine::Handle<engine::Object> number_;
    engine::Color numberColor_;
    float t_ = 0.0f;
    bool landed_ = false;
};

// Flies `picture` from `from` (reference pixels) to the middle of `counter`, and lights `number`
// (the counter's figure, if given) when it lands. Nothing when the counter is not shown.
FlyingPicture* FlyToCounter(engine::Scene& scene, engine::PictureId picture, engine::Vec2 from,
                            engine::Widget& counter, engine::Text* number);

}  // namespace game
