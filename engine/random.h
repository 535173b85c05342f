// The one seedable random generator of a run, and the lazy shuffle every search uses.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

// xoshiro256** seeded through splitmix64: the same seed gives the same numbers on every machine
// (the standard library's distributions do not promise that).
class Random {
public:
    explicit Random(uint64_t seed = 0x5EED) { Seed(seed); }
    void Seed(uint64_t seed);

    uint64_t NextU64();
    // Uniform integer in [min, max); min when max <= min.
    int Range(int min, int max);
    // Uniform float in [min, max); min when max <= min.
    float Range(float min, float max);
    // Uniform float in [0, 1).
    float Value();

    // Where the sequence stands: two generators with equal states give the same numbers.
    [[nodiscard]] std::array<uint64_t, 4> State() const { return {s_[0], s_[1], s_[2], s_[3]}; }

private:
    uint64_t s_[4]{};
};

// Puts a generator back where it stood when this goes out of scope: for code that only looks at
// the game but reaches code that draws numbers (a search that shuffles), so looking changes
// nothing that follows.
class KeepRandomState {
public:
    explicit KeepRandomState(Random& random) : random_(random), saved_(random) {}
    ~KeepRandomState() { random_ = saved_; }
    KeepRandomState(const KeepRandomState&) = delete;
    KeepRandomState& operator=(const KeepRandomState&) = delete;

private:
    Random& random_;
    Random saved_;
};

// A lazily evaluated uniform permutation: for k = 0 … n−1 it draws r in [k, n), yields element r
// and moves element k into slot r. Draws happen only as elements are taken, so a search that
// stops early consumes only the numbers it needed. The elements are kept in `Storage` (a vector,
// or a std::array for a fixed handful that must not allocate).
template <class T, class Storage = std::vector<T>>
class LazyShuffle {
public:
    LazyShuffle(Storage items, Random& random) : items_(std::move(items)), random_(&random) {}

    // The next element, or nullopt when all have been yielded.
    std::optional<T> Next() {
        const int n = static_cast<int>(items_.size());
        if (k_ >= n)
            return std::nullopt;
        const int r = random_->Range(k_, n);
        T picked = items_[r];
        items_[r] = std::move(items_[k_]);
        ++k_;
        return picked;
    }
    [[nodiscard]] size_t Remaining() const { return items_.size() - static_cast<size_t>(k_); }

    // Range-for support: `for (const T& x : LazyShuffle(v, rng))`.
    class Iterator {
    public:
        explicit Iterator(LazyShuffle* s) : s_(s) { Advance(); }
        Iterator() = default;
        const T& operator*() const { return *current_; }
        Iterator& operator++() {
            Advance();
            return *this;
        }
        bool operator!=(const Iterator&) const { return current_.has_value(); }

    private:
        void Advance() { current_ = s_ ? s_->Next() : std::nullopt; }
        LazyShuffle* s_ = nullptr;
        std::optional<T> current_;
    };
    Iterator begin() { return Iterator(this); }
    Iterator end() { return Iterator(); }

private:
    Storage items_;
    Random* random_;
    int k_ = 0;
};

}  // namespace engine
