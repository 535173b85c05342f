/*
 * Keeps the pointer to the run's online services and passes scores on through it; Online(), and so
 * ReportScore, stops the program until InstallOnline has set one.
 */
#include "record/online_services.h"

#include "record/run_records.h"

namespace game {

namespace {
InstalledPart<OnlineServices> installed{"the online services"};
}  // namespace

OnlineServices& Online() {
    return installed.Get();
}

void InstallOnline(OnlineServices* services) {
    installed.Install(services);
}

void ReportScore(std::string_view leaderboard, int64_t score) {
    OnlineServices& online = Online();
    online.LastReportedScore = score;
    if (online.Games)
        online.Games->ReportLeaderboardScore(leaderboard, score);
}

}  // namespace game
