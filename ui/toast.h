// The toast: one line that answers a tap which does nothing else ("Hold to trash", "The lab
// opens once a hive has made its first honey"). One at a time: a new line replaces the one
// showing. It stands away from the tap, so it never covers what was tapped, and goes after a
// few seconds of real time.
//
// The start scene makes the one toast of the run (SharedServices::Toast), above every scene.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/ui.h"

namespace game {

class Toast : public engine::Canvas {
public:
    static constexpr float kSeconds = 2.5f;

    // Shows `line` in place of what shows, on the half of the screen away from `tapAt`
    // (reference pixels).
    void Show(std::string line, engine::Vec2 tapAt);
    void Hide();
    // The line showing, or none.
    [[nodiscard]] std::optional<std::string> Line() const;

    void Update() override;

    static Toast* Create(engine::Scene& scene);

private:
    engine::Panel* box_ = nullptr;
    engine::Text* text_ = nullptr;
    float left_ = 0.0f;
};

// Shows `line` on the run's toast, away from the pointer; nothing without one.
void ShowToast(std::string line);
// An invisible button over `rect` of `parent` whose tap shows what `line` says then: for a
// picture or a counter that looks tappable and does nothing else. `label` names it for scripts
// and the dump.
engine::Button* AddToastArea(engine::Scene& scene, engine::Widget* parent, engine::Rect rect,
                             std::string label, std::function<std::string()> line);
// The run's toast line showing, or none.
[[nodiscard]] std::optional<std::string> ToastLine();

}  // namespace game
