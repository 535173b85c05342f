/*
 * Builds the home tab under a given parent, with a bold title and a version line below it; the
 * version text stays reachable through AppVerText on the returned tab, while the title is not
 * kept.
 */
#include "core/main_tab.h"

#include <fmt/format.h>

#include "core/common.h"

namespace game {

MainTab* BuildMainTab(engine::Scene& scene, engine::Widget* parent) {
    auto* tab = scene.Create<MainTab>();
    tab->SetName("MainTab");
    tab->SetParent(parent);
    tab->SetRect(kMenuTabRect);
    auto* title = engine::Text::Create(scene, tab, "Combwright", {0, 100, 1080, 160}, 120,
                                       engine::Color::Rgb(0xF6C343));
    title->bold = true;
    tab->AppVerText = engine::Text::Create(scene, tab, fmt::format("v{}", COMBWRIGHT_VERSION),
                                           {0, 270, 1080, 70}, 40, engine::Color::Rgb(0xFFF3C4));
    return tab;
}

}  // namespace game
