/*
 * Turns the program's arguments into an Options struct, builds the help text and picks the default
 * data folder. ParseOptions walks the arguments once from left to right and writes each accepted
 * value straight into the caller's struct, so after an Error the struct may be half filled.
 * Options that are not given keep the values the struct came in with. The functions share no state
 * and keep none between calls.
 */
#include "app/options.h"

#include <cstdlib>

#include <fmt/format.h>

namespace app {

// Adjacent literals join into one text, so a printed line split over two of them, as the
// --data-dir default is, has its \n only in the second. The text is kept by hand: a new option in
// ParseOptions or a new script command shows up here only when it is added. Commands such as
// tapcell are not among ScriptRunner's built-in ones; they have to be registered with the runner.
std::string Usage() {
    return "Usage: combwright [options]\n"
           "\n"
           "Keep bees: grow hexagonal combs, merge alike things, harvest honey.\n"
           "\n"
           "Options:\n"
           "  --headless          run without a window or sound (needs --script)\n"
           "  --script FILE       run the automation commands in FILE ('-' reads standard input)\n"
           "  --data-dir DIR      where the save game and settings live\n"
           "                      (default: $XDG_DATA_HOME/combwright or "
           "~/.local/share/combwright)\n"
           "  --cloud-dir DIR     the folder of the local online games service (cloud saves,\n"
           "                      the leaderboard); data folders sharing it are one player's\n"
           "                      devices (default: the data folder's cloud)\n"
           "  --seed N            seed of the random generator (default: a fresh one each run)\n"
           "  --clock TIME        start the wall clock at TIME (ISO 8601, e.g. "
           "2026-12-22T10:00:00Z);\n"
           "                      it then moves with the frames\n"
           "  --scene NAME        after start-up, open scene NAME instead of the main menu\n"
           "  --font FILE         the TrueType font to draw text with (default: DejaVu Sans)\n"
           "  --renderer KIND     draw the window with SDL's 'software' renderer, or only an\n"
           "                      'accelerated' one (default: the hardware's if there is one)\n"
           "  --no-tips           never show the tutorial tips\n"
           "  --debug             offer the debug tools: cheats on the home tab, a debug panel\n"
           "                      in the hive\n"
           "  --version           print the version and exit\n"
           "  --help              print this text and exit\n"
           "\n"
           "Script commands (one a line, # starts a comment):\n"
           "  step [N]  wait SECONDS  waitscene NAME [SECONDS]\n"
           "  tap X Y  press X Y  move X Y  release  key NAME  scroll V\n"
           "  button LABEL  hold LABEL SECONDS  pressbutton LABEL (then release)\n"
           "  slider LABEL VALUE\n"
           "  advance DURATION (90s, 2h30m, 7d)  pause  resume  quit\n"
           "  screenshot FILE  dump [FILE]  echo TEXT\n"
           "  expect POINTER VALUE (a JSON pointer into the dump)  expectcount POINTER N\n"
           "  expectatleast POINTER N (a number, or a list's length)\n"
           "  expecttext TEXT  expectnotext TEXT\n"
           "  tapcell I J  presscell I J  movecell I J (the open hive's cells)\n"
           "  doubletapcell I J  dragcell I J I2 J2  tapthing KIND [N]  doubletapthing KIND [N]\n"
           "  tapbee KIND [N]  dragbee KIND N I J (the N-th live bee or thing of a kind, from 1)\n"
           "  action I J NAME  action KIND NAME  beeaction KIND N NAME (press an action)\n"
           "  place KIND I J [LEVEL]  addbee KIND [LEVEL] (put finished things and bees in)\n"
           "  openhive NAME (open the save game's hive of that name)  dismisstips\n"
           "Coordinates are in the 1080 x 1920 reference screen, origin at the top left; a cell,\n"
           "thing or bee off the screen or under the interface is not tapped: the command fails.\n";
}

// Only works out a path from the environment, afresh at each call; it does not create the folder
// or check that it exists.
std::string DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative or empty XDG_DATA_HOME is passed over, as the XDG specification asks. With
    // /srv/data the result is /srv/data/combwright.
    if (xdg && *xdg == '/')
        return std::string(xdg) + "/combwright";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.local/share/combwright";
    // With neither variable usable the path is relative, so the folder depends on the directory
    // the game was started in.
    return ".combwright";
}

