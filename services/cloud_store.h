// The local online games service's storage: one SQLite database in the cloud folder, shared by
// every "device" (data directory) of the player that points at the same folder. It holds the
// saved games (each a current version, the commits that raced another device's and wait to be
// resolved as conflicts, and the last versions a resolution set aside) and the leaderboards.
//
// Every write is one transaction; the database runs in WAL mode with a busy time-out, so two
// running games on one folder never corrupt or block each other. Calls are synchronous and
// each object is used from one thread; two objects (two connections) may work on one file
// from two threads or processes at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace game {

class CloudStore {
public:
    // The database file's name inside the cloud folder.
    static constexpr const char* kFileName = "cloud.sqlite3";

    // One version of a saved game as stored.
    struct Version {
        int64_t version = 0;  // 0: never committed (no data)
        std::string data;
        std::string metadata;  // the description committed with it; "" for an empty update
        std::string device;    // who committed it
    };
    // A commit that was read at an older version than the one stored when it arrived.
    struct Conflict {
        int64_t id = 0;
        Version original;      // the stored (current) version
        std::string unmerged;  // the late commit's data
        std::string unmergedDevice;
        int64_t unmergedBase = 0;  // the version it was read at
    };
    // What Commit did.
    enum class CommitOutcome { Stored, KeptAsConflict };
    // How many set-aside versions are kept per saved game; older ones are dropped.
    static constexpr int kReplacedKept = 5;

    // What a version held, in the game's terms, kept beside it when it is set aside.
    struct Summary {
        int64_t hives = 0;
        int64_t honeyHarvested = 0;
    };
    // A version that lost a conflict to another device's: kept, not dropped, with whose
    // progress it was.
    struct Replaced {
        int64_t id = 0;
        std::string device;      // whose version it was
        std::string replacedBy;  // the device whose version stands instead
        std::string time;        // when it was set aside, as the caller gave it
        Summary summary;
        bool told = false;  // its device has told its player
        std::string data;   // filled only when asked for
    };
    // How Resolve records the version it sets aside: the time to write beside it, and what it
    // held (nothing given: 0s).
    struct SetAside {
        std::string time;
        std::function<Summary(std::string_view data)> summarize;
    };

    struct ScoreEntry {
        std::string player;
        int64_t score = 0;
        std::string time;  // ISO 8601 UTC of the report
    };

    // Opens (and creates, with its schema) the database at `path`. Null, with the reason, when
    // the file cannot be opened or is not a database of this kind.
    static std::unique_ptr<CloudStore> Open(const std::string& path, std::string& error);
    ~CloudStore();
    CloudStore(const CloudStore&) = delete;
    CloudStore& operator=(const CloudStore&) = delete;

    // The current version of saved game `name` (version 0 and no data when it was never
    // committed) and the oldest conflict waiting for it, if any. False, with the reason, on a
    // database error.
    bool Read(std::string_view name, Version& current, std::optional<Conflict>& conflict,
              std::string& error);
    // Commits `data` as version current + 1 when `baseVersion` is still the stored version;
    // otherwise keeps it, untouched, as a conflict against the stored version. A stored version
    // at the largest number has no next one that a later open could tell apart, so every
    // commit against it waits as a conflict. `version`, when given, receives the version stored.
    // A stored commit carries its device's progress on, so that device's replaced versions are
    // then marked told; with `keepOverwritten` (a committer whose game does not come from the
    // stored version) the version it overwrites is kept among the replaced ones, as Resolve
    // keeps one.
    bool Commit(std::string_view name, std::string_view data, std::string_view metadata,
                std::string_view device, int64_t baseVersion, CommitOutcome& outcome,
                std::string& error, int64_t* version = nullptr,
                const SetAside* keepOverwritten = nullptr);
    // Settles conflict `id` of `name`: keeps the stored version, or stores the late commit's
    // data as the next version. Either way the conflict is gone, and `current` is the version
    // that stands. The version not chosen is kept among the replaced ones when it held data and
    // came from another device than the one that stands. False (and nothing changed) when
    // there is no such conflict.
    bool Resolve(std::string_view name, int64_t id, bool takeUnmerged, const SetAside& aside,
                 Version& current, std::string& error);
    // The kept replaced versions of `name`, oldest first; their data only with `withData`.
    bool ReplacedVersions(std::string_view name, bool withData, std::vector<Replaced>& out,
                          std::string& error);
    // Marks replaced versions of `name` as told to their device's player.
    bool MarkTold(std::string_view name, const std::vector<int64_t>& ids, std::string& error);
    // Removes the saved game, its conflicts and its replaced versions. Removing one that does
    // not exist succeeds.
    bool Delete(std::string_view name, std::string& error);

    // Keeps the best score of `player` on `leaderboard` (a lower report changes nothing).
    bool ReportScore(std::string_view leaderboard, std::string_view player, int64_t score,
                     std::string_view time, std::string& error);
    // The best `limit` entries, highest first (ties: the earlier report first).
    bool TopScores(std::string_view leaderboard, int limit, std::vector<ScoreEntry>& out,
                   std::string& error);

private:
    explicit CloudStore(sqlite3* db) : db_(db) {}
    sqlite3* db_ = nullptr;
};

}  // namespace game
