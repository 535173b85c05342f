// The tap study: how many of the taps a player makes on each screen of the game are answered.
// Every button, tab, counter, card picture, resource label, lab category, kind of cell and thing
// of a screen is tapped once, each in a fresh start of the game, and the run is compared with
// the same run left untouched: a tap is answered when the interface the dump describes changes,
// or when more than a few pixels of the frame differ half a second later. The study itself
// lives in tap_study_main.cpp; this is its judgement and its report, kept apart to be tested.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tap_study {

using Json = nlohmann::ordered_json;

// More differing pixels than this make a tap answered.
inline constexpr size_t kPixelThreshold = 200;

// What the player is shown, from the automation dump: the scene and the overlays over it, the
// tip line, the toast line that answers a tap, every visible button, text and slider, the notice of
// a failed save, and where the dump has them the open tab, the lab's category, the dressing room's
// middle skin, the hive's selection, the garden walker selected and whether the time-away panel is
// open. What the game does behind the screen (its hash, the save game, the hive's cells) is left
// out.
[[nodiscard]] Json InterfaceState(const Json& dump);

// How the tapped state differs from the untouched one, in a few words, the first differences
// first ("scene Main -> GameScene", "texts +\"Lab Unlocked\"", "\"Buy\" greyed out"); "" when
// they are the same.
[[nodiscard]] std::string StateDifference(const Json& untouched, const Json& tapped);

// A drawn frame: 32-bit pixels, row after row.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// The pixels that differ between two frames; every pixel of the larger when their sizes differ.
[[nodiscard]] size_t DifferentPixels(const Frame& a, const Frame& b);

struct Verdict {
    bool answered = false;
    // Why: the interface's difference, else the pixels that differ.
    std::string why;
};

// Answered when the interface states differ or more than `threshold` pixels do.
[[nodiscard]] Verdict Judge(const Json& untouched, const Json& tapped, size_t differentPixels,
                            size_t threshold = kPixelThreshold);

// One tap of the study and what came of it.
struct Tap {
    std::string label;  // what was tapped ("Settings", "Items/Lavender", "HiveBeesWax (21, 22)")
    std::string kind;   // tab, button, hold, resource, slider, category, picture, counter,
                        // label, cell, thing, bee, walker, garden
    float x = 0;        // where, in the 1080 x 1920 reference screen
    float y = 0;
    std::string landsOn;  // what the tap point holds before the tap ("Button \"Open\"", "world")
    bool answered = false;
    std::string why;
    size_t pixels = 0;  // differing pixels half a second later
};

struct Screen {
    std::string name;
    std::vector<Tap> taps;
    // Empty, or why the screen's figures cannot be trusted (the untouched run did not repeat,
    // the screen was not reached).
    std::string problem;
};

// Per screen a table (target, kind, answered or dead, why) and its dead share; then the totals.
[[nodiscard]] std::string Table(const std::vector<Screen>& screens);
// The same as JSON: {"screens": [{"name", "problem", "taps": [...], "dead"}], "taps", "dead",
// "shareDead"}.
[[nodiscard]] Json ToJson(const std::vector<Screen>& screens);

}  // namespace tap_study
