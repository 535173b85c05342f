/*
 * Drives the game in this process with seeded random script commands and tests the dumped state
 * after the steps. Play opens one session per start of the game, asks Player::Next for a step
 * chosen from the current dump, runs its commands through the session's script runner, and gives a
 * fresh dump to CheckDump. The texts that come back end the run or, with keepGoing, go to the log.
 * The player and its random generator live across starts, as does the wall time. The step's text
 * is put in a global buffer before it runs, so a signal handler can still print it.
 */
#include "tests/random_play/random_play.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <utility>

#include <fmt/format.h>

#include "app/app.h"
#include "app/script.h"
#include "engine/engine.h"
#include "hivescene/debug_panels.h"
#include "hivescene/game_manager.h"
#include "menu/dressing_room.h"
#include "menu/main_menu.h"
#include "record/game_loader.h"
#include "record/game_time.h"
#include "run/common.h"
#include "run/startup_scenes.h"
#include "services/play_games_manager.h"
#include "tests/support/game_session.h"
#include "ui/tips.h"
#include "upgrades/upgrade_helper.h"

// Present only when a sanitizer runtime is linked in.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace random_play {

namespace {

using Json = nlohmann::ordered_json;

// The number at `key` of `j`, or nullopt when there is none.
std::optional<double> NumberAt(const Json& j, const char* key) {
    // contains() has to come first, because operator[] on a const Json must not be given a missing
    // key. Null, text and absent values read as no number, so the rules built on this skip them.
    if (!j.is_object() || !j.contains(key) || !j[key].is_number())
        return std::nullopt;
    return j[key].get<double>();
}

// `where` is put straight in front of the key, so it carries its own separator: "Resources/" and
// "Nectar" give "Resources/Nectar is -3". Zero passes, and so does a value that is not there.
void NotNegative(const Json& j, const char* key, const std::string& where,
                 std::vector<std::string>& breaks) {
    if (auto v = NumberAt(j, key); v && *v < 0)
        breaks.push_back(fmt::format("{}{} is {}", where, key, *v));
}

// The stored record of a hive: no negative stock, one thing a cell.
void CheckRecord(const Json& hive, std::vector<std::string>& breaks) {
    const std::string where =
        fmt::format("stored hive \"{}\": ", hive.value("Name", std::string()));
    NotNegative(hive, "HarvestsLeft", where, breaks);
    // A record without progress has had its harvests checked and holds no cells to compare.
    if (!hive.contains("HiveProgress") || !hive["HiveProgress"].is_object())
        return;
    const Json& p = hive["HiveProgress"];
    NotNegative(p, "HoneyCount", where, breaks);
    if (p.contains("Resources"))
        for (const char* key : {"BeesWax", "BeeBread", "Nectar"})
            NotNegative(p["Resources"], key, where + "Resources/", breaks);
    // One map serves the four lists, so a cell is caught both when two lists claim it and when one
    // list names it twice. It remembers which list came first.
    std::map<std::pair<int, int>, std::string> taken;
    for (const char* list : {"Buildings", "Items", "Larvae", "InProgressScaffolds"}) {
        if (!p.contains(list) || !p[list].is_array())
            continue;
        for (const Json& thing : p[list]) {
            const auto i = NumberAt(thing, "i"), j = NumberAt(thing, "j");
            // A thing without both coordinates is passed over rather than counted at a made-up
            // cell.
            if (!i || !j)
                continue;
            const std::pair cell{static_cast<int>(*i), static_cast<int>(*j)};
            // emplace leaves an existing entry as it was, so `at` points to the first holder. A
            // third thing in the same cell is also reported against that first one.
            const auto [at, fresh] = taken.emplace(cell, list);
            if (!fresh)
                breaks.push_back(fmt::format("{}cell ({}, {}) holds two things ({} and {})", where,
                                             cell.first, cell.second, at->second, list));
        }
    }
}

// The open hive: one entry a cell, stock within [0, capacity], one bee an identity. The
// garden's flowers give wax past the capacity, one at a time: `waxGiven` of it may stand above.
void CheckOpenHive(const Json& hive, double waxGiven, std::vector<std::string>& breaks) {
    const std::string where = "open hive: ";
    // The const operator[] needs its key, so the dump of an open hive must carry both "resources"
    // and "capacities".
    const Json& stock = hive["resources"];
    const Json& caps = hive["capacities"];
    for (auto [key, cap] :
         {std::pair{"BeesWax", "WaxMax"}, {"BeeBread", "BreadMax"}, {"Nectar", "NectarMax"}}) {
        NotNegative(stock, key, where, breaks);
        const auto have = NumberAt(stock, key), most = NumberAt(caps, cap);
        // The allowance goes to wax alone: with a capacity of 30 and 5 given, 35 passes and 36
        // breaks the rule. Stock exactly at its capacity is allowed.
        const double above = std::string_view(key) == "BeesWax" ? waxGiven : 0.0;
        if (have && most && *have > *most + above)
            breaks.push_back(
                fmt::format("{}{} is {}, above its capacity {}", where, key, *have, *most));
    }
    NotNegative(hive, "honey", where, breaks);
    NotNegative(hive, "population", where, breaks);
    std::set<std::pair<int, int>> cells;
    // value() gives a copy, or the empty array when the key is missing, and the loop keeps that
    // temporary alive until it ends.
    for (const Json& c : hive.value("cells", Json::array())) {
        const auto i = NumberAt(c, "i"), j = NumberAt(c, "j");
        if (!i || !j)
            continue;
        if (!cells.emplace(static_cast<int>(*i), static_cast<int>(*j)).second)
            breaks.push_back(fmt::format("{}cell ({}, {}) is listed twice", where, *i, *j));
        // A missing "zoned" counts as false. The rule runs one way: a taken cell may be empty, but
        // a thing may not stand in a cell that is not taken.
        if (c.contains("thing") && c["thing"].is_object() && !c.value("zoned", false))
            breaks.push_back(fmt::format("{}cell ({}, {}) holds a {} but is not taken", where, *i,
                                         *j, c["thing"].value("kind", std::string())));
    }
    std::set<std::string> ids;
    for (const Json& b : hive.value("bees", Json::array())) {
        // Bees without an id read as "", so two of them count as one identity and break the rule.
        const std::string id = b.value("id", std::string());
        if (!ids.insert(id).second)
            breaks.push_back(fmt::format("{}two bees are {}", where, id));
    }
}

// Matched as a prefix, so whatever reason follows it in the menu's text does not matter.
constexpr std::string_view kNotOpened = "This hive could not be opened";

}  // namespace

