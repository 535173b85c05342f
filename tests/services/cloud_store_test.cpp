/*
 * Checks the cloud store against real SQLite files in a test folder, from plain commits to files
 * that are damaged, old or held by another connection. Most tests commit with a base version and
 * read the game back: a base equal to the stored version is stored as the next one, and any other
 * base leaves the commit waiting as a conflict until it is resolved. Versions that lose to another
 * device are then looked up in the list of replaced ones. The fixture's helpers wrap the store's
 * calls and turn a failed call into a test failure, while raw SQLite connections prepare, inspect
 * or lock the same file from outside.
 */
#include "services/cloud_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <thread>

#include "tests/support/test_dir.h"

namespace game {
namespace {

using Outcome = CloudStore::CommitOutcome;
namespace fs = std::filesystem;

// Gives each test its own folder and a path for the database file. The helpers that return a value
// use EXPECT, because gtest's ASSERT macros can only be used in functions returning void; a test
// therefore goes on after a helper fails.
class CloudStoreTest : public ::testing::Test {
protected:
    // Only the folder is made here. The file appears when a store or a raw connection first opens
    // the path, so a test can put its own file there beforehand.
    void SetUp() override {
        dir_ = testing_support::FreshTestDir("cloud");
        fs::create_directories(dir_);
        path_ = (dir_ / CloudStore::kFileName).string();
    }

