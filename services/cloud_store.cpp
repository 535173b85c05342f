#include "services/cloud_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <limits>
#include <utility>

namespace game {

namespace {

// How long a call waits for another game's transaction on the same file before it gives up.
// Two games' writes are short transactions, over in milliseconds; a file held longer is held by
// something else, and the game does not wait on it: opening the store answers within a second,
// and start-up falls back to the local store.
constexpr int kBusyMilliseconds = 750;

// The first schema, as files of version 1 hold it.
constexpr const char* kFirstSchema = R"sql(
CREATE TABLE saved_games (
    name     TEXT PRIMARY KEY NOT NULL,
    data     BLOB NOT NULL,
    version  INTEGER NOT NULL,
    metadata TEXT NOT NULL,
    device   TEXT NOT NULL
);
CREATE TABLE conflicts (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    name         TEXT NOT NULL,
    data         BLOB NOT NULL,
    device       TEXT NOT NULL,
    base_version INTEGER NOT NULL
);
CREATE INDEX conflicts_by_name ON conflicts (name, id);
CREATE TABLE scores (
    leaderboard TEXT NOT NULL,
    player      TEXT NOT NULL,
    score       INTEGER NOT NULL,
    time        TEXT NOT NULL,
    PRIMARY KEY (leaderboard, player)
);
)sql";

// What each later schema adds, in order: kMigrations[i] turns schema i + 1 into i + 2. A fresh
// file takes the first schema and then every step, so old and new files end up alike.
constexpr const char* kMigrations[] = {
    // 2: the versions a conflict's resolution set aside, with whose they were.
    R"sql(
CREATE TABLE replaced (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    name            TEXT NOT NULL,
    data            BLOB NOT NULL,
    device          TEXT NOT NULL,
    replaced_by     TEXT NOT NULL,
    time            TEXT NOT NULL,
    hives           INTEGER NOT NULL,
    honey_harvested INTEGER NOT NULL,
    told            INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX replaced_by_name ON replaced (name, id);
)sql",
};

// The schema this code reads and writes; a file marked newer came from a later game.
constexpr int64_t kSchemaVersion = 1 + static_cast<int64_t>(std::size(kMigrations));

// The version after `version`. The largest number has none: it stays, and a commit against it
// waits as a conflict (see Commit), so no two commits ever share a version a device opened.
int64_t NextVersion(int64_t version) {
    return version == std::numeric_limits<int64_t>::max() ? version : version + 1;
}

// sqlite3_errmsg describes the latest call on the connection, so this has to run before another
// call replaces the message. The handle is null only when SQLite could not allocate one.
std::string Failure(sqlite3* db, std::string_view what) {
    std::string text = "cloud store: ";
    text += what;
    text += ": ";
    text += db ? sqlite3_errmsg(db) : "out of memory";
    return text;
}

// sqlite binds a null pointer as SQL NULL, and an empty string_view may carry one.
const char* Bytes(std::string_view v) {
    return v.empty() ? "" : v.data();
}

// One prepared statement whose parameters are bound in order. The bound texts are not copied:
// they must outlive the statement, which lives inside one call.
class Statement {
public:
    // A failed prepare is not reported here: the code stays in rc_, the binds and Next then do
    // nothing, and the caller finds out through Failed(). That is what lets binds be chained
    // without a check after each.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    // Finalizing a null statement, as a failed prepare leaves it, does nothing.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, hence the increment before use: the first call binds the first
    // question mark. Calls must follow the order of the question marks in the SQL.
    Statement& Text(std::string_view v) {
        if (rc_ == SQLITE_OK)
            rc_ = sqlite3_bind_text64(stmt_, ++index_, Bytes(v), v.size(), SQLITE_STATIC,
                                      SQLITE_UTF8);
        return *this;
    }
    Statement& Blob(std::string_view v) {
        if (rc_ == SQLITE_OK)
            rc_ = sqlite3_bind_blob64(stmt_, ++index_, Bytes(v), v.size(), SQLITE_STATIC);
        return *this;
    }
    Statement& Int(int64_t v) {
        if (rc_ == SQLITE_OK)
            rc_ = sqlite3_bind_int64(stmt_, ++index_, v);
        return *this;
    }

