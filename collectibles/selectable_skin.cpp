/*
 * Turns the catalogue's rows into scene objects and finds them again by Id. The objects carry
 * picture paths as text; a path is looked up in the picture library only when a sprite is asked
 * for.
 */
#include "collectibles/selectable_skin.h"

#include "collectibles/skin_catalogue.h"

namespace game {

// Copies the data fields only; this object keeps its own name and parent.
void SelectableSkin::Setup(const SelectableSkin& reference) {
    DisplayName = reference.DisplayName;
    Id = reference.Id;
    SkinImage = reference.SkinImage;
    SkinEggImage = reference.SkinEggImage;
    PremiumCost = reference.PremiumCost;
}

engine::PictureId SelectableSkin::GetSprite() const {
    return GetEngine().Pictures().Find(SkinImage);
}

SelectableSkin* SelectableSkin::FindById(engine::Object* container, int id) {
    if (!container)
        return nullptr;
    // Children of other types fail the cast and are skipped; with a repeated Id the first match
    // wins.
    for (const auto& h : container->Children()) {
        auto* skin = dynamic_cast<SelectableSkin*>(h.Get());
        if (skin && skin->Id == id)
            return skin;
    }
    return nullptr;
}

void SelectableSkin::CreateDefaultSkins(engine::Scene& scene, engine::Object* container) {
    for (const SkinRow& row : SkinCatalogue()) {
        auto* skin = scene.Create<SelectableSkin>();
        skin->SetParent(container);
        skin->SetName(row.Name);
        skin->Id = row.Id;
        skin->DisplayName = row.Name;
        skin->SkinImage = SkinImagePath(row);
        skin->SkinEggImage = SkinEggImagePath(row);
        skin->PremiumCost = row.PremiumCost;
    }
}

}  // namespace game