    // Each call opens a separate store on the same file, which is how tests play two devices. The
    // result is null after a failure, so callers assert on it before dereferencing.
    std::unique_ptr<CloudStore> OpenStore() {
        std::string error;
        std::unique_ptr<CloudStore> store = CloudStore::Open(path_, error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    // A commit kept as a conflict is still a successful call, so the caller has to compare the
    // returned outcome. After a failed call the returned value is merely the zero-initialised one,
    // and the recorded failure is what counts.
    static Outcome MustCommit(CloudStore& store, std::string_view name, std::string_view data,
                              std::string_view device, int64_t base,
                              std::string_view metadata = {}) {
        Outcome outcome{};
        std::string error;
        EXPECT_TRUE(store.Commit(name, data, metadata, device, base, outcome, error)) << error;
        return outcome;
    }

    // What one read returns: the standing version and, if any commit is waiting, a single
    // conflict. Further conflicts show up only once this one is settled.
    struct Snapshot {
        CloudStore::Version current;
        std::optional<CloudStore::Conflict> conflict;
    };
    static Snapshot MustRead(CloudStore& store, std::string_view name) {
        Snapshot s;
        std::string error;
        EXPECT_TRUE(store.Read(name, s.current, s.conflict, error)) << error;
        return s;
    }

    // Runs one query straight on the file, beside the store's own connections.
    std::string QueryText(const char* sql) const {
        // Returns the first column of the first row as text. A failed open, a bad statement and an
        // empty result all give an empty string, so callers compare against a non-empty value.
        sqlite3* db = nullptr;
        std::string answer;
        // Without the create flag a missing file is an error here, so a check cannot bring an
        // empty database into being.
        if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_ROW)
                answer = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            // The text belongs to the statement, so it is copied into the answer before this.
            // Finalizing must also come before closing, as sqlite3_close refuses a connection with
            // live statements; a null statement is a no-op.
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return answer;
    }

    // Runs statements straight on the file; fails the test on an error.
    void RunSql(const char* sql) const {
        // Unlike the query helper, this open creates a missing file, which the first-schema test
        // uses to build its database from nothing. A failed ASSERT leaves only this helper, not
        // the test that called it.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
        // Closed before the result is asserted, since a failing ASSERT returns at once and would
        // leave the connection open on the file.
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << (message ? message : "") << "\n" << sql;
    }

    // Asks for the data as well (the `true`). The tests rely on the list being ordered oldest
    // first.
    static std::vector<CloudStore::Replaced> MustListReplaced(CloudStore& store,
                                                              std::string_view name) {
        std::vector<CloudStore::Replaced> kept;
        std::string error;
        EXPECT_TRUE(store.ReplacedVersions(name, true, kept, error)) << error;
        return kept;
    }

    // Settles the oldest conflict of `name` one way, recording the loser as the game does.
    static CloudStore::Version MustSettle(CloudStore& store, std::string_view name,
                                          bool takeUnmerged, const std::string& time = "t") {
        // Resolve needs the id of a conflict, so the game is read first to get it. The settled
        // conflict is thus the one that Read offers.
        const Snapshot seen = MustRead(store, name);
        EXPECT_TRUE(seen.conflict.has_value());
        CloudStore::Version standing;
        // Without a waiting conflict the expectation above has already failed; returning a blank
        // version avoids dereferencing an empty optional.
        if (!seen.conflict)
            return standing;
        // The summary is computed from the data handed to the callback: hives is its length, so a
        // test can tell which version was summarised, and the fixed 7 shows that the second field
        // is stored too.
        const CloudStore::SetAside aside{
            time, [](std::string_view data) {
                return CloudStore::Summary{static_cast<int64_t>(data.size()), 7};
            }};
        std::string error;
        EXPECT_TRUE(store.Resolve(name, seen.conflict->id, takeUnmerged, aside, standing, error))
            << error;
        return standing;
    }

    // Tests that loop over cases delete and recreate this folder for each one. The path below
    // stays usable because it is just a name inside it.
    fs::path dir_;
    std::string path_;
};

// The version a resolution does not choose is kept with whose it was and what it held; two
// versions of one device, or a version that never held data, are not "replaced progress".
TEST_F(CloudStoreTest, AResolutionKeepsTheVersionNotChosenWithWhoseItWas) {
    // One stored version and one late commit, then the choice between them and the replaced
    // version that should remain on record.
    struct Case {
        const char* what;
        const char* storedData;
        const char* storedDevice;
        const char* lateDevice;
        bool takeUnmerged;
        // the replaced version kept, or none when `device` is null
        const char* device;
        const char* replacedBy;
        const char* data;
    };
    // In the first case the phone's "stored" stays, so the tablet's "late!" is the loser: device
    // tablet, replaced by phone. In the second the roles swap. The last three expect an empty list
    // although a conflict was settled each time.
    const Case cases[] = {
        {"the stored version stays", "stored", "phone", "tablet", false, "tablet", "phone",
         "late!"},
        {"the late commit wins", "stored", "phone", "tablet", true, "phone", "tablet", "stored"},
        {"one device's own two versions", "stored", "phone", "phone", true, nullptr, "", ""},
        {"one device's own, the stored kept", "stored", "phone", "phone", false, nullptr, "", ""},
        {"a stored version without data", "", "phone", "tablet", true, nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store is local to the loop body, so the previous case's connection is closed before
        // its folder is removed.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        // Base 0 matches a game that has no version yet, so this becomes version 1, even in the
        // case where the data is empty.
        ASSERT_EQ(MustCommit(*store, "save", c.storedData, c.storedDevice, 0), Outcome::Stored);
        // The base is still 0 while version 1 stands, so the commit is late. This holds for the
        // same device too: the base decides, not who commits.
        ASSERT_EQ(MustCommit(*store, "save", "late!", c.lateDevice, 0), Outcome::KeptAsConflict);
        // A second game with no conflict, to show below that the list is kept per name.
        ASSERT_EQ(MustCommit(*store, "other", "x", "phone", 0), Outcome::Stored);

        const CloudStore::Version standing =
            MustSettle(*store, "save", c.takeUnmerged, "2026-12-22T10:00:00Z");
        EXPECT_EQ(standing.data, c.takeUnmerged ? "late!" : c.storedData);
        const std::vector<CloudStore::Replaced> kept = MustListReplaced(*store, "save");
        EXPECT_TRUE(MustListReplaced(*store, "other").empty());
        // A null device marks the cases that keep nothing; the checks after this index the first
        // entry and must be skipped.
        if (!c.device) {
            EXPECT_TRUE(kept.empty());
            continue;
        }
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].device, c.device);
        EXPECT_EQ(kept[0].replacedBy, c.replacedBy);
        EXPECT_EQ(kept[0].data, c.data);
        EXPECT_EQ(kept[0].time, "2026-12-22T10:00:00Z");
        // The summary must describe the replaced data, not the winner's: 5 for "late!" in the
        // first case and 6 for "stored" in the second.
        EXPECT_EQ(kept[0].summary.hives, static_cast<int64_t>(std::string_view(c.data).size()));
        EXPECT_EQ(kept[0].summary.honeyHarvested, 7);
        EXPECT_FALSE(kept[0].told);

        // Without data asked for, the list carries none.
        std::vector<CloudStore::Replaced> light;
        std::string error;
        ASSERT_TRUE(store->ReplacedVersions("save", false, light, error)) << error;
        ASSERT_EQ(light.size(), 1u);
        // The same id shows that this is the same entry with its data left out, not a different
        // one.
        EXPECT_EQ(light[0].id, kept[0].id);
        EXPECT_TRUE(light[0].data.empty());
    }
}

// A device whose game does not come from the stored version (it loaded its own copy, or lost a
// conflict and kept playing) overwrites another device's progress with its commit: that version
// is kept too. A stored commit carries its device's progress on, so what it lost before has
// nothing left to tell.
TEST_F(CloudStoreTest, ACommitOverAnotherDevicesVersionKeepsItWhenAskedAndCarriesItsOwnOn) {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    // The length goes into the second field here, the other way round from the settling helper.
    // All data in this test is three characters, such as "A@0", so both fields come out as 3.
    const CloudStore::SetAside aside{
        "t", [](std::string_view data) {
            return CloudStore::Summary{3, static_cast<int64_t>(data.size())};
        }};
    // One commit and the full list expected after it. `keep` decides whether the commit is given a
    // way to set the overwritten version aside.
    struct Step {
        const char* device;
        int64_t base;
        bool keep;
        Outcome outcome;
        // the replaced versions after it: device, data and told, oldest first
        std::vector<std::tuple<std::string, std::string, bool>> replaced;
    };
    // The versions run 1 (A), 2 (B), 3 (B), 4 (C). A's commit on base 1 is then late: it becomes a
    // conflict and changes no list. A's next one, on base 4, is stored as version 5, which marks
    // A's own loss told and sets C's version aside. B@2 never appears, because C's step did not
    // ask to keep it.
    const Step steps[] = {
        {"A", 0, true, Outcome::Stored, {}},  // nothing stored yet: nothing to keep
        {"B", 1, true, Outcome::Stored, {{"A", "A@0", false}}},
        {"B", 2, true, Outcome::Stored, {{"A", "A@0", false}}},   // its own version
        {"C", 3, false, Outcome::Stored, {{"A", "A@0", false}}},  // its game came from it
        {"A", 1, true, Outcome::KeptAsConflict, {{"A", "A@0", false}}},
        {"A", 4, true, Outcome::Stored, {{"A", "A@0", true}, {"C", "C@3", false}}},
    };
    for (const Step& step : steps) {
        // Names the data after its device and base, so B's commit on version 1 holds "B@1" and an
        // entry in the list can be traced to its step.
        const std::string data = std::string(step.device) + "@" + std::to_string(step.base);
        SCOPED_TRACE(data);
        Outcome outcome{};
        std::string error;
        int64_t version = -1;
        // A null pointer in the last argument means that an overwritten version is not recorded.
        ASSERT_TRUE(store->Commit("save", data, "", step.device, step.base, outcome, error,
                                  &version, step.keep ? &aside : nullptr))
            << error;
        EXPECT_EQ(outcome, step.outcome);
        // The number handed back is checked for stored commits only; a conflict does not create
        // base + 1.
        if (outcome == Outcome::Stored) {
            EXPECT_EQ(version, step.base + 1);
        }
        const std::vector<CloudStore::Replaced> kept = MustListReplaced(*store, "save");
        // Fatal on a mismatch, since the loop indexes the expected list by the actual one's size.
        ASSERT_EQ(kept.size(), step.replaced.size());
        for (size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].device, std::get<0>(step.replaced[i])) << i;
            EXPECT_EQ(kept[i].data, std::get<1>(step.replaced[i])) << i;
            EXPECT_EQ(kept[i].told, std::get<2>(step.replaced[i])) << i;
            // The first entry is A@0, which B overwrote; a second can only be C@3, which A
            // overwrote.
            EXPECT_EQ(kept[i].replacedBy, i == 0 ? "B" : "A") << i;
            EXPECT_EQ(kept[i].summary.hives, 3) << i;
            EXPECT_EQ(kept[i].summary.honeyHarvested, 3) << i;
        }
    }
}