    // True with a row to read; false when done or failed (then Failed() tells which).
    bool Next() {
        if (rc_ != SQLITE_OK)
            return false;
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        // Reaching the end is not an error, so rc_ stays SQLITE_OK and Failed() stays false; other
        // codes are kept and make later calls return false at once.
        if (rc != SQLITE_DONE)
            rc_ = rc;
        return false;
    }
    // Runs a statement that returns no rows.
    bool Run(std::string& error, std::string_view what) {
        // Steps to the end, since a statement takes full effect only when it has run to
        // completion.
        while (Next()) {
        }
        if (!Failed())
            return true;
        error = Failure(db_, what);
        return false;
    }
    bool Failed() const { return rc_ != SQLITE_OK; }
    int Code() const { return rc_; }

    int64_t Integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    // Copies the bytes out, because SQLite's pointer is good only until the next step or the
    // finalize. The length is explicit, so zero bytes inside a save survive; NULL and an empty
    // value both come back as an empty string.
    std::string Column(int column) const {
        // The pointer first, then its length: the documented order for a stable answer.
        const void* bytes = sqlite3_column_blob(stmt_, column);
        const int size = sqlite3_column_bytes(stmt_, column);
        return bytes ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size))
                     : std::string();
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
    int index_ = 0;
};

// A transaction rolled back unless committed. Writers begin IMMEDIATE: they take the write lock
// up front, so a second writer waits on the busy time-out instead of failing halfway.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : db_(db) {}
    ~Transaction() {
        // Some errors, such as a full disk, can make SQLite roll back by itself. Autocommit is
        // then on again and a second ROLLBACK would only fail.
        if (open_ && !sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // A plain BEGIN takes no lock yet; the reader's view of the file is fixed by its first SELECT.
    bool Begin(bool write, std::string& error) {
        if (sqlite3_exec(db_, write ? "BEGIN IMMEDIATE" : "BEGIN", nullptr, nullptr, nullptr) !=
            SQLITE_OK) {
            error = Failure(db_, "begin");
            return false;
        }
        open_ = true;
        return true;
    }
    bool Commit(std::string& error) {
        // A failed COMMIT can leave the transaction open, so open_ stays true and the destructor
        // rolls it back.
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            error = Failure(db_, "commit");
            return false;
        }
        open_ = false;
        return true;
    }

private:
    sqlite3* db_;
    bool open_ = false;
};

// Runs `body`, turning anything thrown (only allocation can throw here) into a failure.
template <class Body>
bool Guarded(std::string& error, Body&& body) {
    // When a handler runs, the body's statements and transaction have already been destroyed by
    // unwinding, so an unfinished write is rolled back by then.
    try {
        return body();
    } catch (const std::exception& e) {
        error = std::string("cloud store: ") + e.what();
    } catch (...) {
        error = "cloud store: unexpected failure";
    }
    return false;
}

// True means the read worked, not that the game exists: with no row, `out` is a default Version.
bool ReadVersion(sqlite3* db, std::string_view name, CloudStore::Version& out, std::string& error) {
    Statement select(db, "SELECT version, data, metadata, device FROM saved_games WHERE name = ?");
    select.Text(name);
    out = CloudStore::Version{};
    if (select.Next()) {
        out.version = select.Integer(0);
        out.data = select.Column(1);
        out.metadata = select.Column(2);
        out.device = select.Column(3);
    }
    if (select.Failed()) {
        error = Failure(db, "read saved game");
        return false;
    }
    return true;
}

