/*
 * Keeps the installed menu state in one file-local slot, from which the accessors return
 * references, so callers write straight into it.
 */
#include "menu/run_menu.h"

#include "menu/main_menu.h"
#include "record/run_records.h"

namespace game {

namespace {
InstalledPart<RunMenu> installed{"the main menu's state"};
}  // namespace

RunMenu& MenuRun() {
    return installed.Get();
}

void InstallMenuRun(RunMenu* menu) {
    installed.Install(menu);
}

int& MainTabs::CurrentTabIndex() {
    return MenuRun().CurrentTabIndex;
}

}  // namespace game