// Fills one game's list past its limit and checks which entries survive, then that marking and
// deleting stay within one game.
TEST_F(CloudStoreTest, TheLastFiveReplacedVersionsOfAGameAreKeptToldAndDeletedWithIt) {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(MustCommit(*store, "save", "A0", "A", 0), Outcome::Stored);
    // Seven rounds, each a late commit of the other device that wins: each round sets the
    // standing version aside.
    for (int i = 1; i <= 7; ++i) {
        // Odd rounds are B's and even ones A's, so the late commit comes from a different device
        // than the standing version. With the same device nothing would be set aside.
        const std::string device = i % 2 ? "B" : "A";
        ASSERT_EQ(MustCommit(*store, "save", device + std::to_string(i), device, 0),
                  Outcome::KeptAsConflict);
        MustSettle(*store, "save", true, "t" + std::to_string(i));
    }
    ASSERT_EQ(MustCommit(*store, "keep", "K0", "A", 0), Outcome::Stored);
    ASSERT_EQ(MustCommit(*store, "keep", "K1", "B", 0), Outcome::KeptAsConflict);
    // Here the stored K0 stays, so it is B's late K1 that goes on the list.
    MustSettle(*store, "keep", false);

    std::vector<CloudStore::Replaced> kept = MustListReplaced(*store, "save");
    // The table below has five entries, so it must change together with the store's limit.
    ASSERT_EQ(kept.size(), static_cast<size_t>(CloudStore::kReplacedKept));
    // Round i sets aside the data of round i - 1, so seven rounds give A0, B1, A2, B3, A4, B5 and
    // A6. The two oldest drop out.
    const char* const expected[] = {"A2", "B3", "A4", "B5", "A6"};  // the newest, oldest first
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].data, expected[i]) << i;
        EXPECT_EQ(kept[i].device, std::string(1, expected[i][0])) << i;
        // A2 sits at index 0 and was set aside in round 3, hence "t3".
        EXPECT_EQ(kept[i].time, "t" + std::to_string(i + 3)) << i << ": set aside a round later";
        if (i > 0) {
            EXPECT_LT(kept[i - 1].id, kept[i].id);
        }
    }
    ASSERT_EQ(MustListReplaced(*store, "keep").size(), 1u) << "each game keeps its own";

    // Marked told: only the ids named, and only under their game's name.
    std::string error;
    const int64_t keepId = MustListReplaced(*store, "keep")[0].id;
    // The last id is real but belongs to "keep", so under the name "save" it has to be passed over
    // without failing the call.
    ASSERT_TRUE(store->MarkTold("save", {kept[1].id, kept[3].id, keepId}, error)) << error;
    kept = MustListReplaced(*store, "save");
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i].told, i == 1 || i == 3) << i;
    EXPECT_FALSE(MustListReplaced(*store, "keep")[0].told);

    ASSERT_TRUE(store->Delete("save", error)) << error;
    EXPECT_TRUE(MustListReplaced(*store, "save").empty());
    EXPECT_EQ(MustListReplaced(*store, "keep").size(), 1u);
}