// Inserts the game or replaces all its fields in one statement. The version is written as given,
// so the caller must have worked it out under the same write lock.
bool WriteVersion(sqlite3* db, std::string_view name, std::string_view data,
                  std::string_view metadata, std::string_view device, int64_t version,
                  std::string& error) {
    Statement upsert(db,
                     "INSERT INTO saved_games (name, data, version, metadata, device) "
                     "VALUES (?, ?, ?, ?, ?) ON CONFLICT (name) DO UPDATE SET "
                     "data = excluded.data, version = excluded.version, "
                     "metadata = excluded.metadata, device = excluded.device");
    // The order follows the column list above, where the version comes before the metadata.
    upsert.Text(name).Blob(data).Int(version).Text(metadata).Text(device);
    return upsert.Run(error, "write saved game");
}

// Takes the first column of the first row, or 0 when there is no row. `what` names the step in the
// error text.
bool ReadInt(sqlite3* db, const char* sql, int64_t& value, std::string& error,
             std::string_view what) {
    Statement query(db, sql);
    value = 0;
    if (query.Next())
        value = query.Integer(0);
    if (query.Failed()) {
        error = Failure(db, what);
        return false;
    }
    return true;
}

// Keeps `data`, the version of `device` that another device's replaced, and drops the oldest
// kept versions of `name` past the last kReplacedKept.
bool KeepReplaced(sqlite3* db, std::string_view name, std::string_view data,
                  std::string_view device, std::string_view replacedBy,
                  const CloudStore::SetAside& aside, std::string& error) {
    const CloudStore::Summary summary =
        aside.summarize ? aside.summarize(data) : CloudStore::Summary{};
    Statement insert(db,
                     "INSERT INTO replaced (name, data, device, replaced_by, time, hives, "
                     "honey_harvested) VALUES (?, ?, ?, ?, ?, ?, ?)");
    insert.Text(name)
        .Blob(data)
        .Text(device)
        .Text(replacedBy)
        .Text(aside.time)
        .Int(summary.hives)
        .Int(summary.honeyHarvested);
    if (!insert.Run(error, "keep replaced version"))
        return false;
    Statement prune(db,
                    "DELETE FROM replaced WHERE name = ?1 AND id NOT IN "
                    "(SELECT id FROM replaced WHERE name = ?1 ORDER BY id DESC LIMIT ?2)");
    prune.Text(name).Int(CloudStore::kReplacedKept);
    return prune.Run(error, "drop old replaced versions");
}

