// The lists of what a placed thing and a bee store: walked field by field, every entry a record
// keeps is taken by the snapshot, accepted by the check, put back by the restore and told apart
// by the hive's digest, and together the entries cover every key of the records.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "hivescene/state_hash.h"
#include "hivescene/stored_fields.h"
#include "tests/support/saved_hive.h"

using namespace game;

namespace {

const std::string kQueen = "0a000000-0000-4000-8000-000000000001";
const std::string kWorker = "0a000000-0000-4000-8000-000000000002";
const std::string kStranger = "0a000000-0000-4000-8000-000000000009";

// The start ring with one thing of each record on it, and a worker that builds nothing.
HiveProgress Stocked() {
    HiveProgress p;
    for (auto [i, j] :
         {std::pair{22, 22}, {22, 21}, {23, 21}, {21, 22}, {23, 22}, {22, 23}, {23, 23}})
        p.ActiveHexes.push_back({i, j, 0.0f});
    p.Buildings.push_back({22, 22, "Throne", 1, 100.0f, ""});
    p.Buildings.push_back({23, 22, "House", 1, 2.0f, ""});  // under construction
    p.Items.push_back({21, 22, "HiveBeesWax", 1});
    p.Larvae.push_back({1, 22, 21, "WorkerBeeLarvae"});
    p.Bees.push_back({"QueenBee", 1, kQueen, 1});
    p.Bees.push_back({"WorkerBee", 1, kWorker, 1});
    p.Resources = {10, 3, 0};
    return p;
}

std::string_view OtherKind(const stored::BuildingRecord&) {
    return "Bank";
}
std::string_view OtherKind(const stored::ItemRecord&) {
    return "HiveNectar";
}
std::string_view OtherKind(const stored::LarvaRecord&) {
    return "QueenLarvae";
}
std::string_view OtherKind(const stored::BeeRecord&) {
    return "ConstructionBee";
}

// Gives the field of an entry another value that play can give. An entry of a new meaning needs
// its line here: the test does not build without it.
struct Vary {
    template <class R, class... Rs>
    void operator()(const stored::Kind<Rs...>& f, R& r) const {
        f.In(r) = OtherKind(r);
    }
    template <class R, class... Rs>
    void operator()(const stored::Identity<Rs...>& f, R& r) const {
        f.In(r) = kStranger;
    }
    template <class R, class... Rs>
    void operator()(const stored::Level<Rs...>& f, R& r) const {
        ++f.In(r);
    }
    template <class R, class... Rs>
    void operator()(const stored::Progress<Rs...>& f, R& r) const {
        f.In(r) += 3.0f;
    }
    template <class R, class... Rs>
    void operator()(const stored::Cell<Rs...>&, R& r) const {
        // A cell free in Stocked() on another row and column, so both keys change.
        for (auto [i, j] : {std::pair{22, 23}, {23, 23}})
            if (i != r.i && j != r.j) {
                r.i = i;
                r.j = j;
                return;
            }
    }
    template <class R, class... Rs>
    void operator()(const stored::Supply<Rs...>& f, R& r) const {
        ++f.In(r);
    }
    template <class R, class... Rs>
    void operator()(const stored::Builder<Rs...>& f, R& r) const {
        f.In(r) = kWorker;
    }
};

template <class R>
std::set<std::string> AllKeys() {
    std::set<std::string> keys;
    R record;
    R::Visit(record, [&](const char* key, const auto&) { keys.insert(key); });
    return keys;
}

// Whether the values of `a` and `b` under `key` count as the same: floats within a little of
// the work two frames add.
template <class T>
bool Same(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        return std::abs(a - b) < 0.5;
    } else {
        return a == b;
    }
}

// The keys of `a` whose values `b` does not hold (Same).
template <class R>
std::set<std::string> KeysNotKept(const R& a, const R& b) {
    std::set<std::string> differ;
    R copy = b;
    R::Visit(a, [&](const char* key, const auto& v) {
        R::Visit(copy, [&](const char* otherKey, const auto& w) {
            if constexpr (std::is_same_v<decltype(v), decltype(w)>)
                if (std::string_view(key) == otherKey && !Same(v, w))
                    differ.insert(key);
        });
    });
    return differ;
}

struct Opened {
    uint64_t digest = 0;
    HiveProgress left;
};

// One opening of a hive stored just now, in a game of its own: the same record opens the same
// hive, thing for thing, so the digests of two openings compare.
class Opening : public testing_support::SavedHiveTest {
public:
    void TestBody() override {}
    Opened Run(const HiveProgress& progress) {
        SetUp();
        SaveRecord(progress, std::chrono::seconds{0});
        Open();
        EXPECT_EQ(SceneName(), "GameScene");
        Opened o{HashHive(Manager()), {}};
        Leave();
        o.left = Hive().HiveProgress;
        TearDown();
        return o;
    }
};

Opened OpenAndLeave(const HiveProgress& progress) {
    Opening opening;
    return opening.Run(progress);
}

// For each entry record R keeps: the thing `at` of `list` with that field varied comes back with
// it and moves the hive's digest, and the entries together vary every key of R.
template <class R>
void EveryField(std::vector<R> HiveProgress::*list, size_t at) {
    const HiveProgress base = Stocked();
    const Opened plain = OpenAndLeave(base);
    ASSERT_EQ((plain.left.*list).size(), (base.*list).size());
    ASSERT_EQ(KeysNotKept((base.*list)[at], (plain.left.*list)[at]), std::set<std::string>{});
    std::set<std::string> covered;
    int entries = 0;
    stored::EachStored<R>([&](const auto& entry) {
        SCOPED_TRACE(fmt::format("entry {} of {}", entries++, OtherKind(R{})));
        HiveProgress varied = base;
        Vary{}(entry, (varied.*list)[at]);
        const std::set<std::string> keys = KeysNotKept((base.*list)[at], (varied.*list)[at]);
        ASSERT_FALSE(keys.empty());
        covered.insert(keys.begin(), keys.end());

        const Opened o = OpenAndLeave(varied);
        ASSERT_EQ((o.left.*list).size(), (varied.*list).size());
        EXPECT_EQ(KeysNotKept((varied.*list)[at], (o.left.*list)[at]), std::set<std::string>{})
            << "taken as it was put back";
        EXPECT_NE(o.digest, plain.digest) << "the digest tells the hives apart";
    });
    EXPECT_EQ(covered, AllKeys<R>()) << "every key of the record is in its list";
}

TEST(StoredFields, TheSameRecordOpensToTheSameDigest) {
    EXPECT_EQ(OpenAndLeave(Stocked()).digest, OpenAndLeave(Stocked()).digest);
}

TEST(StoredFields, EveryFieldOfABuildingRoundTripsAndIsDigested) {
    EveryField(&HiveProgress::Buildings, 1);
}

TEST(StoredFields, EveryFieldOfAnItemRoundTripsAndIsDigested) {
    EveryField(&HiveProgress::Items, 0);
}

TEST(StoredFields, EveryFieldOfALarvaRoundTripsAndIsDigested) {
    EveryField(&HiveProgress::Larvae, 0);
}

TEST(StoredFields, EveryFieldOfABeeRoundTripsAndIsDigested) {
    EveryField(&HiveProgress::Bees, 1);
}

}  // namespace
