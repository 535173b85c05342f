/*
 * Runs the versioned cloud store against real SQLite files in a fresh folder. A commit names the
 * version its writer last read: if that still stands, the text becomes the next version, otherwise
 * it waits as a conflict until Resolve picks a side. The fixture's helpers open stores on one
 * shared path and turn a failed call into a test failure, so the tests compare outcomes and
 * snapshots. Two stores open on that path play two devices. What the store's interface does not
 * tell, such as the number of waiting conflicts, is read straight from the file.
 */
#include "services/cloud_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "tests/support/test_dir.h"

namespace game {
namespace {

using Outcome = CloudStore::CommitOutcome;
namespace fs = std::filesystem;

class CloudStoreTest : public ::testing::Test {
protected:
    // Makes only the folder, not the file, so the first Open of a test also has to create the
    // database.
    void SetUp() override {
        dir_ = testing_support::FreshTestDir("cloud");
        fs::create_directories(dir_);
        path_ = (dir_ / CloudStore::kFileName).string();
    }

    // Each call opens another connection to the same file. The check here does not stop the test,
    // so callers assert on the pointer before they use it.
    std::unique_ptr<CloudStore> OpenStore() {
        std::string error;
        std::unique_ptr<CloudStore> store = CloudStore::Open(path_, error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    // `base` is the version the writer last read, 0 for a game never saved. A late commit is not a
    // failure: Commit returns true for it as well, and only the outcome tells the two apart.
    static Outcome MustCommit(CloudStore& store, std::string_view name, std::string_view data,
                              std::string_view device, int64_t base,
                              std::string_view metadata = {}) {
        Outcome outcome{};
        std::string error;
        EXPECT_TRUE(store.Commit(name, data, metadata, device, base, outcome, error)) << error;
        return outcome;
    }

    // What one Read answers: the standing version and, if late commits wait, the oldest of them.
    struct Snapshot {
        CloudStore::Version current;
        std::optional<CloudStore::Conflict> conflict;
    };
    // A name that was never saved also reads successfully, as version 0 with empty data and no
    // conflict.
    static Snapshot MustRead(CloudStore& store, std::string_view name) {
        Snapshot s;
        std::string error;
        EXPECT_TRUE(store.Read(name, s.current, s.conflict, error)) << error;
        return s;
    }

    // Runs one query straight on the file, beside the store's own connections.
    std::string QueryText(const char* sql) const {
        sqlite3* db = nullptr;
        std::string answer;
        // Without the create flag a missing file is an error instead of a new, empty database. A
        // failed open or prepare, or a query without a row, gives an empty answer.
        if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_ROW)
                answer = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            // The text had to be copied before this, because the column's memory belongs to the
            // statement. A failed prepare leaves the statement null, which finalize accepts.
            sqlite3_finalize(stmt);
        }
        // Runs after a failed open too, since SQLite can hand out a handle even then.
        sqlite3_close(db);
        return answer;
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(CloudStoreTest, CommitsRoundTripExactBytesAndCountVersions) {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);

    const Snapshot fresh = MustRead(*store, "save");
    EXPECT_EQ(fresh.current.version, 0);
    EXPECT_TRUE(fresh.current.data.empty());
    EXPECT_FALSE(fresh.conflict.has_value());

    // The length 13 is 7 characters of JSON, a zero byte, the 4 of "tail" and a second zero byte;
    // without it the string would end at the first zero. With the megabyte and the last zero added
    // below, a store that handled data as C text would cut it short.
    std::string payload("{\"a\":1}\0tail\0", 13);
    payload += std::string(1 << 20, 'h');
    payload += '\0';
    EXPECT_EQ(MustCommit(*store, "save", payload, "phone", 0, "first"), Outcome::Stored);

    Snapshot one = MustRead(*store, "save");
    EXPECT_EQ(one.current.version, 1);
    EXPECT_EQ(one.current.data.size(), payload.size());
    // Compared as a plain condition, so a mismatch does not print a megabyte of text.
    EXPECT_TRUE(one.current.data == payload);
    EXPECT_EQ(one.current.metadata, "first");
    EXPECT_EQ(one.current.device, "phone");
    EXPECT_EQ(MustRead(*store, "other").current.version, 0) << "names are separate games";

    // An empty update: no description, and here no data either; both are stored as empty.
    EXPECT_EQ(MustCommit(*store, "save", std::string_view{}, "tablet", 1), Outcome::Stored);
    const Snapshot two = MustRead(*store, "save");
    EXPECT_EQ(two.current.version, 2);
    EXPECT_EQ(two.current.data, "");
    EXPECT_EQ(two.current.metadata, "");
    EXPECT_EQ(two.current.device, "tablet");
}

TEST_F(CloudStoreTest, LateCommitsWaitAsConflictsUntilResolved) {
    auto a = OpenStore();
    auto b = OpenStore();
    ASSERT_TRUE(a && b);
    ASSERT_EQ(MustCommit(*a, "save", "v1", "A", 0), Outcome::Stored);
    ASSERT_EQ(MustRead(*a, "save").current.version, 1);
    ASSERT_EQ(MustRead(*b, "save").current.version, 1);

    // Both devices have read version 1. A's commit makes version 2, so B's base of 1 is one behind
    // and its text is set aside instead of overwriting A's.
    EXPECT_EQ(MustCommit(*a, "save", "A2", "A", 1), Outcome::Stored);
    EXPECT_EQ(MustCommit(*b, "save", std::string("B\0late", 6), "B", 1), Outcome::KeptAsConflict);

    Snapshot seen = MustRead(*b, "save");
    EXPECT_EQ(seen.current.version, 2);
    EXPECT_EQ(seen.current.data, "A2");
    ASSERT_TRUE(seen.conflict.has_value());
    // Nothing was stored after A's commit, so the copy that B's text stands against is the current
    // version 2.
    EXPECT_EQ(seen.conflict->original.version, 2);
    EXPECT_EQ(seen.conflict->original.data, "A2");
    EXPECT_EQ(seen.conflict->unmerged, std::string("B\0late", 6));
    EXPECT_EQ(seen.conflict->unmergedDevice, "B");
    EXPECT_EQ(seen.conflict->unmergedBase, 1);

    std::string error;
    CloudStore::Version standing;
    // Passing false keeps the standing game: the waiting text is dropped and the version stays at
    // 2, as no new data was stored.
    ASSERT_TRUE(b->Resolve("save", seen.conflict->id, false, standing, error)) << error;
    EXPECT_EQ(standing.version, 2);
    EXPECT_EQ(standing.data, "A2");
    seen = MustRead(*a, "save");
    EXPECT_EQ(seen.current.version, 2);
    EXPECT_FALSE(seen.conflict.has_value());

    // B still commits at base 1 while version 2 stands, so this waits too. The description given
    // with a late commit is not kept: version 3 below has an empty one.
    ASSERT_EQ(MustCommit(*b, "save", "B2", "B", 1, "ignored"), Outcome::KeptAsConflict);
    seen = MustRead(*b, "save");
    ASSERT_TRUE(seen.conflict.has_value());
    // Passing true stores the waiting text as a new version, 2 + 1 = 3, under the late writer's
    // device name. The higher number shows the other device that the game has moved on.
    ASSERT_TRUE(b->Resolve("save", seen.conflict->id, true, standing, error)) << error;
    EXPECT_EQ(standing.version, 3);
    EXPECT_EQ(standing.data, "B2");
    EXPECT_EQ(standing.device, "B");
    EXPECT_EQ(standing.metadata, "");
    seen = MustRead(*a, "save");
    EXPECT_EQ(seen.current.version, 3);
    EXPECT_EQ(seen.current.data, "B2");
    EXPECT_FALSE(seen.conflict.has_value());

    // Two waiting conflicts come oldest first, whatever version they were read at.
    ASSERT_EQ(MustCommit(*a, "save", "late-1", "A", 2), Outcome::KeptAsConflict);
    // Base 0 is older than the base 2 of the commit above, so sorting by base would put this one
    // first. It arrived second and has to wait second.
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
        // No real version is negative, so this marker shows whether a refused Resolve wrote to its
        // output.
        untouched.version = -7;
        EXPECT_FALSE(a->Resolve(name, id, true, untouched, error)) << name << " " << id;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(untouched.version, -7);
    }
    seen = MustRead(*b, "save");
    EXPECT_EQ(seen.current.version, 3);
    EXPECT_EQ(seen.current.data, "B2");
    ASSERT_TRUE(seen.conflict.has_value());
    EXPECT_EQ(seen.conflict->id, first);