// Sets the connection up and makes sure the file holds this store's schema, creating it in a
// fresh file and bringing an older one up to date. Two games opening one file at once serialize
// on the write lock. All of it waits at most kBusyMilliseconds for a file another holds.
bool Prepare(sqlite3* db, const std::string& path, std::string& error) {
    const std::string where = "'" + path + "'";
    // Turning a fresh file to WAL needs it to itself and answers "locked" at once, without the
    // busy handler, when another game does the same; so it waits here in steps.
    std::string mode;
    int waited = 0;
    for (;; waited += 10) {
        Statement wal(db, "PRAGMA journal_mode = WAL");
        if (wal.Next())
            mode = wal.Column(0);
        if (!wal.Failed())
            break;
        const int code = wal.Code() & 0xff;
        if ((code != SQLITE_BUSY && code != SQLITE_LOCKED) || waited >= kBusyMilliseconds) {
            error = Failure(db, "cannot use " + where);
            return false;
        }
        sqlite3_sleep(10);
    }
    if (mode != "wal") {
        error = "cloud store: " + where + " cannot run in WAL mode (journal mode '" + mode + "')";
        return false;
    }
    if (sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = Failure(db, "settings of " + where);
        return false;
    }

    // What is left of the wait for the schema's write lock; every later call waits the whole.
    if (sqlite3_busy_timeout(db, std::max(1, kBusyMilliseconds - waited)) != SQLITE_OK) {
        error = Failure(db, "busy time-out of " + where);
        return false;
    }
    Transaction transaction(db);
    if (!transaction.Begin(true, error))
        return false;
    int64_t schema = 0;
    if (!ReadInt(db, "PRAGMA user_version", schema, error, "schema of " + where))
        return false;
    if (schema > kSchemaVersion) {
        error = "cloud store: " + where + " has schema " + std::to_string(schema) +
                ", newer than this game's " + std::to_string(kSchemaVersion);
        return false;
    }
    if (schema == 0) {
        // An unmarked file is ours to fill only while it is empty; tables of another program
        // are left alone.
        int64_t objects = 0;
        if (!ReadInt(db, "SELECT count(*) FROM sqlite_schema", objects, error,
                     "schema of " + where))
            return false;
        if (objects != 0) {
            error = "cloud store: " + where + " is a database of another kind";
            return false;
        }
        if (sqlite3_exec(db, kFirstSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
            error = Failure(db, "create schema in " + where);
            return false;
        }
    }
    if (schema < kSchemaVersion) {
        for (int64_t step = std::max<int64_t>(schema, 1); step < kSchemaVersion; ++step) {
            if (sqlite3_exec(db, kMigrations[step - 1], nullptr, nullptr, nullptr) != SQLITE_OK) {
                error = Failure(db, "bring " + where + " to schema " + std::to_string(step + 1));
                return false;
            }
        }
        const std::string mark = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
        if (sqlite3_exec(db, mark.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            error = Failure(db, "mark the schema of " + where);
            return false;
        }
    }
    if (!transaction.Commit(error))
        return false;
    if (sqlite3_busy_timeout(db, kBusyMilliseconds) != SQLITE_OK) {
        error = Failure(db, "busy time-out of " + where);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<CloudStore> CloudStore::Open(const std::string& path, std::string& error) {
    std::unique_ptr<CloudStore> store;
    Guarded(error, [&] {
        // The object owns the handle from the open on, also when the open fails.
        store.reset(new CloudStore(nullptr));
        // SQLite usually returns a handle even when opening fails, and that handle must still be
        // closed; writing it straight into the store leaves this to the destructor.
        const int rc = sqlite3_open_v2(path.c_str(), &store->db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            // The message is read from the handle, so this comes before the reset that closes it.
            error = Failure(store->db_, "cannot open '" + path + "'");
            store.reset();
            return false;
        }
        if (!Prepare(store->db_, path, error)) {
            store.reset();
            return false;
        }
        return true;
    });
    return store;
}

CloudStore::~CloudStore() {
    // Accepts a null handle, which is what the store holds if the open could not allocate one.
    sqlite3_close_v2(db_);
}

bool CloudStore::Read(std::string_view name, Version& current, std::optional<Conflict>& conflict,
                      std::string& error) {
    return Guarded(error, [&] {
        // One read transaction, so the version and its conflict come from one moment.
        Transaction transaction(db_);
        if (!transaction.Begin(false, error))
            return false;
        // Collected in locals, so a failure further down leaves the caller's `current` and
        // `conflict` as they were.
        Version stored;
        if (!ReadVersion(db_, name, stored, error))
            return false;
        // Only the oldest conflict is reported. Once Resolve has removed it, the next Read brings
        // up the one after it.
        Statement oldest(db_,
                         "SELECT id, data, device, base_version FROM conflicts WHERE name = ? "
                         "ORDER BY id LIMIT 1");
        oldest.Text(name);
        std::optional<Conflict> waiting;
        if (oldest.Next()) {
            waiting.emplace();
            waiting->id = oldest.Integer(0);
            waiting->unmerged = oldest.Column(1);
            waiting->unmergedDevice = oldest.Column(2);
            waiting->unmergedBase = oldest.Integer(3);
            // The stored version goes along as the other side of the choice, so the conflict can
            // be judged on its own.
            waiting->original = stored;
        }
        if (oldest.Failed()) {
            error = Failure(db_, "read conflict");
            return false;
        }
        if (!transaction.Commit(error))
            return false;
        current = std::move(stored);
        // Also clears what the caller passed in when no conflict is waiting.
        conflict = std::move(waiting);
        return true;
    });
}

bool CloudStore::Commit(std::string_view name, std::string_view data, std::string_view metadata,
                        std::string_view device, int64_t baseVersion, CommitOutcome& outcome,
                        std::string& error, int64_t* version, const SetAside* keepOverwritten) {
    return Guarded(error, [&] {
        Transaction transaction(db_);
        if (!transaction.Begin(true, error))
            return false;
        // The stored data is read only when it may be kept.
        Version standing;
        if (keepOverwritten) {
            if (!ReadVersion(db_, name, standing, error))
                return false;
        } else {
            Statement select(db_, "SELECT version FROM saved_games WHERE name = ?");
            select.Text(name);
            if (select.Next())
                standing.version = select.Integer(0);
            if (select.Failed()) {
                error = Failure(db_, "read version");
                return false;
            }
        }
        int64_t stored = standing.version;
        CommitOutcome result = CommitOutcome::Stored;
        // At the largest version a device that opened it cannot be told from one that opened
        // the version a commit would leave, so the commit is weighed as a conflict instead.
        if (baseVersion == stored && NextVersion(stored) != stored) {
            if (keepOverwritten && !standing.data.empty() && standing.device != device &&
                !KeepReplaced(db_, name, standing.data, standing.device, device, *keepOverwritten,
                              error))
                return false;
            if (!WriteVersion(db_, name, data, metadata, device, NextVersion(stored), error))
                return false;
            stored = NextVersion(stored);
            // What the device lost before is in what it commits now: nothing left to tell.
            Statement carried(db_,
                              "UPDATE replaced SET told = 1 WHERE name = ? AND device = ? "
                              "AND told = 0");
            carried.Text(name).Text(device);
            if (!carried.Run(error, "mark replaced versions carried on"))
                return false;
        } else {
            Statement insert(db_,
                             "INSERT INTO conflicts (name, data, device, base_version) "
                             "VALUES (?, ?, ?, ?)");
            insert.Text(name).Blob(data).Text(device).Int(baseVersion);
            if (!insert.Run(error, "keep conflict"))
                return false;
            result = CommitOutcome::KeptAsConflict;
        }
        if (!transaction.Commit(error))
            return false;
        outcome = result;
        if (version)
            *version = stored;
        return true;
    });
}

bool CloudStore::Resolve(std::string_view name, int64_t id, bool takeUnmerged,
                         const SetAside& aside, Version& current, std::string& error) {
    return Guarded(error, [&] {
        Transaction transaction(db_);
        if (!transaction.Begin(true, error))
            return false;
        std::string data;
        std::string device;
        {
            Statement select(db_, "SELECT data, device FROM conflicts WHERE id = ? AND name = ?");
            select.Int(id).Text(name);
            const bool found = select.Next();
            if (select.Failed()) {
                error = Failure(db_, "read conflict");
                return false;
            }
            if (!found) {
                error = "cloud store: no conflict " + std::to_string(id) + " of saved game '" +
                        std::string(name) + "'";
                return false;
            }
            data = select.Column(0);
            device = select.Column(1);
        }
        Version standing;
        if (!ReadVersion(db_, name, standing, error))
            return false;
        // The version not chosen. Two versions of one device are its own progress either way;
        // another device's is kept when it held data, so that device can be told.
        const std::string& lost = takeUnmerged ? standing.data : data;
        const std::string& lostDevice = takeUnmerged ? standing.device : device;
        const std::string& keptDevice = takeUnmerged ? device : standing.device;
        if (!lost.empty() && lostDevice != keptDevice &&
            !KeepReplaced(db_, name, lost, lostDevice, keptDevice, aside, error))
            return false;
        if (takeUnmerged) {
            const int64_t next = NextVersion(standing.version);
            if (!WriteVersion(db_, name, data, "", device, next, error))
                return false;
            standing.version = next;
            standing.data = std::move(data);
            standing.metadata.clear();
            standing.device = std::move(device);
        }
        Statement remove(db_, "DELETE FROM conflicts WHERE id = ?");
        remove.Int(id);
        if (!remove.Run(error, "remove conflict"))
            return false;
        if (!transaction.Commit(error))
            return false;
        current = std::move(standing);
        return true;
    });
}

bool CloudStore::ReplacedVersions(std::string_view name, bool withData, std::vector<Replaced>& out,
                                  std::string& error) {
    return Guarded(error, [&] {
        Statement select(db_, withData
                                  ? "SELECT id, device, replaced_by, time, hives, honey_harvested, "
                                    "told, data FROM replaced WHERE name = ? ORDER BY id"
                                  : "SELECT id, device, replaced_by, time, hives, honey_harvested, "
                                    "told FROM replaced WHERE name = ? ORDER BY id");
        select.Text(name);
        std::vector<Replaced> kept;
        while (select.Next()) {
            Replaced r;
            r.id = select.Integer(0);
            r.device = select.Column(1);
            r.replacedBy = select.Column(2);
            r.time = select.Column(3);
            r.summary = {select.Integer(4), select.Integer(5)};
            r.told = select.Integer(6) != 0;
            if (withData)
                r.data = select.Column(7);
            kept.push_back(std::move(r));
        }
        if (select.Failed()) {
            error = Failure(db_, "read replaced versions");
            return false;
        }
        out = std::move(kept);
        return true;
    });
}

bool CloudStore::MarkTold(std::string_view name, const std::vector<int64_t>& ids,
                          std::string& error) {
    return Guarded(error, [&] {
        Transaction transaction(db_);
        if (!transaction.Begin(true, error))
            return false;
        for (const int64_t id : ids) {
            Statement mark(db_, "UPDATE replaced SET told = 1 WHERE name = ? AND id = ?");
            mark.Text(name).Int(id);
            if (!mark.Run(error, "mark replaced version told"))
                return false;
        }
        return transaction.Commit(error);
    });
}

bool CloudStore::Delete(std::string_view name, std::string& error) {
    return Guarded(error, [&] {
        Transaction transaction(db_);
        if (!transaction.Begin(true, error))
            return false;
        for (const char* sql :
             {"DELETE FROM conflicts WHERE name = ?", "DELETE FROM replaced WHERE name = ?",
              "DELETE FROM saved_games WHERE name = ?"}) {
            Statement remove(db_, sql);
            remove.Text(name);
            if (!remove.Run(error, "remove saved game"))
                return false;
        }
        return transaction.Commit(error);
    });
}

bool CloudStore::ReportScore(std::string_view leaderboard, std::string_view player, int64_t score,
                             std::string_view time, std::string& error) {
    return Guarded(error, [&] {
        Transaction transaction(db_);
        if (!transaction.Begin(true, error))
            return false;
        // The time stays with the best score: it is when that score was reached.
        Statement upsert(db_,
                         "INSERT INTO scores (leaderboard, player, score, time) "
                         "VALUES (?, ?, ?, ?) ON CONFLICT (leaderboard, player) DO UPDATE SET "
                         "score = excluded.score, time = excluded.time "
                         "WHERE excluded.score > scores.score");
        upsert.Text(leaderboard).Text(player).Int(score).Text(time);
        if (!upsert.Run(error, "report score"))
            return false;
        return transaction.Commit(error);
    });
}

bool CloudStore::TopScores(std::string_view leaderboard, int limit, std::vector<ScoreEntry>& out,
                           std::string& error) {
    return Guarded(error, [&] {
        std::vector<ScoreEntry> entries;
        // SQLite takes a negative LIMIT as no limit, so limits of 0 and below are handled here and
        // give an empty list.
        if (limit > 0) {
            // Equal scores rank by the earlier time, then by player, so the order is the same on
            // every call. Times are compared as text, so they rank properly only in a format whose
            // text order is its time order.
            Statement top(db_,
                          "SELECT player, score, time FROM scores WHERE leaderboard = ? "
                          "ORDER BY score DESC, time ASC, player ASC LIMIT ?");
            top.Text(leaderboard).Int(limit);
            while (top.Next())
                entries.push_back(ScoreEntry{top.Column(0), top.Integer(1), top.Column(2)});
            if (top.Failed()) {
                error = Failure(db_, "read leaderboard");
                return false;
            }
        }
        // Replaces the caller's list instead of adding to it, and only after the last row was read
        // without error.
        out = std::move(entries);
        return true;
    });
}

}  // namespace game
