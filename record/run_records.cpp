/*
 * Keeps one pointer to the run's records, which it does not own: while it is null, Records()
 * aborts with a message and InstalledRecords() returns null.
 */
#include "record/run_records.h"

#include <cstdio>
#include <cstdlib>

namespace game {

namespace {
InstalledPart<RunRecords> installed{"the save game and settings"};
}  // namespace

RunRecords& Records() {
    return installed.Get();
}

RunRecords* InstalledRecords() {
    return installed.Find();
}

void InstallRecords(RunRecords* records) {
    installed.Install(records);
}

void NoRunInstalled(const char* what) {
    std::fprintf(stderr, "combwright: %s asked for with no GameRun installed\n", what);
    std::abort();
}

}  // namespace game
