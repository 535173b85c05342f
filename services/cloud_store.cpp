/*
 * Keeps saved games, their conflicts and leaderboard scores in one SQLite file that several games
 * may have open at once. Open makes the connection and Prepare brings the file to WAL mode and the
 * expected schema before a store is handed out. Saved games carry a version number: Commit stores
 * data only when the caller's base version is still the stored one and otherwise sets it aside as
 * a conflict, which Read reports and Resolve settles. Writers hold the write lock from their first
 * check to their commit, and results reach the caller's variables only after the database work has
 * succeeded.
 */
#include "services/cloud_store.h"

#include <sqlite3.h>

#include <exception>
#include <utility>

namespace game {

namespace {

// The schema this code reads and writes; a file marked newer came from a later game.
constexpr int kSchemaVersion = 1;
// How long a call waits for another game's transaction on the same file before it gives up.
constexpr int kBusyMilliseconds = 5000;

// Runs as one script inside Prepare's transaction, so the tables and the version mark appear
// together or not at all. The number in the last line must equal kSchemaVersion. AUTOINCREMENT
// never gives an id out twice, so ordering by id is ordering by age, and an id left over from a
// settled conflict cannot match a newer one.
constexpr const char* kSchema = R"sql(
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
PRAGMA user_version = 1;
)sql";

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

// Sets the connection up and makes sure the file holds this store's schema, creating it in a
// fresh file. Two games opening one fresh file at once serialize on the write lock.
bool Prepare(sqlite3* db, const std::string& path, std::string& error) {
    const std::string where = "'" + path + "'";
    if (sqlite3_busy_timeout(db, kBusyMilliseconds) != SQLITE_OK) {
        error = Failure(db, "busy time-out of " + where);
        return false;
    }
    // Turning a fresh file to WAL needs it to itself and answers "locked" at once, without the
    // busy handler, when another game does the same; so it waits here as long as a write would.
    std::string mode;
    // The first try comes without a wait. After that come up to 500 sleeps of 10 ms, which adds up
    // to the 5000 ms limit, and the try at waited = 5000 is the last. A new Statement is prepared
    // each round because a failed one keeps its error.
    for (int waited = 0;; waited += 10) {
        Statement wal(db, "PRAGMA journal_mode = WAL");
        if (wal.Next())
            mode = wal.Column(0);
        if (!wal.Failed())
            break;
        // Extended result codes carry the primary code in their low byte: 261 & 0xff is 5,
        // SQLITE_BUSY.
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
    // Set before the transaction begins, because SQLite does not let either be changed inside one.
    // With WAL, NORMAL does not sync at each commit: a power cut may lose the latest commits but
    // leaves the file consistent.
    if (sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = Failure(db, "settings of " + where);
        return false;
    }

    Transaction transaction(db);
    // The write lock is taken even if the schema turns out to exist. Of two games starting on a
    // fresh file, the second waits here, then reads version 1 and skips the creation.
    if (!transaction.Begin(true, error))
        return false;
    int64_t schema = 0;
    if (!ReadInt(db, "PRAGMA user_version", schema, error, "schema of " + where))
        return false;
    // Refused before anything is read or written, since a later layout may not fit these queries.
    if (schema > kSchemaVersion) {
        error = "cloud store: " + where + " has schema " + std::to_string(schema) +
                ", newer than this game's " + std::to_string(kSchemaVersion);
        return false;
    }
    // 0 is what SQLite reports for a file whose user_version was never set.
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
        if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
            error = Failure(db, "create schema in " + where);
            return false;
        }
    }
    return transaction.Commit(error);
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

// With version 3 stored, a commit based on 3 becomes version 4. One based on 2 leaves version 3
// alone and is kept as a conflict with base 2. Both return true, so the caller must look at
// `outcome` to learn which happened.
bool CloudStore::Commit(std::string_view name, std::string_view data, std::string_view metadata,
                        std::string_view device, int64_t baseVersion, CommitOutcome& outcome,
                        std::string& error) {
    return Guarded(error, [&] {
        Transaction transaction(db_);
        if (!transaction.Begin(true, error))
            return false;
        Statement select(db_, "SELECT version FROM saved_games WHERE name = ?");
        select.Text(name);
        // A game without a row counts as version 0, so a first commit passes base 0 and is stored
        // as version 1.
        int64_t stored = 0;
        if (select.Next())
            stored = select.Integer(0);
        if (select.Failed()) {
            error = Failure(db_, "read version");
            return false;
        }
        CommitOutcome result = CommitOutcome::Stored;
        if (baseVersion == stored) {
            if (!WriteVersion(db_, name, data, metadata, device, stored + 1, error))
                return false;
        } else {
            // The conflicts table has no metadata column, so the metadata of a commit kept this
            // way is dropped.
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
        return true;
    });
}

// Settles one conflict by its id. Taking the unmerged data writes it as a new version; otherwise
// the stored game stays as it is, version included. Either way that conflict's row goes, and
// `current` receives the version that now stands.
bool CloudStore::Resolve(std::string_view name, int64_t id, bool takeUnmerged, Version& current,
                         std::string& error) {
    return Guarded(error, [&] {
        Transaction transaction(db_);
        if (!transaction.Begin(true, error))
            return false;
        std::string data;
        std::string device;
        {
            // Matching the name as well stops an id from settling another game's conflict. An id
            // that was already settled, perhaps by another game on the same file, ends in the
            // error below.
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
        if (takeUnmerged) {
            // The number moves on even though the data is older: with 4 standing this writes 5, so
            // a device still working from 4 gets a conflict instead of overwriting the choice.
            if (!WriteVersion(db_, name, data, "", device, standing.version + 1, error))
                return false;
            // Repeats on the local copy what was just written, which saves reading the row again.
            standing.version += 1;
            standing.data = std::move(data);
            standing.metadata.clear();
            standing.device = std::move(device);
        }
        Statement remove(db_, "DELETE FROM conflicts WHERE id = ?");
        remove.Int(id);
        if (!remove.Run(error, "remove conflict"))
            return false;
        // The new version and the removal are committed together, so a conflict cannot vanish
        // without its outcome being stored, or be applied twice.
        if (!transaction.Commit(error))
            return false;
        current = std::move(standing);
        return true;
    });
}

// Removes the conflicts too, so they do not turn up under a new game of the same name. Deleting an
// unknown name succeeds. Afterwards the version counts as 0 again, so a device committing from
// base 3 gets a conflict.
bool CloudStore::Delete(std::string_view name, std::string& error) {
    return Guarded(error, [&] {
        Transaction transaction(db_);
        if (!transaction.Begin(true, error))
            return false;
        Statement conflicts(db_, "DELETE FROM conflicts WHERE name = ?");
        conflicts.Text(name);
        if (!conflicts.Run(error, "remove conflicts"))
            return false;
        Statement game(db_, "DELETE FROM saved_games WHERE name = ?");
        game.Text(name);
        if (!game.Run(error, "remove saved game"))
            return false;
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
