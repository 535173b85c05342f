// The start scene: the service object Common, which runs start-up, and the loading text.
#pragma once

#include "engine/engine.h"
#include "engine/ui.h"

namespace game {

// The loading text: "Initializing" followed by 0, 1, 2, 3, 0, … full stops, one step per real
// second whatever the time scale, for as long as the start scene exists.
class Loading : public engine::Object {
public:
    void Start() override;
    engine::Text* loadingText = nullptr;

private:
    static engine::Routine Animate(Loading* self);
};

void BuildStartScene(engine::Scene& scene);

}  // namespace game
