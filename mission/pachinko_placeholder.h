// The mission scene "Pachinko" until the pin-field game exists: a dark screen that says the
// mission is coming and a way back to the main menu.
#pragma once

#include "engine/engine.h"

namespace game {

class PachinkoPlaceholder : public engine::Object {
public:
    void Start() override;
    // Back to "Main" through the curtain.
    void BackClick();
};

void BuildPachinkoPlaceholder(engine::Scene& scene);

}  // namespace game
