// Whole-number arithmetic that stops at the ends of int instead of overflowing: for counters
// and prices that come from stored files, where any value can turn up.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

[[nodiscard]] constexpr int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    return sum;
}

[[nodiscard]] constexpr int SaturatingMul(int a, int b) {
    int product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return (a < 0) == (b < 0) ? std::numeric_limits<int>::max()
                                  : std::numeric_limits<int>::min();
    return product;
}

[[nodiscard]] constexpr int SaturatingSub(int a, int b) {
    int difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        return b < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    return difference;
}

// The whole part of `v`, held at the ends of int; a value that is not a number counts as too
// large.
[[nodiscard]] inline int SaturatingTrunc(double v) {
    constexpr double kTop = static_cast<double>(std::numeric_limits<int>::max());
    constexpr double kBottom = static_cast<double>(std::numeric_limits<int>::min());
    if (!(v < kTop))
        return std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::max(v, kBottom)));
}

}  // namespace engine
