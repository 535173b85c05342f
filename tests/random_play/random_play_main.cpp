// combwright_random_play: the random player as a program (see random_play.h). The unit tests
// compile this file empty.
#if defined(COMBWRIGHT_RANDOM_PLAY_MAIN)

#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

#include <fmt/format.h>

#include "tests/random_play/random_play.h"

namespace {

// Prints to standard error and returns 2, so main can hand the result straight back; 1 stays
// reserved for a run that failed or broke a rule.
int Usage() {
    std::cerr
        << "Usage: combwright_random_play [--seed N] [--hours H] [--steps N] [--render]\n"
           "           [--no-debug] [--no-tips] [--keep-going] [--out DIR]\n"
           "Plays the game at random for H game hours of frames (0.25) or N steps, checking the\n"
           "state after every step; the steps of each start of the game are written to\n"
           "DIR/start-N.script and the game's files to DIR/data (DIR: a new temporary folder).\n"
           "Exits 1 with the seed and the step when a rule breaks or the game fails; with\n"
           "--keep-going, a broken rule is told once and play goes on.\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    random_play::Options options;
    // Drawn before the arguments are read, so that --seed replaces it.
    options.seed = std::random_device{}();
    std::string out;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            // An option that takes a value matches only when another argument follows it; a
            // trailing "--seed" falls through to the usage text.
            const bool hasValue = i + 1 < argc;
            if (arg == "--seed" && hasValue) {
                options.seed = std::stoull(argv[++i]);
            } else if (arg == "--hours" && hasValue) {
                options.gameHours = std::stod(argv[++i]);
            } else if (arg == "--steps" && hasValue) {
                options.maxSteps = std::stol(argv[++i]);
                // With --steps alone, the default quarter hour could end the run first, so the
                // hours are put out of reach. Hours given as another value stay: "--hours 1
                // --steps 500" stops at whichever comes first.
                if (options.gameHours == 0.25)
                    options.gameHours = 1e9;
            } else if (arg == "--render") {
                options.render = true;
            } else if (arg == "--no-debug") {
                options.debugTools = false;
            } else if (arg == "--keep-going") {
                options.keepGoing = true;
            } else if (arg == "--no-tips") {
                options.tips = false;
            } else if (arg == "--out" && hasValue) {
                out = argv[++i];
            } else {
                return Usage();
            }
        }
    } catch (const std::exception&) {
        // The number parsers throw on text that is no number and on values out of range; both end
        // here.
        return Usage();
    }
    if (out.empty())
        out = (std::filesystem::temp_directory_path() /
               fmt::format("combwright-random-play-{}", options.seed))
                  .string();
    // Files left by an earlier run with the same seed or folder must go first, because the game's
    // data folder should start empty.
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    options.dataDir = out + "/data";
    options.scriptPrefix = out + "/start-";

    // Told before play begins, so the seed is known even if the game crashes the process.
    std::cerr << fmt::format(
        "random play: seed {}, up to {} game hours{}, in {}\n", options.seed, options.gameHours,
        options.maxSteps ? fmt::format(" or {} steps", options.maxSteps) : "", out);
    const auto began = std::chrono::steady_clock::now();
    const random_play::Outcome o = random_play::Play(options, std::cerr);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // Seconds become hours and days here: 5400 game seconds show as 1.50. A failure is named ahead
    // of any count of broken rules.
    std::cerr << fmt::format(
        "random play: seed {}: {} steps ({} refused), {:.2f} game hours in frames, {:.1f} days "
        "away, {} starts, {:.1f} s: {}\n",
        options.seed, o.steps, o.refused, o.gameSeconds / 3600, o.awaySeconds / 86400, o.starts,
        seconds,
        !o.failure.empty() ? "FAILED"
        : o.breaks         ? fmt::format("{} rules broken", o.breaks)
                           : "no rule broken");
    // Both are checked because with --keep-going broken rules are counted while the failure text
    // can stay empty.
    return o.failure.empty() && o.breaks == 0 ? 0 : 1;
}

#endif