// Gathers the broken rules instead of stopping at the first, so one dump can give several texts. A
// "save" or "hive" that is absent or null is skipped, but "ui" is read directly and must be there.
std::vector<std::string> CheckDump(const Json& dump) {
    std::vector<std::string> breaks;
    static const std::set<std::string> kScenes = {
        game::kStartScene, game::MainMenuScript::MainMenuSceneName,
        game::MainMenuScript::GameSceneName, game::MainMenuScript::PachinkoSceneName};
    const std::string scene = dump.value("scene", std::string());
    if (!kScenes.contains(scene))
        breaks.push_back(fmt::format("the scene shown is \"{}\"", scene));
    // Every scene the game loads over another: the beekeeper's tips and the dressing room.
    static const std::set<std::string> kOverlays = {
        std::string(game::kTipSceneName),
        std::string(game::SkinPickerHelper::DressingRoomSceneName)};
    // The type is tested before get(), which throws on anything but a string. dump() prints the
    // value as JSON, so the name appears in quotes in the message.
    for (const Json& overlay : dump.value("overlays", Json::array()))
        if (!overlay.is_string() || (!kOverlays.contains(overlay.get<std::string>()) &&
                                     !kScenes.contains(overlay.get<std::string>())))
            breaks.push_back(fmt::format("an overlay {} is shown", overlay.dump()));
    // Random play never writes a record by hand: every hive it opens, the game stored itself.
    for (const Json& text : dump["ui"].value("texts", Json::array()))
        if (text.is_string() && text.get<std::string>().starts_with(kNotOpened))
            breaks.push_back(fmt::format("the menu says \"{}\"", text.get<std::string>()));
    if (dump.contains("save") && dump["save"].is_object()) {
        const Json& save = dump["save"];
        NotNegative(save, "PremiumCurrency", "the save game's ", breaks);
        if (save.contains("CurrentRunData")) {
            const Json& run = save["CurrentRunData"];
            for (const char* key : {"CurrentHoney", "SwarmCount", "SmokeCount"})
                NotNegative(run, key, "the save game's ", breaks);
            for (const Json& hive : run.value("PruchasedHives", Json::array()))
                CheckRecord(hive, breaks);
        }
    }
    // waxGiven lies in the dump's "garden", outside the hive, so it is passed along; without a
    // garden the allowance is 0.
    if (dump.contains("hive") && dump["hive"].is_object())
        CheckOpenHive(
            dump["hive"],
            dump.contains("garden") ? NumberAt(dump["garden"], "waxGiven").value_or(0.0) : 0.0,
            breaks);
    return breaks;
}