// A file of the first schema (before replaced versions were kept) opens with all its data and
// is brought up to date, so the game's next resolution can keep what it replaces.
TEST_F(CloudStoreTest, AFileOfTheFirstSchemaOpensWithItsDataAndKeepsReplacedVersions) {
    // Builds the old file by hand: no table for replaced versions, and user_version 1. One row in
    // each table gives the upgrade something to lose.
    RunSql(R"sql(
CREATE TABLE saved_games (name TEXT PRIMARY KEY NOT NULL, data BLOB NOT NULL,
    version INTEGER NOT NULL, metadata TEXT NOT NULL, device TEXT NOT NULL);
CREATE TABLE conflicts (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,
    data BLOB NOT NULL, device TEXT NOT NULL, base_version INTEGER NOT NULL);
CREATE INDEX conflicts_by_name ON conflicts (name, id);
CREATE TABLE scores (leaderboard TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL,
    time TEXT NOT NULL, PRIMARY KEY (leaderboard, player));
PRAGMA user_version = 1;
INSERT INTO saved_games VALUES ('save', 'old game', 4, 'desc', 'phone');
INSERT INTO conflicts (name, data, device, base_version) VALUES ('save', 'late game', 'tablet', 3);
INSERT INTO scores VALUES ('honey', 'ann', 12, '2024-01-01T00:00:00Z');
)sql");
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    // Opening is what upgrades the file, before any commit. A different connection reads this, so
    // the new number is in the file itself.
    EXPECT_EQ(QueryText("PRAGMA user_version"), "2");
    // WAL mode is recorded in the database file, so a separate connection sees it as well.
    EXPECT_EQ(QueryText("PRAGMA journal_mode"), "wal");
    const Snapshot seen = MustRead(*store, "save");
    EXPECT_EQ(seen.current.version, 4);
    EXPECT_EQ(seen.current.data, "old game");
    EXPECT_EQ(seen.current.metadata, "desc");
    EXPECT_EQ(seen.current.device, "phone");
    ASSERT_TRUE(seen.conflict.has_value());
    EXPECT_EQ(seen.conflict->unmerged, "late game");
    EXPECT_EQ(seen.conflict->unmergedBase, 3);
    std::vector<CloudStore::ScoreEntry> top;
    std::string error;
    ASSERT_TRUE(store->TopScores("honey", 5, top, error)) << error;
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].score, 12);

    // Taking the late commit makes a new version, 4 + 1 = 5. Phone and tablet are different
    // devices, so the old game has to land in the upgraded file's list.
    EXPECT_EQ(MustSettle(*store, "save", true).version, 5);
    const std::vector<CloudStore::Replaced> kept = MustListReplaced(*store, "save");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].data, "old game");
    EXPECT_EQ(kept[0].device, "phone");

    // Opened again, as it is now: nothing changes.
    store.reset();
    store = OpenStore();
    ASSERT_NE(store, nullptr);
    // Still one entry: opening a file that is already at the current schema must not repeat the
    // upgrade or clear its table.
    EXPECT_EQ(MustListReplaced(*store, "save").size(), 1u);
    EXPECT_EQ(MustRead(*store, "save").current.data, "late game");
    EXPECT_EQ(QueryText("PRAGMA integrity_check"), "ok");
}

