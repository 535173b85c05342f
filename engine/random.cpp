/*
 * Expands a seed into four state words, which NextU64 steps to feed the integer and float draws;
 * an empty range returns `min` without advancing the state.
 */
#include "engine/random.h"

namespace engine {

namespace {
uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// `k` must stay within 1 to 63, since a shift by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(uint64_t seed) {
    // Each call advances `seed` by reference, so the words differ; an all-zero state would yield
    // zeros forever.
    for (auto& s : s_)
        s = SplitMix64(seed);
}

uint64_t Random::NextU64() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    // Lemire's nearly divisionless method: unbiased for every span.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    uint64_t x = NextU64() >> 32;
    uint64_t m = x * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        // 2^32 mod span: redrawing below it leaves every result equally many x. For span 3 it is
        // 1, so only x = 0 is redrawn.
        const uint32_t threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            x = NextU64() >> 32;
            m = x * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(min + static_cast<int64_t>(m >> 32));
}

float Random::Value() {
    // 24 random bits: every value is exactly representable and strictly below 1.
    return static_cast<float>(NextU64() >> 40) * (1.0f / 16777216.0f);
}

float Random::Range(float min, float max) {
    if (!(max > min))
        return min;
    float v = min + (max - min) * Value();
    return v < max ? v : min;  // rounding can reach max for wide spans
}

}  // namespace engine