    // Settling the oldest conflict brings up the next one, with its own text and its base of 0
    // unchanged.
    ASSERT_TRUE(a->Resolve("save", first, false, standing, error)) << error;
    seen = MustRead(*b, "save");
    ASSERT_TRUE(seen.conflict.has_value());
    EXPECT_EQ(seen.conflict->unmerged, "late-0");
    EXPECT_EQ(seen.conflict->unmergedBase, 0);
}

TEST_F(CloudStoreTest, DeleteRemovesTheGameAndItsConflictsOnly) {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    // Both games get one stored version and one waiting conflict, so a deletion that reached into
    // the other game's rows would show.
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

    // Deleting a name without a game counts as success, so a caller need not check first.
    EXPECT_TRUE(store->Delete("never-saved", error)) << error;
}

TEST_F(CloudStoreTest, LeaderboardKeepsEachPlayersBestInOrder) {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    struct Report {
        const char* board;
        const char* player;
        int64_t score;
        const char* time;
    };
    // Reported in this order. A player's row changes only for a strictly higher score, and the
    // time moves with it: ann keeps 50 and its first time, while eve goes from 10 to 60 and keeps
    // the time of the first 60.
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
    // Highest score first, then the earlier time. The three at 80 start with cat, reported on the
    // 1st; bob and dan tie on time as well, and bob comes first.
    const std::vector<std::tuple<std::string, int64_t, std::string>> expected = {
        {"cat", 80, "2024-01-01T09:00:00Z"}, {"bob", 80, "2024-01-02T10:00:00Z"},
        {"dan", 80, "2024-01-02T10:00:00Z"}, {"eve", 60, "2024-01-04T10:00:00Z"},
        {"ann", 50, "2024-01-01T10:00:00Z"},
    };
    // Stops the test on a wrong count, because the loop indexes `expected` by the size of `top`.
    ASSERT_EQ(top.size(), expected.size());
    for (size_t i = 0; i < top.size(); ++i) {
        EXPECT_EQ(top[i].player, std::get<0>(expected[i])) << i;
        EXPECT_EQ(top[i].score, std::get<1>(expected[i])) << i;
        EXPECT_EQ(top[i].time, std::get<2>(expected[i])) << i;
    }

    ASSERT_TRUE(store->TopScores("honey", 2, top, error)) << error;
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[1].player, "bob");
    for (int limit : {0, -1}) {
        // The entry put in beforehand must be gone afterwards, so the output is cleared even when
        // no row is asked for. SQLite reads a negative LIMIT as no limit at all, so -1 checks that
        // the store gives nothing rather than the whole board.
        top.assign(1, {});
        ASSERT_TRUE(store->TopScores("honey", limit, top, error)) << error;
        EXPECT_TRUE(top.empty()) << limit;
    }
    ASSERT_TRUE(store->TopScores("unknown", 5, top, error)) << error;
    EXPECT_TRUE(top.empty());
}

TEST_F(CloudStoreTest, OpenRefusesFilesOfAnotherKindAndNamesThem) {
    const std::string garbage(4096, '\x5a');
    // sqlite3_open creates the missing file, which gives a valid database that is not a cloud
    // store. A failed assertion in here leaves only the lambda, not the test.
    const auto runSql = [this](const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"garbage bytes", [&] { std::ofstream(path_, std::ios::binary) << garbage; }},
        {"a folder", [&] { fs::create_directories(path_); }},
        {"a newer schema", [&] { runSql("PRAGMA user_version = 2"); }},
        {"another program's tables", [&] { runSql("CREATE TABLE notes (text TEXT)"); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        // The whole folder is rebuilt for each case, because one of them turns the database path
        // itself into a directory.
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
    std::ofstream(path_, std::ios::binary) << garbage;
    std::string error;
    EXPECT_EQ(CloudStore::Open(path_, error), nullptr);
    // Read back byte for byte, so a refusal that truncated the file or wrote a schema into it
    // would fail.
    std::ifstream in(path_, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

TEST_F(CloudStoreTest, ReopenedFileKeepsItsData) {
    {
        // The store is closed at the end of this block, so what the second one reads can only come
        // from the file.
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
    // Write-ahead logging is recorded in the database file, so this separate connection sees the
    // mode without setting it.
    EXPECT_EQ(QueryText("PRAGMA journal_mode"), "wal");
}

// Two games on one cloud folder, each committing at the version it just read, as fast as they
// can: every call succeeds, and every commit is either a version or a conflict.
TEST_F(CloudStoreTest, TwoWritersOnOneFileNeverFailOrLoseCommits) {
    constexpr int kCycles = 200;
    struct Tally {
        int stored = 0;
        int conflicts = 0;
        std::vector<std::string> errors;
    };
    // Each thread writes only to its own tally, and the test reads them after both joins, so they
    // need no lock.
    Tally tallies[2];
    // Errors are collected as text and reported by the test's own thread after the joins. A cycle
    // that fails is left out of both counts.
    const auto play = [this](const char* device, Tally& tally) {
        std::string error;
        // Both open the fresh file at once too, so creating the schema races as well.
        std::unique_ptr<CloudStore> store = CloudStore::Open(path_, error);
        if (!store) {
            tally.errors.push_back(error);
            return;
        }
        for (int i = 0; i < kCycles; ++i) {
            CloudStore::Version current;
            std::optional<CloudStore::Conflict> conflict;
            if (!store->Read("save", current, conflict, error)) {
                tally.errors.push_back(error);
                continue;
            }
            Outcome outcome{};
            const std::string data = std::string(device) + std::to_string(i);
            // The other thread may have committed since the Read above; then the base is behind
            // and this commit is counted as a conflict.
            if (!store->Commit("save", data, "", device, current.version, outcome, error)) {
                tally.errors.push_back(error);
                continue;
            }
            (outcome == Outcome::Stored ? tally.stored : tally.conflicts) += 1;
        }
    };
    const auto start = std::chrono::steady_clock::now();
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
    // Each thread runs 200 cycles, so the sum must be 400. A single failed call would leave it
    // short.
    EXPECT_EQ(stored + conflicts, 2 * kCycles);

    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    // Only stored commits raise the version; the others leave one row each. With 250 stored and
    // 150 conflicts, the version would be 250 and the table would hold 150 rows.
    EXPECT_EQ(MustRead(*store, "save").current.version, stored);
    EXPECT_EQ(QueryText("SELECT count(*) FROM conflicts"), std::to_string(conflicts));
    EXPECT_EQ(QueryText("PRAGMA integrity_check"), "ok");
    // The time covers both opens and all 400 cycles. Writers that got through only after long
    // waits for the lock would pass the checks above but fail here.
    EXPECT_LT(took, std::chrono::seconds(2));
}

}  // namespace
}  // namespace game
