/*
 * Turns the live main menu into JSON by reading the widgets themselves, so texts come out as
 * displayed. DescribeMenu finds the tabs, the hive list and the counters in the scene, while the
 * helpers turn single entries, buttons and counters into values. Absent widgets become empty
 * strings, empty arrays or null, so the dump works on a partly built menu.
 */
#include "menu/menu_dump.h"

#include <string>

#include "menu/hive_list.h"
#include "menu/main_menu.h"
#include "menu/main_resource_overlay.h"
#include "ui/hud_widgets.h"

namespace game {

namespace {

std::string TextOf(const engine::Text* text) {
    return text ? text->text : std::string();
}

// A counter as the player reads it: the smoke's countdown takes the count's place.
std::string Shown(const IndicatorBase* indicator) {
    if (!indicator)
        return "";
    if (indicator->CountDownText && indicator->CountDownText->ActiveSelf())
        return indicator->CountDownText->text;
    // The true count, also while the drawn figure still counts to it.
    return indicator->CountText ? indicator->CountFinalText() : std::string();
}

// Keeps a fixed order of open, harvest, swarm and trash; a button the entry lacks is left out.
nlohmann::ordered_json Buttons(const HivePickerItem& entry) {
    auto buttons = nlohmann::ordered_json::array();
    auto add = [&buttons, &entry](const engine::Button* b) {
        if (!b)
            return;
        nlohmann::ordered_json button = {{"label", std::string(b->Label())},
                                         {"interactable", b->interactable}};
        // The cast yields null for an ordinary button, so "reason" appears on hold buttons alone.
        if (const auto* hold = dynamic_cast<const LongHoldButton*>(b))
            button["reason"] = entry.HoldRefusal(hold);
        buttons.push_back(std::move(button));
    };
    add(entry.OpenButton);
    add(entry.HarvestButton);
    add(entry.HarvestSwarmButton);
    add(entry.TrashButton);
    return buttons;
}

nlohmann::ordered_json Entry(const HivePickerItem& entry) {
    // A locked entry has no hive figures to tell, so it carries its title and buttons under the
    // kind "unlock".
    if (entry.CurrentPickerState == HivePickerItem::PickerState::Locked)
        return {{"kind", "unlock"}, {"title", TextOf(entry.title)}, {"buttons", Buttons(entry)}};
    // A hidden hold text may still contain words, so it is reported as "" unless it is active.
    const bool holding = entry.HoldText && entry.HoldText->ActiveSelf();
    return {{"kind", "hive"},
            {"title", TextOf(entry.title)},
            {"away", TextOf(entry.IdleTimeText)},
            {"bees", TextOf(entry.BeeCountText)},
            {"cells", TextOf(entry.HexCountText)},
            {"honey", TextOf(entry.HarvestCountText)},
            {"harvestsLeft", TextOf(entry.HarvestsLeftText)},
            {"hold", holding ? entry.HoldText->text : std::string()},
            {"buttons", Buttons(entry)}};
}

}  // namespace

nlohmann::ordered_json DescribeMenu(engine::Scene& scene) {
    const MainTabs* tabs = scene.FindFirst<MainTabs>();
    if (!tabs)
        return nullptr;
    nlohmann::ordered_json menu;
    const int index = MainTabs::CurrentTabIndex();
    // An index outside the table, such as -1, is still reported, but with an empty label instead
    // of reading past the array.
    const bool known = index >= 0 && static_cast<size_t>(index) < kMainMenuTabs.size();
    menu["tab"] = {{"index", index},
                   {"label", known ? kMainMenuTabs[static_cast<size_t>(index)].label : ""}};
    auto hives = nlohmann::ordered_json::array();
    // Entries already marked for destruction are skipped; without a hive tab or list the array
    // stays empty.
    if (const HiveSelect* tab = scene.FindFirst<HiveSelect>(); tab && tab->HiveList)
        for (const HivePickerItem* entry : tab->HiveList->Entries())
            if (!entry->ScheduledDestroy)
                hives.push_back(Entry(*entry));
    menu["hives"] = std::move(hives);
    if (const MainResourceOverlay* counters = scene.FindFirst<MainResourceOverlay>()) {
        menu["counters"] = {
            {"honey", Shown(counters->HoneyIndicator)},
            {"smoke", Shown(counters->SmokeIndicator)},
            {"swarms", Shown(counters->SwarmIndicator)},
            {"crystals", counters->CrystalIndicator ? counters->CrystalIndicator->CountFinalText()
                                                    : std::string()}};
    } else {
        menu["counters"] = nullptr;
    }
    return menu;
}

}  // namespace game
