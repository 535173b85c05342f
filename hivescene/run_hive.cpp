/*
 * Keeps the slot through which HiveRun() reaches the state that InstallHiveRun() put in.
 */
#include "hivescene/run_hive.h"

#include "record/run_records.h"

namespace game {

namespace {
InstalledPart<RunHive> installed{"the hive-scene state"};
}  // namespace

RunHive& HiveRun() {
    return installed.Get();
}

void InstallHiveRun(RunHive* hive) {
    installed.Install(hive);
}

}  // namespace game
