#include "collectibles/selectable_skin.h"

namespace game {

SelectableSkin* SelectableSkin::FindById(engine::Object* container, int id) {
    if (!container)
        return nullptr;
    for (const auto& h : container->Children()) {
        auto* skin = dynamic_cast<SelectableSkin*>(h.Get());
        if (skin && skin->Id == id)
            return skin;
    }
    return nullptr;
}

void SelectableSkin::CreateDefaultSkins(engine::Scene& scene, engine::Object* container) {
    auto* plain = scene.Create<SelectableSkin>();
    plain->SetParent(container);
    plain->Id = 0;
    plain->DisplayName = "Classic";
    plain->SkinImage = "Skins/Classic";
    plain->SkinEggImage = "Hive/Egg";
}

}  // namespace game
