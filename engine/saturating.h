// Whole-number arithmetic that stops at the ends of int instead of overflowing: for counters
// and prices that come from stored files, where any value can turn up.
#pragma once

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

}  // namespace engine