// A version number at the largest value (a file tampered with, or very old) must not wrap: a
// commit against it waits as a conflict for the rule to weigh, and nothing ever goes negative
// or lets a stale device's commit pass as current.
TEST_F(CloudStoreTest, AStoredVersionAtTheLargestNumberNeitherWrapsNorLetsACommitPassUnseen) {
    // Adding one to this value would overflow int64_t, so a version stored here has no successor.
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    struct Case {
        int64_t stored;
        Outcome first;         // the first commit at the stored version
        int64_t afterFirst;    // the version stored after it
        const char* dataThen;  // and its data
    };
    // From one below the limit, A's commit still fits and becomes the largest version. At the
    // limit there is no next number, so even a commit on the current version waits and "start"
    // stays.
    const Case cases[] = {
        {kMax - 1, Outcome::Stored, kMax, "A's"},
        {kMax, Outcome::KeptAsConflict, kMax, "start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        auto a = OpenStore();
        auto b = OpenStore();
        ASSERT_TRUE(a && b);
        ASSERT_EQ(MustCommit(*a, "save", "start", "C", 0), Outcome::Stored);
        // Moves the number directly in the table, since reaching it by commits is impossible in
        // practice. No WHERE is needed: the file holds one game.
        const std::string set =
            "UPDATE saved_games SET version = " + std::to_string(c.stored) + ";";
        RunSql(set.c_str());
        // Both devices open the stored version, then each commits on it.
        ASSERT_EQ(MustRead(*a, "save").current.version, c.stored);
        ASSERT_EQ(MustRead(*b, "save").current.version, c.stored);
        Outcome outcome{};
        std::string error;
        int64_t version = -1;
        ASSERT_TRUE(a->Commit("save", "A's", "", "A", c.stored, outcome, error, &version)) << error;
        EXPECT_EQ(outcome, c.first);
        // For a commit kept as a conflict, the number handed back is the version still standing:
        // in the second case the largest one, not a new one.
        EXPECT_EQ(version, c.afterFirst);
        EXPECT_EQ(MustCommit(*b, "save", "B's", "B", c.stored), Outcome::KeptAsConflict)
            << "B opened what A's commit replaced";
        Snapshot seen = MustRead(*a, "save");
        EXPECT_EQ(seen.current.version, c.afterFirst);
        EXPECT_EQ(seen.current.data, c.dataThen);

        // Settling every waiting commit in favour of the late one never leaves the largest
        // version, and the data is the last one taken.
        std::string last;
        // The first case has one waiting commit (B's), the second has two (A's, then B's). The
        // guard ends the loop if settling ever failed to remove a conflict.
        for (int guard = 0; guard < 4 && (seen = MustRead(*a, "save")).conflict; ++guard) {
            last = seen.conflict->unmerged;
            const CloudStore::Version standing = MustSettle(*a, "save", true);
            // A win normally raises the version by one; here it stays at the largest value while
            // the data changes.
            EXPECT_EQ(standing.version, kMax);
            EXPECT_EQ(standing.data, last);
        }
        seen = MustRead(*b, "save");
        EXPECT_FALSE(seen.conflict.has_value());
        EXPECT_EQ(seen.current.version, kMax);
        EXPECT_EQ(seen.current.data, "B's");
        // Base and stored version are equal, yet the commit has to wait, because there is no
        // higher number to give it.
        EXPECT_EQ(MustCommit(*b, "save", "B again", "B", kMax), Outcome::KeptAsConflict);
    }
}

// Another program holding the file (a write transaction, or the whole file) is not waited on
// for long: opening the store, and a commit on an open one, give up within about a second.
TEST_F(CloudStoreTest, AFileAnotherProgramHoldsIsGivenUpWithinASecond) {
    // A way to lock the file and whether a store may be open during it.
    struct Case {
        const char* what;
        const char* hold;  // run on a second connection, which then keeps its lock
        bool storeOpen;    // a store stays open meanwhile (a whole-file lock needs it alone)
    };
    // Both insert into the scores table, which exists because a store has created the schema
    // first. Exclusive locking mode cannot take the file while another connection is using it, so
    // that case closes its store.
    const Case cases[] = {
        {"a write transaction", "BEGIN EXCLUSIVE; INSERT INTO scores VALUES ('x', 'y', 1, 't');",
         true},
        {"the whole file",
         "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
         "INSERT INTO scores VALUES ('x', 'y', 1, 't');",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        auto open = OpenStore();
        ASSERT_NE(open, nullptr);
        ASSERT_EQ(MustCommit(*open, "save", "v1", "A", 0), Outcome::Stored);
        if (!c.storeOpen)
            open.reset();

        sqlite3* holder = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder, c.hold, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(holder);

        // Returns how long the call took and passes its result out through `ok`. The steady clock
        // is not affected by changes to the system time.
        const auto timed = [](const std::function<bool()>& call, bool& ok) {
            const auto start = std::chrono::steady_clock::now();
            ok = call();
            return std::chrono::steady_clock::now() - start;
        };
        std::string error;
        // Starts as true, so a false below must come from the call itself.
        bool ok = true;
        const auto opening = timed(
            [&] {
                std::string e;
                return CloudStore::Open(path_, e) != nullptr;
            },
            ok);
        EXPECT_FALSE(ok) << "the schema check needs the write lock";
        // The limit is twice the expected second, which leaves room for a slow machine.
        EXPECT_LT(opening, std::chrono::seconds(2));
        // Only the write transaction case still has an open store to commit with.
        if (open) {
            Outcome outcome{};
            const auto committing =
                timed([&] { return open->Commit("save", "v2", "", "A", 1, outcome, error); }, ok);
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find("locked"), std::string::npos) << error;
            EXPECT_LT(committing, std::chrono::seconds(2));
        }

        sqlite3_close(holder);  // rolls back and lets go
        if (!open)
            open = OpenStore();
        ASSERT_NE(open, nullptr);
        // Base 1 is still current, which shows that neither the failed commit nor the holder's
        // rolled-back transaction left anything behind.
        EXPECT_EQ(MustCommit(*open, "save", "v2", "A", 1), Outcome::Stored);
    }
}

// Data is binary: zero bytes and a size of over a megabyte must come back unchanged.
TEST_F(CloudStoreTest, CommitsRoundTripExactBytesAndCountVersions) {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);

    // Reading an unknown name succeeds and gives version 0, which is the base a first commit uses.
    const Snapshot fresh = MustRead(*store, "save");
    EXPECT_EQ(fresh.current.version, 0);
    EXPECT_TRUE(fresh.current.data.empty());
    EXPECT_FALSE(fresh.conflict.has_value());

    // The length is given because the text holds zero bytes: 7 characters, a zero, "tail" and a
    // zero make 13. Without it the string would end at the first zero, after 7.
    std::string payload("{\"a\":1}\0tail\0", 13);
    payload += std::string(1 << 20, 'h');
    payload += '\0';
    EXPECT_EQ(MustCommit(*store, "save", payload, "phone", 0, "first"), Outcome::Stored);

    Snapshot one = MustRead(*store, "save");
    EXPECT_EQ(one.current.version, 1);
    EXPECT_EQ(one.current.data.size(), payload.size());
    // Compared inside EXPECT_TRUE, so a mismatch does not print two payloads of a megabyte each.
    EXPECT_TRUE(one.current.data == payload);
    EXPECT_EQ(one.current.metadata, "first");
    EXPECT_EQ(one.current.device, "phone");
    EXPECT_EQ(MustRead(*store, "other").current.version, 0) << "names are separate games";

    // An empty update: no description, and here no data either; both are stored as empty.
    EXPECT_EQ(MustCommit(*store, "save", std::string_view{}, "tablet", 1), Outcome::Stored);
    const Snapshot two = MustRead(*store, "save");
    EXPECT_EQ(two.current.version, 2);
    EXPECT_EQ(two.current.data, "");
    // The earlier "first" is gone: a commit without a description clears it rather than carrying
    // it over.
    EXPECT_EQ(two.current.metadata, "");
    EXPECT_EQ(two.current.device, "tablet");
}

