// A stand-in for the main menu until the hive list and its tabs exist: a title, a small comb
// drawn in world space, and a few working widgets.
#pragma once

#include "engine/engine.h"

namespace core {

void BuildPlaceholderMenu(engine::Scene& scene);

}  // namespace core
