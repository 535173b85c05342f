#include "record/online_services.h"

#include "record/run_records.h"

namespace game {

namespace {
OnlineServices* installed = nullptr;
}  // namespace

OnlineServices& Online() {
    if (!installed)
        NoRunInstalled("the online services");
    return *installed;
}

void InstallOnline(OnlineServices* services) {
    installed = services;
}

void ReportScore(std::string_view leaderboard, int64_t score) {
    OnlineServices& online = Online();
    online.LastReportedScore = score;
    if (online.Games)
        online.Games->AddScoreToLeaderboard(leaderboard, score);
}

}  // namespace game
