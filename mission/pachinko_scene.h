// Builds the "Pachinko" scene: the field (walls, launcher, pins, animals), its camera, the
// controller, and the screens over it (time and score, aim and boost, the start, continue and
// results panels).
#pragma once

#include "engine/scene.h"

namespace game {

class PachinkoGame;

// Builds the scene; returns its controller.
PachinkoGame* BuildPachinkoScene(engine::Scene& scene);

}  // namespace game
