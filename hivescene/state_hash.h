// A digest of the game's state, for telling two runs apart at a glance: the same seed and the same
// input give the same digest, and any real difference (a bee somewhere else, a timer further on,
// one more random number drawn) gives another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

class GameManager;

// 64-bit FNV-1a over what is fed in, in order. Numbers go in as fixed-width little-endian bytes,
// so the digest is the same on every machine.
class StateDigest {
public:
    void Bytes(const void* data, size_t size);
    void Int(int64_t value);
    void Bool(bool value) { Int(value ? 1 : 0); }
    // Its length first, so that "ab" then "c" differs from "a" then "bc".
    void Text(std::string_view text);
    // Rounded to 1/1024: a frame's movement (a bee flies 1.75 units a second) shows, the last
    // bits of float arithmetic do not. Not-a-number and the infinities have values of their own.
    void Quantised(double value);
    [[nodiscard]] uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 0xCBF29CE484222325ull;
};

// The digest as 16 lower-case hexadecimal digits.
[[nodiscard]] std::string FormatDigest(uint64_t digest);

// The state of the game: the frame count, the time scale, the loaded scenes, the
// engine's random generator, the save game's text and the open hive (its cells and what stands
// on them with their build progress, the bees with where they are and what they do, the stock,
// the capacities, the fast-forward timers and the selection). Read from the game's objects, not
// from the automation's dump, so the dump's layout does not enter into it. The wall clock is the
// world's, not the game's, and stays out: what time away did shows in the hive and the save.
[[nodiscard]] uint64_t HashGameState(engine::Engine& engine);
[[nodiscard]] std::string GameStateHash(engine::Engine& engine);
// The open hive's part of the digest alone (no clock, generator or save text).
[[nodiscard]] uint64_t HashHive(GameManager& manager);

}  // namespace game
