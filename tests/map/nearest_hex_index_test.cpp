// The nearest-cell index against a plain scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/engine.h"
#include "engine/random.h"
#include "hive/hex_map_script.h"
#include "map/nearest_hex_index.h"

using namespace game;
using engine::Vec2;

namespace {

struct Keyed {
    Vec2 key;
    int value;
};

// The reference: every key, ordered by squared distance, then by value.
std::vector<int> BruteForce(const std::vector<Keyed>& keys, Vec2 p, int n) {
    std::vector<std::pair<double, int>> all;
    for (const auto& k : keys) {
        const double dx = static_cast<double>(p.x) - static_cast<double>(k.key.x);
        const double dy = static_cast<double>(p.y) - static_cast<double>(k.key.y);
        all.push_back({dx * dx + dy * dy, k.value});
    }
    std::sort(all.begin(), all.end());
    std::vector<int> out;
    for (int i = 0; i < n && i < static_cast<int>(all.size()); ++i)
        out.push_back(all[static_cast<size_t>(i)].second);
    return out;
}

std::vector<int> Query(const NearestHexIndex& index, Vec2 p, int n) {
    std::array<int, NearestHexIndex::kMaxQuery> buf{};
    const int got = index.Nearest(p, std::span<int>(buf.data(), static_cast<size_t>(n)));
    return {buf.begin(), buf.begin() + got};
}

// Integer lattice with values given in a scrambled order, queried at half-integer points where
// two or four keys are equally near: ties must go to the lower value.
TEST(NearestHexIndexTest, TiesGoToTheLowerValue) {
    std::vector<Keyed> keys;
    int value = 0;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            keys.push_back({{static_cast<float>(x), static_cast<float>(y)}, (value++ * 37) % 63});
    NearestHexIndex index;
    for (const auto& k : keys)
        index.Add(k.key, k.value);
    for (int y = -2; y <= 16; ++y)
        for (int x = -2; x <= 20; ++x) {
            const Vec2 p{static_cast<float>(x) * 0.5f, static_cast<float>(y) * 0.5f};
            for (int n : {1, 3, 4})
                ASSERT_EQ(Query(index, p, n), BruteForce(keys, p, n))
                    << "(" << p.x << "," << p.y << ") n=" << n;
        }
}

TEST(NearestHexIndexTest, EmptyAndTinyIndexes) {
    NearestHexIndex index;
    EXPECT_TRUE(Query(index, {1, 1}, 3).empty());
    index.Add({2, 2}, 5);
    index.Add({0, 0}, 9);
    EXPECT_EQ(Query(index, {1.9f, 1.9f}, 3), (std::vector<int>{5, 9}));
    // Adding after a query rebuilds the tree.
    index.Add({1.8f, 1.8f}, 1);
    EXPECT_EQ(Query(index, {1.9f, 1.9f}, 3), (std::vector<int>{1, 5, 9}));
    index.Clear();
    EXPECT_TRUE(Query(index, {1, 1}, 1).empty());
}

class MapNearestTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.RegisterScene("GameScene", [](engine::Scene&) {});
        engine.LoadScene("GameScene");
        engine.Frame();
        // A container away from the origin: the index keys are world positions.
        container = engine.ActiveScene()->Create<engine::Object>();
        container->localPosition = {-7.25f, 3.5f, 0.0f};
        container->localScale = {1.5f, 1.5f};
        HexMapSettings settings;
        settings.HexContainer = container;
        map = engine.ActiveScene()->Create<HexMapScript>(settings);
        for (HexTile* hex : map->AllHexes)
            keys.push_back({hex->Position().XY(), static_cast<int>(keys.size())});
    }
    std::vector<HexTile*> Cells(const std::vector<int>& indexes) {
        std::vector<HexTile*> out;
        for (int k : indexes)
            out.push_back(map->AllHexes[static_cast<size_t>(k)]);
        return out;
    }
    std::vector<HexTile*> Nearest(Vec2 p, int n) {
        std::array<HexTile*, 3> buf{};
        const int got = map->NearestHexes(p, std::span<HexTile*>(buf.data(), size_t(n)));
        return {buf.begin(), buf.begin() + got};
    }
    engine::NullPlatform platform;
    engine::Engine engine{platform};
    engine::Object* container = nullptr;
    HexMapScript* map = nullptr;
    std::vector<Keyed> keys;
};

TEST_F(MapNearestTest, AgreesWithAScanInsideAndOutsideTheField) {
    ASSERT_EQ(keys.size(), static_cast<size_t>(kFieldSize * kFieldSize));
    engine::Random rng(2024);
    const float width = 1.5f * kHexXOffset * static_cast<float>(kFieldSize + 1);
    const float height = 1.5f * kHexYOffset * static_cast<float>(kFieldSize);
    const Vec2 origin = container->Position().XY();
    for (int trial = 0; trial < 3000; ++trial) {
        // A third of the points fall outside the field, some far away.
        const float spread = trial % 3 == 0 ? 3.0f : 1.0f;
        const Vec2 p = origin + Vec2{rng.Range(-width * (spread - 1.0f) - 0.5f, width * spread),
                                     rng.Range(-height * (spread - 1.0f) - 0.5f, height * spread)};
        ASSERT_EQ(map->NearestHex(p), Cells(BruteForce(keys, p, 1))[0]) << p.x << "," << p.y;
        ASSERT_EQ(Nearest(p, 3), Cells(BruteForce(keys, p, 3))) << p.x << "," << p.y;
    }
}

TEST_F(MapNearestTest, PointsBetweenCellsPickTheEarlierCell) {
    // Halfway between two neighbours of a row: both are equally near; the one made first wins.
    HexTile* a = map->FindHex(4, 3);
    HexTile* b = map->FindHex(5, 3);
    const Vec2 mid = (a->Position().XY() + b->Position().XY()) * 0.5f;
    EXPECT_EQ(map->NearestHex(mid), a);
    EXPECT_EQ(Nearest(mid, 3), Cells(BruteForce(keys, mid, 3)));
    // Right on a centre.
    EXPECT_EQ(map->NearestHex(b->Position().XY()), b);
    // Far left of the bottom row: the odd row above is not pushed right, so its first cell is
    // nearer than the bottom row's own.
    const Vec2 origin = container->Position().XY();
    EXPECT_EQ(map->NearestHex(origin + Vec2{-100.0f, 0.0f}), map->FindHex(0, 1));
    // Far below the middle of the bottom row.
    EXPECT_EQ(map->NearestHex(origin + Vec2{10.5f * 1.5f, -50.0f}), map->FindHex(10, 0));
}

}  // namespace
