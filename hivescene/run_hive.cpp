#include "hivescene/run_hive.h"

#include "record/run_records.h"

namespace game {

namespace {
RunHive* installed = nullptr;
}  // namespace

RunHive& HiveRun() {
    if (!installed)
        NoRunInstalled("the hive-scene state");
    return *installed;
}

void InstallHiveRun(RunHive* hive) {
    installed = hive;
}

}  // namespace game