// Follows late commits through both ways of settling them, with two stores on one file so that
// each sees what the other wrote.
TEST_F(CloudStoreTest, LateCommitsWaitAsConflictsUntilResolved) {
    auto a = OpenStore();
    auto b = OpenStore();
    ASSERT_TRUE(a && b);
    ASSERT_EQ(MustCommit(*a, "save", "v1", "A", 0), Outcome::Stored);
    ASSERT_EQ(MustRead(*a, "save").current.version, 1);
    ASSERT_EQ(MustRead(*b, "save").current.version, 1);

    EXPECT_EQ(MustCommit(*a, "save", "A2", "A", 1), Outcome::Stored);
    // B still works from version 1 while A has moved the game to 2. The zero byte checks that
    // waiting data is stored byte for byte too.
    EXPECT_EQ(MustCommit(*b, "save", std::string("B\0late", 6), "B", 1), Outcome::KeptAsConflict);

    Snapshot seen = MustRead(*b, "save");
    EXPECT_EQ(seen.current.version, 2);
    EXPECT_EQ(seen.current.data, "A2");
    ASSERT_TRUE(seen.conflict.has_value());
    EXPECT_EQ(seen.conflict->original.version, 2);
    EXPECT_EQ(seen.conflict->original.data, "A2");
    EXPECT_EQ(seen.conflict->unmerged, std::string("B\0late", 6));
    EXPECT_EQ(seen.conflict->unmergedDevice, "B");
    EXPECT_EQ(seen.conflict->unmergedBase, 1);

    std::string error;
    CloudStore::Version standing;
    ASSERT_TRUE(b->Resolve("save", seen.conflict->id, false, {}, standing, error)) << error;
    // Keeping the stored version makes no new one, so the number stays at 2.
    EXPECT_EQ(standing.version, 2);
    EXPECT_EQ(standing.data, "A2");
    seen = MustRead(*a, "save");
    EXPECT_EQ(seen.current.version, 2);
    EXPECT_FALSE(seen.conflict.has_value());

    ASSERT_EQ(MustCommit(*b, "save", "B2", "B", 1, "ignored"), Outcome::KeptAsConflict);
    seen = MustRead(*b, "save");
    ASSERT_TRUE(seen.conflict.has_value());
    ASSERT_TRUE(b->Resolve("save", seen.conflict->id, true, {}, standing, error)) << error;
    // The late data becomes a new version, 2 + 1 = 3, so a device still at version 2 is now late
    // itself.
    EXPECT_EQ(standing.version, 3);
    EXPECT_EQ(standing.data, "B2");
    EXPECT_EQ(standing.device, "B");
    // The description "ignored" given with the late commit is not kept with the conflict, so the
    // version made from it has none.
    EXPECT_EQ(standing.metadata, "");
    seen = MustRead(*a, "save");
    EXPECT_EQ(seen.current.version, 3);
    EXPECT_EQ(seen.current.data, "B2");
    EXPECT_FALSE(seen.conflict.has_value());

    // Two waiting conflicts come oldest first, whatever version they were read at.
    ASSERT_EQ(MustCommit(*a, "save", "late-1", "A", 2), Outcome::KeptAsConflict);
    // Its base of 0 is lower than the 2 of "late-1", but it arrived second and so has to wait
    // behind it.
    ASSERT_EQ(MustCommit(*b, "save", "late-0", "B", 0), Outcome::KeptAsConflict);
    seen = MustRead(*a, "save");
    ASSERT_TRUE(seen.conflict.has_value());
    EXPECT_EQ(seen.conflict->unmerged, "late-1");
    const int64_t first = seen.conflict->id;

    // Unknown ids, and a real id under another game's name, change nothing.
    for (const auto& [name, id] : {std::pair<std::string, int64_t>{"save", first + 100},
                                   std::pair<std::string, int64_t>{"other", first}}) {
        error.clear();
        CloudStore::Version untouched;
        // A marker that shows whether a failed call writes to its output.
        untouched.version = -7;
        EXPECT_FALSE(a->Resolve(name, id, true, {}, untouched, error)) << name << " " << id;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(untouched.version, -7);
    }
    seen = MustRead(*b, "save");
    EXPECT_EQ(seen.current.version, 3);
    EXPECT_EQ(seen.current.data, "B2");
    ASSERT_TRUE(seen.conflict.has_value());
    EXPECT_EQ(seen.conflict->id, first);

    ASSERT_TRUE(a->Resolve("save", first, false, {}, standing, error)) << error;
    seen = MustRead(*b, "save");
    ASSERT_TRUE(seen.conflict.has_value());
    // Settling the first conflict uncovers the second, with its own base intact.
    EXPECT_EQ(seen.conflict->unmerged, "late-0");
    EXPECT_EQ(seen.conflict->unmergedBase, 0);
}

