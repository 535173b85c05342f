// A queen skin of the dressing room: its id, price and the pictures put on every queen and egg.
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
    // Crystals to buy it.
    int PremiumCost = 0;

    // Becomes a copy of `reference`: the dressing room's entries are copies of the catalogue.
    void Setup(const SelectableSkin& reference);
    // The queen's picture with this skin, or kNoPicture when it is not in the library.
    [[nodiscard]] engine::PictureId GetSprite() const;

    // The single child of `container` whose Id is `id`, or nullptr.
    static SelectableSkin* FindById(engine::Object* container, int id);
    // Every skin of the catalogue, in its order, under `container`.
    static void CreateDefaultSkins(engine::Scene& scene, engine::Object* container);
};

}  // namespace game
