/*
 * Keeps the one slot for the installed run's interface state, through which UiRun() and Shared()
 * read it.
 */
#include "ui/run_ui.h"

#include "record/run_records.h"
#include "ui/shared_services.h"

namespace game {

namespace {
InstalledPart<RunUi> installed{"the interface state"};
}  // namespace

RunUi& UiRun() {
    return installed.Get();
}

void InstallUiRun(RunUi* ui) {
    installed.Install(ui);
}

SharedServices* Shared() {
    return UiRun().Shared;
}

}  // namespace game