// `args` must not include the program's name: at index 0 it would be refused as an unknown option.
// The last of a repeated option wins, and the first bad argument ends the parse.
ParseOutcome ParseOptions(const std::vector<std::string>& args, Options& options,
                          std::string& error) {
    // Takes the argument after the option and moves the loop's own index onto it, hence `i` by
    // reference: for --seed 7, i goes from 0 to 1 and the loop's ++i then passes over the 7. The
    // value is taken whatever it looks like, so "--script --debug" names a script called --debug.
    auto needValue = [&](size_t& i, const std::string& name, std::string& out) {
        if (i + 1 >= args.size()) {
            error = fmt::format("option {} needs a value", name);
            return false;
        }
        out = args[++i];
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string value;
        // Help and version return at once, so later arguments and the --headless check below the
        // loop do not matter; a bad argument before them still gives an Error.
        if (a == "--help" || a == "-h")
            return ParseOutcome::Help;
        if (a == "--version")
            return ParseOutcome::Version;
        if (a == "--headless") {
            options.headless = true;
        } else if (a == "--no-tips") {
            options.noTips = true;
        } else if (a == "--debug") {
            options.debug = true;
        } else if (a == "--script") {
            if (!needValue(i, a, options.script))
                return ParseOutcome::Error;
        } else if (a == "--data-dir") {
            if (!needValue(i, a, options.dataDir))
                return ParseOutcome::Error;
            // An empty folder would quietly mean the player's own data folder.
            if (options.dataDir.empty()) {
                error = "--data-dir needs a folder, not an empty text";
                return ParseOutcome::Error;
            }
        } else if (a == "--cloud-dir") {
            if (!needValue(i, a, options.cloudDir))
                return ParseOutcome::Error;
            // An empty cloudDir stands for the default folder, so an empty value, say from an
            // unset shell variable, is refused instead of being taken as that default.
            if (options.cloudDir.empty()) {
                error = "--cloud-dir needs a folder, not an empty text";
                return ParseOutcome::Error;
            }
        } else if (a == "--scene") {
            if (!needValue(i, a, options.scene))
                return ParseOutcome::Error;
        } else if (a == "--font") {
            if (!needValue(i, a, options.font))
                return ParseOutcome::Error;
        } else if (a == "--renderer") {
            if (!needValue(i, a, options.renderer))
                return ParseOutcome::Error;
            // The field's empty default means no preference, but an empty value given here is an
            // error: leaving the option out is the way to get the default.
            if (options.renderer != "software" && options.renderer != "accelerated") {
                error = fmt::format("--renderer takes software or accelerated, not '{}'",
                                    options.renderer);
                return ParseOutcome::Error;
            }
        } else if (a == "--seed") {
            if (!needValue(i, a, value))
                return ParseOutcome::Error;
            char* end = nullptr;
            // strtoull sets errno on overflow but does not clear it on success, so a stale ERANGE
            // would make a good seed fail.
            errno = 0;
            const unsigned long long seed = std::strtoull(value.c_str(), &end, 10);
            // Each test catches a case strtoull lets through: an empty text reads as 0 with `end`
            // at its terminator, "-1" wraps to 18446744073709551615, "12x" stops at the x, and
            // 18446744073709551616 is one too large and sets ERANGE.
            if (value.empty() || value[0] == '-' || *end != '\0' || errno == ERANGE) {
                error = fmt::format("--seed takes a whole number, not '{}'", value);
                return ParseOutcome::Error;
            }
            options.seed = seed;
        } else if (a == "--clock") {
            if (!needValue(i, a, value))
                return ParseOutcome::Error;
            // The result goes straight into the option, whose empty state then doubles as the sign
            // of failure.
            options.clock = engine::ParseIsoDateTime(value);
            if (!options.clock) {
                error = fmt::format(
                    "--clock takes an ISO 8601 time such as 2026-12-22T10:00:00Z, "
                    "not '{}'",
                    value);
                return ParseOutcome::Error;
            }
        } else {
            error = fmt::format("unknown option '{}'", a);
            return ParseOutcome::Error;
        }
    }
    // Checked after the loop so that --headless and --script may come in either order. A --script
    // with an empty value counts as none.
    if (options.headless && options.script.empty()) {
        error = "--headless needs --script FILE: without a window there is nobody to play";
        return ParseOutcome::Error;
    }
    return ParseOutcome::Run;
}

}  // namespace app
