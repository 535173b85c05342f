// The seeded generator and the lazy shuffle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <vector>

#include "engine/random.h"

using namespace engine;

namespace {

// Generators with fixed seeds are compared draw by draw, and chi-squared sums check that integer
// ranges and shuffles come out evenly. Because the seeds are fixed, a statistical test gives the
// same verdict on each run. The shuffle tests also pin how many numbers are consumed, which other
// users of the same generator depend on.
TEST(RandomTest, SameSeedSameNumbersAndRangesStayInBounds) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const int x = a.Range(-3, 7);
        EXPECT_EQ(x, b.Range(-3, 7));
        differs |= x != c.Range(-3, 7);
        EXPECT_GE(x, -3);
        EXPECT_LT(x, 7);
        const float f = a.Range(0.5f, 0.75f);
        // b and c draw the float too, so that all three generators stay in step for the next
        // round.
        b.Range(0.5f, 0.75f);
        c.Range(0.5f, 0.75f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LT(f, 0.75f);
    }
    EXPECT_TRUE(differs);
    // An empty or reversed range returns its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
}

TEST(RandomTest, IntegerRangeIsUniform) {
    Random r(7);
    std::vector<int> counts(6, 0);
    const int n = 60000;
    for (int i = 0; i < n; ++i)
        ++counts[r.Range(0, 6)];
    double chi2 = 0;
    for (int c : counts)
        chi2 += (c - n / 6.0) * (c - n / 6.0) / (n / 6.0);
    EXPECT_LT(chi2, 20.5);  // 5 degrees of freedom, p = 0.001
}

TEST(RandomTest, LazyShuffleIsAUniformPermutation) {
    Random r(1234);
    std::map<std::vector<int>, int> seen;
    const int trials = 24000;
    for (int t = 0; t < trials; ++t) {
        std::vector<int> out;
        for (int x : LazyShuffle<int>({0, 1, 2, 3}, r))
            out.push_back(x);
        ++seen[out];
    }
    ASSERT_EQ(seen.size(), 24u);  // every permutation of 4, each a permutation
    double chi2 = 0;
    const double expected = trials / 24.0;
    for (const auto& [perm, count] : seen) {
        std::vector<int> sorted = perm;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3}));
        chi2 += (count - expected) * (count - expected) / expected;
    }
    EXPECT_LT(chi2, 49.7);  // 23 degrees of freedom, p = 0.001
}

TEST(RandomTest, LazyShuffleDrawsOnlyWhatIsTaken) {
    // Taking one element consumes exactly one number: r in [0, n).
    Random a(9), b(9);
    LazyShuffle<int> s({10, 20, 30, 40, 50}, a);
    const int first = *s.Next();
    // A twin generator predicts the pick: r = 2 selects the third element, 30.
    const int r = b.Range(0, 5);
    EXPECT_EQ(first, 10 * (r + 1));
    // Equal next numbers prove that creating the shuffle drew nothing and Next drew once.
    EXPECT_EQ(a.NextU64(), b.NextU64());
    EXPECT_EQ(s.Remaining(), 4u);
}

}  // namespace
