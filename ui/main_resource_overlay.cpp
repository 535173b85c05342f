/*
 * Creates the overlay widget, names it and places it under the given parent at the menu's
 * rectangle for counters.
 */
#include "ui/main_resource_overlay.h"

#include "core/main_menu.h"

namespace game {

MainResourceOverlay* CreateMainResourceOverlay(engine::Scene& scene, engine::Widget* parent) {
    auto* overlay = scene.Create<MainResourceOverlay>();
    overlay->SetName("MainResourceOverlay");
    overlay->SetParent(parent);
    overlay->SetRect(kMenuCountersRect);
    return overlay;
}

}  // namespace game