namespace {

// A script word as the script runner reads it back.
std::string Quoted(const std::string& word) {
    // An empty word needs quotes or it would vanish from the line, and a space, tab, quote,
    // backslash or # would change how the line splits. For example, Open stays bare, while Hive 1
    // is written "Hive 1".
    if (!word.empty() && word.find_first_of(" \t\"\\#") == std::string::npos)
        return word;
    std::string out = "\"";
    for (char c : word) {
        // The backslash is escaped as well, or one in the word would be read as the start of an
        // escape.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Joins one command's words with spaces. An empty first word still leaves `out` non-empty, since
// Quoted turns it into two quotes, so the separator after it is kept.
std::string Line(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words)
        out += (out.empty() ? "" : " ") + Quoted(w);
    return out;
}

// The random player: picks the next step from what the dump shows.
class Player {
public:
    // Seeded once, so the same seed met by the same dumps gives the same steps. The standard
    // distributions may differ between library implementations, so a seed need not play alike on
    // another one.
    explicit Player(uint64_t seed) : rng_(seed) {}

    // A step: one or more script commands. "restart" alone quits and starts the game again.
    std::vector<std::vector<std::string>> Next(const Json& dump) {
        const std::string scene = dump.value("scene", std::string());
        const bool inHive = dump.contains("hive") && dump["hive"].is_object();
        // Past 2200 the time away stays short: the calendar's own end is not what is played.
        const std::string wall = dump.value("wallClock", std::string());
        // Comparing the first four characters as text orders four-digit years as numbers would:
        // "2199" is below "2200", "2345" above. A missing or short clock leaves the flag false.
        lateInTime_ = wall.size() >= 4 && wall.substr(0, 4) >= "2200";
        // The chance is drawn only while a tip is up, so the dump also decides how many random
        // numbers a step uses. In the other half of cases the player acts with the tip still
        // showing.
        if (!dump["tip"].is_null() && Chance(0.5))
            return {{"key", "escape"}};
        // A case that cannot apply, or whose chance fails, breaks out of the switch and a new
        // number is drawn. The loop ends because cases 10 to 15 return whatever the dump holds.
        // The number of case labels is the weight: pressing a button has 5 of 20.
        for (;;) {
            switch (Below(20)) {
                case 0:
                case 1:
                case 2:
                case 3:
                case 4:
                    if (auto label = AnyButton(dump, true))
                        return {{"button", *label}};
                    break;
                case 5:
                    if (auto label = AnyButton(dump, true))
                        return {{"hold", *label, Seconds(0.3, 3.0)}};
                    break;
                case 6:
                    // Buttons that are not interactable are picked here too, and the press lasts
                    // some frames before its release.
                    if (auto label = AnyButton(dump, false))
                        return {{"pressbutton", *label}, {"step", Frames(1, 90)}, {"release"}};
                    break;
                case 7:
                case 8:
                    if (inHive)
                        return CellGesture(dump["hive"]);
                    break;
                case 9:
                    // With no bees, or no cell to drag one to, there is no gesture and another
                    // kind of step is drawn.
                    if (inHive)
                        if (auto bee = BeeGesture(dump["hive"]))
                            return *bee;
                    break;
                case 10: {
                    const auto [x, y] = AnyPoint();
                    if (Chance(0.7))
                        return {{"tap", x, y}};
                    const auto [x2, y2] = AnyPoint();
                    return {{"press", x, y},
                            {"step", Frames(1, 40)},
                            {"move", x2, y2},
                            {"step", Frames(1, 10)},
                            {"release"}};
                }
                case 11: {
                    static const char* const kKeys[] = {"escape", "w", "a", "s",
                                                        "d",      "q", "e", "space"};
                    return {{"key", kKeys[Below(std::size(kKeys))]}};
                }
                case 12:
                    return {{"scroll", Chance(0.5) ? "1" : "-1"}};
                case 13:
                case 14:
                    return {{"step", Frames(1, 120)}};
                case 15:
                    return {{"wait", Seconds(0.5, 40.0)}};
                case 16:
                    if (Chance(0.3))
                        return {{"advance", Away()}};
                    break;
                case 17:
                    // Leaves the hive, lets time pass, then opens a hive again from the menu. Play
                    // stops a step at its first refused command, so when "Back" is refused the
                    // rest is not tried.
                    if (scene == game::MainMenuScript::GameSceneName && Chance(0.5))
                        return {{"button", "Back"},     {"step", Frames(1, 60)},
                                {"advance", Away()},    {"step", Frames(1, 30)},
                                {"button", "Hives"},    {"button", "Open"},
                                {"step", Frames(2, 60)}};
                    break;
                case 18:
                    if (Chance(0.3))
                        return {{"pause"}, {"advance", Away()}, {"resume"}, {"step", "2"}};
                    break;
                case 19:
                    // About one draw in 400 (1/20 times 0.05). Play handles this word itself and
                    // sends the script runner "quit" instead.
                    if (Chance(0.05))
                        return {{"restart"}};
                    break;
            }
        }
    }

    // Gives 0 to n - 1. `n` must be at least 1, since 0 would wrap round to the largest size_t;
    // callers that pass a container's size first check that it is not empty.
    size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

private:
    std::string Frames(int least, int most) {
        return fmt::format("{}", std::uniform_int_distribution<int>(least, most)(rng_));
    }
    std::string Seconds(double least, double most) {
        return fmt::format("{:.2f}", std::uniform_real_distribution<double>(least, most)(rng_));
    }
    // Time away: mostly minutes to days, now and then years.
    std::string Away() {
        // Late in time the draw covers cases 0 to 3 only, so at most 48 hours. Otherwise one draw
        // in six is for years, from 365 to 3650 days.
        switch (Below(lateInTime_ ? 4 : 6)) {
            case 0:
                return fmt::format("{}s", 1 + Below(59));
            case 1:
            case 2:
                return fmt::format("{}m", 1 + Below(120));
            case 3:
                return fmt::format("{}h", 1 + Below(48));
            case 4:
                return fmt::format("{}d", 1 + Below(30));
            default:
                return fmt::format("{}d", 365 * (1 + Below(10)));
        }
    }
    // Braces evaluate their parts from left to right, so x is drawn before y, which a repeatable
    // run relies on.
    std::pair<std::string, std::string> AnyPoint() {
        return {fmt::format("{}", Below(1080)), fmt::format("{}", Below(1920))};
    }
    // With `usable` false the disabled buttons count too; a missing "interactable" reads as
    // disabled. A label that stands on two buttons is twice as likely to be picked.
    std::optional<std::string> AnyButton(const Json& dump, bool usable) {
        std::vector<std::string> labels;
        for (const Json& b : dump["ui"]["buttons"])
            if (!usable || b.value("interactable", false))
                labels.push_back(b.value("label", std::string()));
        if (labels.empty())
            return std::nullopt;
        return labels[Below(labels.size())];
    }
    // A cell of the open hive, as the script's commands name it.
    std::optional<std::pair<std::string, std::string>> Cell(const Json& hive) {
        const Json& cells = hive["cells"];
        if (!cells.is_array() || cells.empty())
            return std::nullopt;
        const Json& c = cells[Below(cells.size())];
        return std::pair{fmt::format("{}", c.value("i", 0)), fmt::format("{}", c.value("j", 0))};
    }
    // Taps, double taps and drags between cells, through the pointer as a player's finger. A
    // cell off the screen or under the interface is refused, as a finger could not reach it.
    std::vector<std::vector<std::string>> CellGesture(const Json& hive) {
        const auto from = Cell(hive);
        // Without cells a plain "step" comes back, so the caller has a command to run in this case
        // too.
        if (!from)
            return {{"step"}};
        const auto& [i, j] = *from;
        switch (Below(3)) {
            case 0:
                return {{"tapcell", i, j}};
            case 1:
                return {{"doubletapcell", i, j}};
            default: {
                // This second pick needs no check, because the same hive has just given `from`. It
                // may be the same cell again, which makes a drag that ends where it began.
                const auto [i2, j2] = *Cell(hive);
                return {{"dragcell", i, j, i2, j2}};
            }
        }
    }
    // A tap on a bee, or a bee dragged onto a cell.
    std::optional<std::vector<std::vector<std::string>>> BeeGesture(const Json& hive) {
        const Json& bees = hive["bees"];
        if (!bees.is_array() || bees.empty())
            return std::nullopt;
        const Json& bee = bees[Below(bees.size())];
        const std::string kind = bee.value("type", std::string());
        // The script names a bee by its kind and its place among that kind, counted from 1. With a
        // queen and then two workers, picking the last gives "WorkerBee" and 2.
        int n = 0;
        for (const Json& b : bees) {
            if (b.value("type", std::string()) == kind)
                ++n;
            // Compares addresses, which works because `bee` refers into the same array the loop
            // walks. The count comes first, so the picked bee is included.
            if (&b == &bee)
                break;
        }
        if (Chance(0.6))
            return std::vector<std::vector<std::string>>{{"tapbee", kind, fmt::format("{}", n)}};
        const auto to = Cell(hive);
        if (!to)
            return std::nullopt;
        return std::vector<std::vector<std::string>>{
            {"dragbee", kind, fmt::format("{}", n), to->first, to->second}};
    }

    // The player's choices all draw from this one generator, so adding, removing or reordering a
    // draw changes what an existing seed plays from there on.
    std::mt19937_64 rng_;
    bool lateInTime_ = false;
};

// What a dying run still says: the seed, the step and its commands.
char gLastStep[2048] = "";

// Runs inside a signal handler or a sanitizer's callback, so it allocates nothing and uses no
// streams: it writes a static buffer straight to standard error.
void SayLastStep() {
    static volatile sig_atomic_t said = 0;
    if (said)
        return;  // a sanitizer's call back and then its abort
    said = 1;
    [[maybe_unused]] ssize_t ignored = ::write(2, gLastStep, std::strlen(gLastStep));
}

// The default action is put back before the signal is raised again, so the process ends by that
// signal and its exit status shows it. Without the reset the raise would lead back here.
void OnFatalSignal(int sig) {
    SayLastStep();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

}  // namespace

Outcome Play(const Options& options, std::ostream& log) {
    Outcome outcome;
    const std::optional<engine::WallTime> start = engine::ParseIsoDateTime(options.clock);
    // The one return before the end, placed before the signal handlers are installed. Later
    // failures break out of the loops instead, so the handlers are put back below.
    if (!start) {
        outcome.failure = fmt::format("the clock '{}' does not read", options.clock);
        return outcome;
    }
    // A sanitizer reports its own faults, then calls back; other deaths come as signals.
    std::vector<std::pair<int, void (*)(int)>> previous;
    // std::signal returns the handler it replaces, which is kept so that the caller gets its own
    // back when the run is over.
    previous.emplace_back(SIGABRT, std::signal(SIGABRT, OnFatalSignal));
    // A weak symbol that nothing defines has a null address, so this test must come before the
    // call. With a sanitizer present the memory and arithmetic signals are left to it.
    if (__sanitizer_set_death_callback) {
        __sanitizer_set_death_callback(SayLastStep);
    } else {
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
            previous.emplace_back(sig, std::signal(sig, OnFatalSignal));
    }

    Player player(options.seed);
    std::set<std::string> seen;
    engine::WallTime now = *start;
    const double limit = options.gameHours * 3600.0;
    // Tested before each start and each step, so a step limit is met exactly, while the time limit
    // can be passed by the length of the last step.
    auto done = [&] {
        return outcome.gameSeconds >= limit ||
               (options.maxSteps > 0 && outcome.steps >= options.maxSteps);
    };
    while (outcome.failure.empty() && !done()) {
        ++outcome.starts;
        // `starts` has already gone up, so with seed 11 the first start runs the engine on 12 and
        // the second on 13. The script's header records this number for the replay.
        const uint64_t engineSeed = options.seed + static_cast<uint64_t>(outcome.starts);
        std::ofstream script;
        if (!options.scriptPrefix.empty()) {
            const std::string path =
                fmt::format("{}{}.script", options.scriptPrefix, outcome.starts);
            script.open(path, std::ios::trunc);
            script << fmt::format(
                "# Random play, seed {}, start {} of the game. Replay with\n"
                "# combwright --headless --seed {} --clock {} --data-dir DATA{}{} --script {}\n"
                "# on the data folder the previous start left (a new one for start 1).\n",
                options.seed, outcome.starts, engineSeed, engine::FormatIsoDateTime(now),
                options.debugTools ? " --debug" : "", options.tips ? "" : " --no-tips", path);
        }
        std::string error;
        // Hides the wall time of the same name above; from here on the current time is in `now`.
        test_support::SessionOptions start;
        start.dataDir = options.dataDir;
        start.seed = engineSeed;
        start.start = now;
        start.render = options.render;
        start.tips = options.tips;
        start.debugTools = options.debugTools;
        start.utcLocalTime = false;
        test_support::GameSession session(start, error);
        if (!session.Started()) {
            outcome.failure = "the game did not start: " + error;
            break;
        }
        engine::Engine& engine = session.Engine();
        const double before = outcome.gameSeconds;
        // Runs one command and tells whether the game took it. A refusal is counted but is no
        // failure, and goes into the script as a comment so that a replay passes over it. An
        // exception sets the failure, which ends the run.
        auto run = [&](const std::vector<std::string>& words) {
            std::string why;
            bool ok = false;
            try {
                ok = session.Runner().Execute(words, why);
            } catch (const std::exception& e) {
                outcome.failure = fmt::format("the game failed: {}", e.what());
                return false;
            }
            if (!ok) {
                ++outcome.refused;
                if (script.is_open())
                    script << "# refused: " << Line(words) << "  (" << why << ")\n";
                return false;
            }
            if (script.is_open())
                script << Line(words) << "\n";
            // Only advances that were accepted count as time away: "2m" adds 120 seconds.
            if (words[0] == "advance")
                if (auto d = engine::ParseDuration(words[1]))
                    outcome.awaySeconds += std::chrono::duration<double>(*d).count();
            return true;
        };
        if (!run({"waitscene", game::MainMenuScript::MainMenuSceneName, "10"})) {
            // An exception has already left its own text, which must not be overwritten by this
            // more general one.
            if (outcome.failure.empty())
                outcome.failure =
                    fmt::format("start {}: the main menu did not open", outcome.starts);
            break;
        }
        // From the second start on, the save game read here is what the game itself wrote in the
        // same data folder.
        if (!game::GameLoader::LoadProblem().empty()) {
            outcome.failure = fmt::format("start {}: the game could not read its own save game: {}",
                                          outcome.starts, game::GameLoader::LoadProblem());
            break;
        }
        bool restart = false;
        while (!restart && outcome.failure.empty() && !done()) {
            const auto step = player.Next(app::DumpState(engine));
            ++outcome.steps;
            std::string commands;
            for (const auto& words : step)
                commands += (commands.empty() ? "" : "; ") + Line(words);
            // Filled before the commands run, so a crash in the middle of them still names this
            // step. A text too long for the buffer is cut, but it stays terminated.
            std::snprintf(gLastStep, sizeof gLastStep,
                          "random play: seed %llu, step %ld (start %ld): %s\n",
                          static_cast<unsigned long long>(options.seed), outcome.steps,
                          outcome.starts, commands.c_str());
            // The player reads the state before and after each step; so does the replay, in
            // case reading it changes anything.
            if (script.is_open())
                script << "# step " << outcome.steps << "\ndump /dev/null\n";
            if (step[0][0] == "restart") {
                run({"quit"});
                restart = true;
            } else {
                // Later commands build on earlier ones, as a release does on its press, so the
                // first refusal ends the step.
                for (const auto& words : step)
                    if (!run(words))
                        break;
            }
            // Flushed at each step, so that a later crash does not lose the steps already written.
            if (script.is_open())
                script.flush();
            // Set from the total before this start, not added to, because the engine's clock
            // already covers all of this session's steps.
            outcome.gameSeconds = before + engine.RealTime();
            // A step can also make the game quit by itself; that leads to a new start just as a
            // drawn restart does.
            restart |= engine.QuitRequested();
            if (!outcome.failure.empty()) {
                outcome.failure = std::string(gLastStep) + outcome.failure;
                break;
            }
            if (script.is_open())
                script << "dump /dev/null\n";
            std::vector<std::string> breaks = CheckDump(app::DumpState(engine));
            if (options.keepGoing) {
                // The predicate records new texts and drops known ones in a single pass. Texts
                // carry their values, so "honey is -1" and "honey is -2" count as two.
                std::erase_if(breaks,
                              [&seen](const std::string& b) { return !seen.insert(b).second; });
                for (const std::string& b : breaks)
                    log << gLastStep << "broken after the step:\n  " << b << "\n";
                outcome.breaks += static_cast<long>(breaks.size());
                // Emptied so that the check below does not turn logged breaks into a failure.
                breaks.clear();
            }
            if (!breaks.empty()) {
                std::string all;
                for (const std::string& b : breaks)
                    all += "  " + b + "\n";
                outcome.failure = fmt::format("{}broken after the step:\n{}", gLastStep, all);
            }
            if (outcome.steps % 1000 == 0)
                log << fmt::format("random play: seed {}: {} steps, {:.2f} game hours, start {}\n",
                                   options.seed, outcome.steps, outcome.gameSeconds / 3600,
                                   outcome.starts);
        }
        // Read while the session still lives. It includes the time away, so the next start begins
        // at the moment this one ended.
        now = engine.Wall().UtcNow();
    }
    for (const auto& [sig, handler] : previous)
        std::signal(sig, handler);
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(nullptr);
    if (!outcome.failure.empty())
        log << outcome.failure;
    return outcome;
}

}  // namespace random_play