// Two games in the same state, each with a stored version and a conflict, so a delete that reaches
// too far would show.
TEST_F(CloudStoreTest, DeleteRemovesTheGameAndItsConflictsOnly) {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(MustCommit(*store, "save", "one", "A", 0), Outcome::Stored);
    ASSERT_EQ(MustCommit(*store, "save", "stale", "B", 0), Outcome::KeptAsConflict);
    ASSERT_EQ(MustCommit(*store, "keep", "kept", "A", 0), Outcome::Stored);
    ASSERT_EQ(MustCommit(*store, "keep", "kept-late", "B", 0), Outcome::KeptAsConflict);

    std::string error;
    ASSERT_TRUE(store->Delete("save", error)) << error;
    const Snapshot gone = MustRead(*store, "save");
    EXPECT_EQ(gone.current.version, 0);
    EXPECT_TRUE(gone.current.data.empty());
    EXPECT_FALSE(gone.conflict.has_value());
    EXPECT_EQ(MustCommit(*store, "save", "again", "A", 0), Outcome::Stored)
        << "a deleted game starts over at version 0";

    const Snapshot kept = MustRead(*store, "keep");
    EXPECT_EQ(kept.current.data, "kept");
    ASSERT_TRUE(kept.conflict.has_value());
    EXPECT_EQ(kept.conflict->unmerged, "kept-late");

    // Deleting a name that has no game counts as success.
    EXPECT_TRUE(store->Delete("never-saved", error)) << error;
}

// The reports arrive out of order and include lower, equal and better scores, so both the stored
// best and the sorting are tested.
TEST_F(CloudStoreTest, LeaderboardKeepsEachPlayersBestInOrder) {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    struct Report {
        const char* board;
        const char* player;
        int64_t score;
        const char* time;
    };
    const Report reports[] = {
        {"honey", "ann", 50, "2024-01-01T10:00:00Z"},
        {"honey", "bob", 80, "2024-01-02T10:00:00Z"},
        {"honey", "ann", 30, "2024-01-03T10:00:00Z"},  // lower: ignored, time too
        {"honey", "cat", 80, "2024-01-01T09:00:00Z"},  // ties bob, reported earlier
        {"honey", "dan", 80, "2024-01-02T10:00:00Z"},  // ties bob at the same time
        {"honey", "eve", 10, "2024-01-01T00:00:00Z"},
        {"honey", "eve", 60, "2024-01-04T10:00:00Z"},  // better: score and time move
        {"honey", "eve", 60, "2024-01-05T10:00:00Z"},  // equal: not an improvement
        {"crystals", "ann", 999, "2024-01-01T00:00:00Z"},
    };
    std::string error;
    for (const Report& r : reports)
        ASSERT_TRUE(store->ReportScore(r.board, r.player, r.score, r.time, error)) << error;

    std::vector<CloudStore::ScoreEntry> top;
    ASSERT_TRUE(store->TopScores("honey", 10, top, error)) << error;
    // Highest score first, then the earlier time: cat leads the three at 80. Bob and dan tie on
    // both, and this order is alphabetical as well as the order of reporting. Ann's 999 belongs to
    // another board and must not appear.
    const std::vector<std::tuple<std::string, int64_t, std::string>> expected = {
        {"cat", 80, "2024-01-01T09:00:00Z"}, {"bob", 80, "2024-01-02T10:00:00Z"},
        {"dan", 80, "2024-01-02T10:00:00Z"}, {"eve", 60, "2024-01-04T10:00:00Z"},
        {"ann", 50, "2024-01-01T10:00:00Z"},
    };
    ASSERT_EQ(top.size(), expected.size());
    for (size_t i = 0; i < top.size(); ++i) {
        EXPECT_EQ(top[i].player, std::get<0>(expected[i])) << i;
        EXPECT_EQ(top[i].score, std::get<1>(expected[i])) << i;
        EXPECT_EQ(top[i].time, std::get<2>(expected[i])) << i;
    }

    ASSERT_TRUE(store->TopScores("honey", 2, top, error)) << error;
    // The same vector held five entries before, so a size of 2 shows that a call replaces its
    // contents.
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[1].player, "bob");
    for (int limit : {0, -1}) {
        // Starts with one blank entry, so an empty result must come from the call. In SQL a
        // negative LIMIT means no limit to SQLite, while here it has to give nothing.
        top.assign(1, {});
        ASSERT_TRUE(store->TopScores("honey", limit, top, error)) << error;
        EXPECT_TRUE(top.empty()) << limit;
    }
    // An unknown leaderboard is an empty list, not an error.
    ASSERT_TRUE(store->TopScores("unknown", 5, top, error)) << error;
    EXPECT_TRUE(top.empty());
}

