// The online games service as the game's cloud-save component uses it: sign-in, saved games
// (opened by name, read, committed, deleted) and leaderboards. Every callback is delivered on
// the main thread, in a later frame than the call that started it, and exactly once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace game {

enum class SavedGameRequestStatus {
    Success,
    TimeoutError,
    NetworkError,  // the service cannot be reached
    InternalError,
    BadInputError,
    AuthenticationError,  // not signed in
    TooManyRequests,      // the service takes no more requests for now; try again later
};
[[nodiscard]] std::string_view StatusName(SavedGameRequestStatus status);

enum class ConflictResolutionStrategy { UseLongestPlaytime, UseOriginal, UseUnmerged };

// A saved game as the service describes it. An open one carries the version it was read at,
// which is what a commit is based on.
struct SavedGameMetadata {
    std::string Filename;
    bool IsOpen = false;
    int64_t Version = 0;
    std::string Description;
    std::string Device;     // who committed the version
    bool Unmerged = false;  // in a conflict: the version that came in late
};

// What a commit changes besides the bytes; empty keeps the description as it is.
struct SavedGameMetadataUpdate {
    bool changeDescription = false;
    std::string description;
};

// Handed to the conflict callback: the choice of one of the two versions, made during the call.
class ConflictResolver {
public:
    virtual ~ConflictResolver() = default;
    virtual void ChooseMetadata(const SavedGameMetadata& chosen) = 0;
};

// original: the version the service holds; unmerged: the commit that came in late. A null data
// pointer is a version without data.
using ConflictCallback = std::function<void(
    ConflictResolver& resolver, const SavedGameMetadata& original, const std::string* originalData,
    const SavedGameMetadata& unmerged, const std::string* unmergedData)>;
using OpenCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;
using ReadCallback = std::function<void(SavedGameRequestStatus, const std::string& data)>;

class GamesPlatform {
public:
    virtual ~GamesPlatform() = default;

    virtual void Authenticate(std::function<void(bool success)> callback) = 0;
    [[nodiscard]] virtual bool IsAuthenticated() const = 0;
    virtual void SignOut() = 0;

    // Opens `name`; conflicts are handed to `onConflict`, one at a time, before `completed`.
    virtual void OpenWithManualConflictResolution(std::string name, ConflictCallback onConflict,
                                                  OpenCallback completed) = 0;
    virtual void OpenWithAutomaticConflictResolution(std::string name,
                                                     ConflictResolutionStrategy strategy,
                                                     OpenCallback completed) = 0;
    // The bytes of the version `game` was opened at.
    virtual void ReadBinaryData(const SavedGameMetadata& game, ReadCallback completed) = 0;
    virtual void CommitUpdate(const SavedGameMetadata& game, SavedGameMetadataUpdate update,
                              std::string data, OpenCallback completed) = 0;
    virtual void Delete(const SavedGameMetadata& game,
                        std::function<void(SavedGameRequestStatus)> completed) = 0;

    virtual void ReportScore(int64_t score, std::string leaderboardId,
                             std::function<void(bool success)> completed) = 0;
    virtual void ShowLeaderboardUI(std::string leaderboardId) = 0;

    // Runs every callback still waiting, now: for the end of the program, when no later frame
    // will come to deliver them.
    virtual void FinishPending() = 0;
};

}  // namespace game
