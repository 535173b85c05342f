// A scaffold: the construction site standing on a hidden cell that is offered for building. The
// cell that made it owns the link (HexTile's scaffold handle); the scaffold names its cell in
// ParentHex. Only what the cells need lives here for now: building progress, the bee that
// builds it and the reveal on completion join with the buildings.
#pragma once

#include <functional>

#include "engine/object.h"

namespace engine {
class Scene;
}

namespace game {

class HexTile;

class Scaffold : public engine::Object {
public:
    // The cell this scaffold would reveal; absent once that cell is gone.
    engine::Handle<HexTile> ParentHex;
};

// The scaffold template of a cell: makes an unplaced scaffold in `scene`.
using ScaffoldTemplate = std::function<Scaffold*(engine::Scene& scene)>;

}  // namespace game
