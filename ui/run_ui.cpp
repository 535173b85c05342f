#include "ui/run_ui.h"

#include "record/run_records.h"
#include "ui/shared_services.h"

namespace game {

namespace {
RunUi* installed = nullptr;
}  // namespace

RunUi& UiRun() {
    if (!installed)
        NoRunInstalled("the interface state");
    return *installed;
}

void InstallUiRun(RunUi* ui) {
    installed = ui;
}

SharedServices* Shared() {
    return UiRun().Shared;
}

}  // namespace game
