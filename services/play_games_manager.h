// The cloud-save component of Common: signs in to the online games service at its first frame,
// loads the save game at start-up (the cloud copy first, the local store as fallback), stores it
// (to the cloud, then locally once the commit has answered), settles conflicts between two
// devices' copies by the honey harvested, deletes everything on request and posts scores.
// Without a signed-in player the game works from the local store alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "record/online_services.h"
#include "services/cloud_store.h"
#include "services/games_platform.h"

namespace game {

class LocalGamesService;

class PlayGamesManager : public engine::Object, public OnlineGamesService {
public:
    static constexpr const char* CloudSaveName = "com.bramblewick.combwright.CloudSave";
    // The store key under which a cloud copy that could not be read is kept aside.
    static constexpr const char* CloudCopyKey = "CombwrightCloudSave";
    // The store key of this device's name, made once.
    static constexpr const char* DeviceKey = "CombwrightDevice";

    // The run's sign-in flags (Online()).
    // Set when the first sign-in attempt has answered, successfully or not.
    [[nodiscard]] static bool& LoginAttempted() { return Online().LoginAttempted; }
    // Set when a load of the save game has completed.
    [[nodiscard]] static bool& Initialized() { return Online().Initialized; }
    // The last report that was attempted, for the debug panels and tests.
    [[nodiscard]] static int64_t& LastReportedScore() { return Online().LastReportedScore; }
    // The live instance, or nullptr when none exists.
    static PlayGamesManager* Instance();

    // Makes the local service (in the run's cloud folder) unless UsePlatform gave another.
    void Awake() override;
    void OnDestroy() override;
    // Signs in.
    void Start() override;
    // Commits what the cloud is owed once a commit is due.
    void Update() override;
    // From the pause (until the resume) and the quit on, every store commits at once: the
    // service answers at once then, and no later frame may come.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // The least time between two commits to the cloud, in real seconds; the stores between
    // are written locally and reach the cloud with the next commit.
    static constexpr double kCommitInterval = 1.0;

    // Tests hand in a service before the first frame.
    void UsePlatform(GamesPlatform* platform);
    [[nodiscard]] GamesPlatform* Platform() const { return platform_; }
    // The service this component made itself, or null.
    [[nodiscard]] LocalGamesService* Local() const { return local_; }

    static void SignIn(std::function<void()> action);
    static void Signout();
    [[nodiscard]] static bool SignedIn();
    // Posts `score` when signed in; a report that worked is remembered in the save game.
    static void AddScoreToLeaderboard(std::string leaderboardId, int64_t score);
    static void ShowLeaderboardsUI();

    void LoadCloudData() override;
    // To the cloud and then, once it answered, locally; within kCommitInterval of the last
    // commit, locally now and to the cloud at the next commit.
    void SaveData() override;
    void DeleteCloudSavedGame();
    // The conflict rule: the version with more honey harvested, a tie to `unmerged`.
    static void ResolveConflict(ConflictResolver& resolver, const SavedGameMetadata& original,
                                const std::string* originalData, const SavedGameMetadata& unmerged,
                                const std::string* unmergedData);

    // OnlineGamesService
    void ReportLeaderboardScore(std::string_view leaderboard, int64_t score) override {
        AddScoreToLeaderboard(std::string(leaderboard), score);
    }
    void StartSignIn(std::function<void()> action) override { SignIn(std::move(action)); }
    void SignOutPlayer() override { Signout(); }
    [[nodiscard]] bool IsSignedIn() const override { return SignedIn(); }
    void ShowLeaderboard(std::string_view) override { ShowLeaderboardsUI(); }
    void DeleteSaveEverywhere() override { DeleteCloudSavedGame(); }
    void FinishPending() override;

    // The automation's view: signed in or not, the service's last answer, whether a rewarded
    // advert is ready, the leaderboard's best entries and the replaced versions kept.
    [[nodiscard]] nlohmann::ordered_json Describe() const;

    // What the cloud has to tell the player once the main menu first shows ("" for nothing):
    // that it could not be reached at start, or that another device's progress replaced this
    // one's. Taken once; what comes later is shown at once.
    [[nodiscard]] std::string TakeMainMenuNotice();
    // The player's words for replaced versions of this device's progress ("" for none).
    [[nodiscard]] static std::string ReplacedNotice(
        const std::vector<CloudStore::Replaced>& replaced);
    // What a saved game's text holds in the player's terms; a text that is not a save game
    // counts 0s.
    [[nodiscard]] static CloudStore::Summary Summarize(std::string_view text);

private:
    void FallBackToLocal();
    // Takes a cloud text as the save game; false when it is not one (then kept aside).
    bool TakeCloudText(const std::string& text);
    std::string DeviceName();
    // An open answered: notes a cloud out of reach before the main menu shows.
    void Opened(SavedGameRequestStatus status);
    // Shows `text` now, or keeps it for the main menu while that has not shown yet.
    void Announce(const std::string& text);

    // Whether a commit may start now.
    [[nodiscard]] bool CommitDue();
    // Opens and commits the save game as it stands; with `localAfter` the local store is
    // written once the cloud answered.
    void Commit(bool localAfter);
    void Committed(SavedGameRequestStatus status);

    GamesPlatform* platform_ = nullptr;
    // When the last commit started (real time), none before the first.
    std::optional<double> lastCommitAt_;
    bool committing_ = false;
    // The local store holds changes the cloud has not been sent yet.
    bool cloudOwed_ = false;
    // The commit under way writes the local store when it answers.
    bool localOwed_ = false;
    // Paused or quitting.
    bool ending_ = false;
    LocalGamesService* local_ = nullptr;
    bool menuNoticeTaken_ = false;
    bool unreachableAtStart_ = false;
    std::string menuNotice_;
};

}  // namespace game
