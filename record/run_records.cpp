#include "record/run_records.h"

#include <cstdio>
#include <cstdlib>

namespace game {

namespace {
RunRecords* installed = nullptr;
}  // namespace

RunRecords& Records() {
    if (!installed)
        NoRunInstalled("the save game and settings");
    return *installed;
}

RunRecords* InstalledRecords() {
    return installed;
}

void InstallRecords(RunRecords* records) {
    installed = records;
}

void NoRunInstalled(const char* what) {
    std::fprintf(stderr, "combwright: %s asked for with no GameRun installed\n", what);
    std::abort();
}

}  // namespace game
