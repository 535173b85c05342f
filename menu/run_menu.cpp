#include "menu/run_menu.h"

#include "menu/main_menu.h"
#include "record/run_records.h"

namespace game {

namespace {
RunMenu* installed = nullptr;
}  // namespace

RunMenu& MenuRun() {
    if (!installed)
        NoRunInstalled("the main menu's state");
    return *installed;
}

void InstallMenuRun(RunMenu* menu) {
    installed = menu;
}

int& MainTabs::CurrentTabIndex() {
    return MenuRun().CurrentTabIndex;
}

}  // namespace game
