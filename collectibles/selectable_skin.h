// A queen skin of the dressing room: its id and the picture put on every queen.
#pragma once

#include <string>

#include "engine/engine.h"

namespace game {

class SelectableSkin : public engine::Object {
public:
    int Id = 0;
    std::string DisplayName;
    // Resource path of the queen's picture with this skin.
    std::string SkinImage;
    // Resource path of the egg picture with this skin; empty keeps the egg's own picture.
    std::string SkinEggImage;

    // The single child of `container` whose Id is `id`, or nullptr.
    static SelectableSkin* FindById(engine::Object* container, int id);
    // The skins every game has: skin 0, the plain queen, owned from the start.
    static void CreateDefaultSkins(engine::Scene& scene, engine::Object* container);
};

}  // namespace game
