// The online services as the game uses them: rewarded adverts, and the online games service
// that signs in, loads and stores the save game and takes scores. services/ implements them;
// the rest of the game reaches them through Online(), which also holds the sign-in flags, so
// they answer with no service component alive (tests, a scene started on its own).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace game {

class AdvertService {
public:
    virtual ~AdvertService() = default;
    // Whether a rewarded advert can be shown now.
    [[nodiscard]] virtual bool AdReady() const = 0;
    // Shows a rewarded advert and runs `postAdAction` once it has been watched.
    virtual void ShowRewardedVideo(std::function<void()> postAdAction) = 0;
    // An advert covers the screen: the game under it takes no input.
    [[nodiscard]] virtual bool Showing() const { return false; }
};

// The identifiers of the online games service's leaderboards.
struct GPGSIds {
    static constexpr const char* leaderboard_honey_harvested = "leaderboard_honey_harvested";
};

class OnlineGamesService {
public:
    virtual ~OnlineGamesService() = default;
    // Loads the save game into Records() and sets Initialized.
    virtual void LoadCloudData() = 0;
    // Stores the save game.
    virtual void SaveData() = 0;
    // Posts `score` to `leaderboard`.
    virtual void ReportLeaderboardScore(std::string_view leaderboard, int64_t score) = 0;
    // Signs in; `action` (may be empty) runs once the answer came.
    virtual void StartSignIn(std::function<void()> action) = 0;
    virtual void SignOutPlayer() = 0;
    [[nodiscard]] virtual bool IsSignedIn() const = 0;
    // Opens the service's screen of a leaderboard.
    virtual void ShowLeaderboard(std::string_view leaderboard) = 0;
    // Deletes the save game everywhere and quits; nothing is deleted when the cloud copy cannot
    // be reached.
    virtual void DeleteSaveEverywhere() = 0;
    // Finishes what waits for the service (the local copy of a store), now: the program ends.
    virtual void FinishPending() = 0;
};

struct OnlineServices {
    // The live components; null when there is none.
    AdvertService* Adverts = nullptr;
    OnlineGamesService* Games = nullptr;
    // Set when the first sign-in attempt has answered, successfully or not.
    bool LoginAttempted = false;
    // Set when a load of the save game has completed.
    bool Initialized = false;
    bool SignedIn = false;
    // The cloud folder of the local online games service: "" for the data directory's "cloud".
    std::string CloudDir;
    // The last score report that was attempted, for the debug panels and tests.
    int64_t LastReportedScore = -1;
};

// The online services of the installed run (see Records() for a program without one).
[[nodiscard]] OnlineServices& Online();
// For GameRun only.
void InstallOnline(OnlineServices* services);

// Reports `score` to `leaderboard` through the online games service; the attempt is recorded
// in LastReportedScore even when there is none.
void ReportScore(std::string_view leaderboard, int64_t score);

}  // namespace game
