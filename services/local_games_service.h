// A local online games service: sign-in, saved games and leaderboards kept in one SQLite
// database in a cloud folder (CloudStore), so that data directories sharing the folder act as
// devices of one player. No network is used. Its answers wait for the next frame, as a real
// service's would, and it can be told to fail in each of the ways a real one does.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "services/cloud_store.h"
#include "services/games_platform.h"

namespace game {

class LocalGamesService : public engine::Object, public GamesPlatform {
public:
    // What the service is told to get wrong, for tests.
    struct Failures {
        bool unreachable = false;         // sign-in and every request fail as off the network
        bool readFailure = false;         // reading a saved game's bytes fails
        bool commitFailure = false;       // committing fails
        bool tooManyRequests = false;     // commits are refused as over the service's rate
        bool leaderboardFailure = false;  // score reports fail
    };
    Failures failures;
    // The player every device of this cloud folder signs in as.
    std::string player = "Beekeeper";
    // What the game counts in a saved game's data, kept beside a version another device's
    // replaced (unset: 0s).
    std::function<CloudStore::Summary(std::string_view data)> summarize;
    // Told after every open, with its answer.
    std::function<void(SavedGameRequestStatus status)> onOpened;
    // Told when the game reads a saved game (its progress becomes the cloud's) of this device's
    // replaced versions not told yet; they are marked told as they are handed over.
    std::function<void(const std::vector<CloudStore::Replaced>& ownReplaced)> onOwnReplaced;

    // Where the database lives, and which device this is.
    void Configure(std::string cloudDir, std::string device);
    [[nodiscard]] const std::string& CloudDir() const { return cloudDir_; }
    [[nodiscard]] const std::string& Device() const { return device_; }

    void Update() override;
    // No frame comes after the quit: what waits is answered now, and so is every request from
    // then on (the stores of the quit handlers).
    void OnApplicationQuit() override;
    // No frame runs while the game is paused, and a game in the background may be ended
    // without another word: what waits is answered now, and so is every request until resume.
    void OnApplicationPause(bool paused) override;

    void Authenticate(std::function<void(bool success)> callback) override;
    [[nodiscard]] bool IsAuthenticated() const override { return signedIn_; }
    void SignOut() override { signedIn_ = false; }
    void OpenWithManualConflictResolution(std::string name, ConflictCallback onConflict,
                                          OpenCallback completed) override;
    void OpenWithAutomaticConflictResolution(std::string name, ConflictResolutionStrategy strategy,
                                             OpenCallback completed) override;
    void ReadBinaryData(const SavedGameMetadata& game, ReadCallback completed) override;
    void CommitUpdate(const SavedGameMetadata& game, SavedGameMetadataUpdate update,
                      std::string data, OpenCallback completed) override;
    void Delete(const SavedGameMetadata& game,
                std::function<void(SavedGameRequestStatus)> completed) override;
    void ReportScore(int64_t score, std::string leaderboardId,
                     std::function<void(bool success)> completed) override;
    void ShowLeaderboardUI(std::string leaderboardId) override;
    void FinishPending() override;

    // The status of the last answer given ("Success", "NetworkError", ...; "" before any).
    [[nodiscard]] const std::string& LastStatus() const { return lastStatus_; }
    // The best scores of a leaderboard, as the service's screen shows them; empty when the
    // service cannot be reached.
    [[nodiscard]] std::vector<CloudStore::ScoreEntry> TopScores(std::string_view leaderboardId,
                                                                int limit);
    // The kept replaced versions of a saved game, oldest first, without their data; empty when
    // the service cannot be reached.
    [[nodiscard]] std::vector<CloudStore::Replaced> ReplacedVersions(std::string_view name);
    // The database, opened on first use; null (with the reason in StoreProblem) when it cannot
    // be opened.
    CloudStore* Store();
    [[nodiscard]] const std::string& StoreProblem() const { return storeProblem_; }
    [[nodiscard]] size_t PendingCount() const { return pending_.size(); }
    // Conflicts between two devices' commits settled at opens, in this run.
    [[nodiscard]] int ConflictsSettled() const { return conflictsSettled_; }

private:
    struct Pending {
        int64_t frame;
        std::function<void()> run;
    };
    // Queues `run` for a later frame.
    void Post(std::function<void()> run);
    void Answer(SavedGameRequestStatus status);
    // The failure that stops a request before it reaches the store, if any.
    [[nodiscard]] std::optional<SavedGameRequestStatus> Refusal();
    void Open(const std::string& name, const ConflictCallback* onConflict,
              ConflictResolutionStrategy strategy, const OpenCallback& completed);
    // This device's replaced versions of `name` not told yet, marked told.
    std::vector<CloudStore::Replaced> TakeOwnReplaced(const std::string& name);
    // When and how a version another device's replaces is kept. What the `known` texts hold is
    // counted here, before the store takes its write lock, so that the other game's writes do
    // not wait on it; they must outlive the answer.
    [[nodiscard]] CloudStore::SetAside Aside(std::vector<const std::string*> known) const;

    std::string cloudDir_;
    std::string device_ = "device";
    std::unique_ptr<CloudStore> store_;
    std::string storeProblem_;
    bool signedIn_ = false;
    bool quitting_ = false;
    bool paused_ = false;
    bool finishing_ = false;
    int conflictsSettled_ = 0;
    std::string lastStatus_;
    std::vector<Pending> pending_;
    std::vector<Pending> running_;
    // The version each saved game was last opened at.
    std::map<std::string, CloudStore::Version, std::less<>> opened_;
    // The version the game's progress comes from, per saved game: the one it read, or its own
    // last commit. A commit on any other version overwrites progress the game never had.
    std::map<std::string, int64_t, std::less<>> lineage_;
};

}  // namespace game