TEST_F(CloudStoreTest, OpenRefusesFilesOfAnotherKindAndNamesThem) {
    // A SQLite database starts with a fixed header, which this run of identical bytes lacks.
    const std::string garbage(4096, '\x5a');
    const auto runSql = [this](const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    // Each function puts something unsuitable at the path. The schema number 3 is one above the 2
    // the store writes. The foreign table leaves user_version at 0, as in a brand-new file, so the
    // number alone cannot give it away.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"garbage bytes", [&] { std::ofstream(path_, std::ios::binary) << garbage; }},
        {"a folder", [&] { fs::create_directories(path_); }},
        {"a newer schema", [&] { runSql("PRAGMA user_version = 3"); }},
        {"another program's tables", [&] { runSql("CREATE TABLE notes (text TEXT)"); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        make();
        std::string error;
        EXPECT_EQ(CloudStore::Open(path_, error), nullptr);
        EXPECT_NE(error.find(path_), std::string::npos) << error;
    }

    // The refused garbage is left as it was.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the store opens it.
    std::ofstream(path_, std::ios::binary) << garbage;
    std::string error;
    EXPECT_EQ(CloudStore::Open(path_, error), nullptr);
    std::ifstream in(path_, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

TEST_F(CloudStoreTest, ReopenedFileKeepsItsData) {
    {
        // The inner block destroys the store, so the checks after it can only be met from the
        // file.
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        ASSERT_EQ(MustCommit(*store, "save", "kept", "A", 0), Outcome::Stored);
        std::string error;
        ASSERT_TRUE(store->ReportScore("honey", "ann", 5, "2024-01-01T00:00:00Z", error));
    }
    auto again = OpenStore();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(MustRead(*again, "save").current.data, "kept");
    std::vector<CloudStore::ScoreEntry> top;
    std::string error;
    ASSERT_TRUE(again->TopScores("honey", 1, top, error)) << error;
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].score, 5);
    EXPECT_EQ(QueryText("PRAGMA journal_mode"), "wal");
}

// Two games on one cloud folder, each committing at the version it just read, as fast as they
// can: every call succeeds, and every commit is either a version or a conflict.
TEST_F(CloudStoreTest, TwoWritersOnOneFileNeverFailOrLoseCommits) {
    constexpr int kCycles = 200;
    // Each thread has its own, so counting needs no lock; errors are collected and reported from
    // the main thread.
    struct Tally {
        int stored = 0;
        int conflicts = 0;
        std::vector<std::string> errors;
    };
    Tally tallies[2];
    const auto play = [this](const char* device, Tally& tally) {
        std::string error;
        // Both open the fresh file at once too, so creating the schema races as well.
        std::unique_ptr<CloudStore> store = CloudStore::Open(path_, error);
        if (!store) {
            tally.errors.push_back(error);
            return;
        }
        for (int i = 0; i < kCycles; ++i) {
            // A conflict that is read here is left alone. As nobody settles any, the number still
            // waiting at the end can be compared with the tally.
            CloudStore::Version current;
            std::optional<CloudStore::Conflict> conflict;
            if (!store->Read("save", current, conflict, error)) {
                tally.errors.push_back(error);
                continue;
            }
            Outcome outcome{};
            const std::string data = std::string(device) + std::to_string(i);
            // The other thread may commit between the read and this call. The base is then out of
            // date and the result is a conflict, not a failure.
            if (!store->Commit("save", data, "", device, current.version, outcome, error)) {
                tally.errors.push_back(error);
                continue;
            }
            (outcome == Outcome::Stored ? tally.stored : tally.conflicts) += 1;
        }
    };
    const auto start = std::chrono::steady_clock::now();
    // std::thread copies its arguments, so the tally is wrapped in std::ref to let the thread fill
    // the original.
    std::thread first(play, "A", std::ref(tallies[0]));
    std::thread second(play, "B", std::ref(tallies[1]));
    first.join();
    second.join();
    const auto took = std::chrono::steady_clock::now() - start;

    for (const Tally& t : tallies)
        for (const std::string& e : t.errors)
            ADD_FAILURE() << e;
    const int stored = tallies[0].stored + tallies[1].stored;
    const int conflicts = tallies[0].conflicts + tallies[1].conflicts;
    // Two writers with 200 cycles each must account for 400 commits.
    EXPECT_EQ(stored + conflicts, 2 * kCycles);

    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    // Each stored commit raises the version by one from 0, so a lost or doubly counted commit
    // would make these differ.
    EXPECT_EQ(MustRead(*store, "save").current.version, stored);
    EXPECT_EQ(QueryText("SELECT count(*) FROM conflicts"), std::to_string(conflicts));
    EXPECT_EQ(QueryText("PRAGMA integrity_check"), "ok");
    EXPECT_LT(took, std::chrono::seconds(2));
}

}  // namespace
}  // namespace game
