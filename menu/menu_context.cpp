/*
 * Connects the menu's screens to the run through a service held by their scene. A screen passes
 * itself to one of the lookups, which goes from object to scene to MenuContext and yields null if
 * any link is absent.
 */
#include "menu/menu_context.h"

#include "engine/object.h"
#include "engine/scene.h"
#include "record/game_loader.h"
#include "ui/shared_services.h"

namespace game {

namespace {

// The installed run as the menu sees it; it keeps nothing itself, so one serves every scene.
class RunMenuContext final : public MenuContext {
public:
    // Asks the loader on each call, so a save game that is loaded or replaced later is seen
    // without installing the context again.
    SaveData* Save() override { return GameLoader::GameSaveData().get(); }
    SharedServices* Services() override { return Shared(); }
};

RunMenuContext runMenu;

}  // namespace

MenuContext* MenuOf(const engine::Object& object) {
    return MenuOf(object.GetScene());
}

MenuContext* MenuOf(const engine::Scene& scene) {
    return scene.Service<MenuContext>();
}

SaveData* MenuSaveOf(const engine::Object& object) {
    MenuContext* menu = MenuOf(object);
    return menu ? menu->Save() : nullptr;
}

SharedServices* MenuServicesOf(const engine::Object& object) {
    MenuContext* menu = MenuOf(object);
    return menu ? menu->Services() : nullptr;
}

void UseRunMenu(engine::Scene& scene) {
    if (!scene.Service<MenuContext>())
        scene.SetService<MenuContext>(&runMenu);
}

}  // namespace game
