// The start scene: the loading text and the boot that opens the first scene.
#pragma once

#include <string>

#include "engine/engine.h"
#include "engine/ui.h"

namespace core {

// The loading text: "Initializing" followed by 0, 1, 2, 3, 0, … full stops, one step per real
// second whatever the time scale, for as long as the start scene exists.
class Loading : public engine::Object {
public:
    void Start() override;
    engine::Text* loadingText = nullptr;

private:
    engine::Routine Animate();
};

// Builds the start scene; once booted it opens `firstScene`.
void BuildStartScene(engine::Scene& scene, std::string firstScene);

}  // namespace core
