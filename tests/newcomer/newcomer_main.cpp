// combwright_newcomer: a new player as a program. It starts a new game in this process and plays
// it the way a newcomer does: it reads every tip line (a few seconds each) and taps what the tip
// names, then follows the goal shown, tapping what the goal's ring points at. When the goal points
// at nothing it does the chores the tips taught (collect wax and nectar, build a house when the
// hive is full, expand the comb, open or unlock a hive), and otherwise waits. When nothing moves
// for a while it leaves the game once for the time the game says (an hour when it says nothing)
// and comes back. It writes down when it reaches each milestone (minutes of play, time away,
// taps), every research bought, and the script of its commands, and fails when it misses a
// milestone or the first upgrade comes later than the bound. The unit tests compile this file
// empty.
#if defined(COMBWRIGHT_NEWCOMER_MAIN)

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/clock.h"
#include "map/hex_coords.h"
#include "record/game_loader.h"
#include "record/save_data.h"
#include "tests/support/game_session.h"
#include "ui/goal_strip.h"
#include "ui/goals.h"
#include "upgrades/upgrade_catalogue.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Words = std::vector<std::string>;

struct Options {
    uint64_t seed = 1;
    std::string clock = "2026-12-22T10:00:00Z";
    double maxPlayMinutes = 150;
    // Research bought before the newcomer stops, once every milestone is reached.
    int purchases = 10;
    // The first upgrade must come within this much play.
    double upgradeBoundMinutes = 30;
    std::string out;
    // The milestones that must all be reached.
    bool strict = true;
};

// What the newcomer reaches, by the goal that marks it done.
struct MilestoneGoal {
    const char* goal;
    const char* name;
};
constexpr MilestoneGoal kMilestones[] = {
    {"open_hive", "first hive opened"},
    {"harvest_honey", "first honey harvest"},
    {"unlock_lab", "lab unlocked"},
    {"play_mission", "first mission played"},
    {"second_hive", "second hive unlocked"},
    {"first_upgrade", "first upgrade bought"},
    {"flower_seed", "first flower seed bought"},
    {"discover_flower", "first flower discovered"},
};

struct Reached {
    std::string name;
    double playMinutes = 0;
    double awayMinutes = 0;
    int taps = 0;
};

// Buttons that act only when held to the end of their bar.
bool IsHold(const std::string& label) {
    return label == "Harvest Honey" || label == "Harvest Swarm" || label == "Discover" ||
           label == "Trash" || label == "Dig Up";
}

const Json* At(const Json& j, std::initializer_list<const char*> path) {
    const Json* at = &j;
    for (const char* key : path) {
        if (!at->is_object() || !at->contains(key))
            return nullptr;
        at = &(*at)[key];
    }
    return at;
}

int IntAt(const Json& j, std::initializer_list<const char*> path, int fallback = 0) {
    const Json* at = At(j, path);
    return at && at->is_number() ? at->get<int>() : fallback;
}

std::string TextAt(const Json& j, std::initializer_list<const char*> path) {
    const Json* at = At(j, path);
    return at && at->is_string() ? at->get<std::string>() : std::string();
}

// A button on the screen: none, or whether it can be pressed.
std::optional<bool> ButtonShown(const Json& dump, const std::string& label) {
    if (const Json* buttons = At(dump, {"ui", "buttons"}); buttons && buttons->is_array())
        for (const Json& b : *buttons)
            if (b.value("label", "") == label)
                return b.value("interactable", false);
    return std::nullopt;
}

// Every trait level of the lab's upgrades, by "Category.Trait".
void Levels(const Json& upgrades, const std::string& prefix, std::map<std::string, int>& out) {
    if (!upgrades.is_object())
        return;
    for (auto it = upgrades.begin(); it != upgrades.end(); ++it) {
        const std::string path = prefix.empty() ? it.key() : prefix + "." + it.key();
        if (it.value().is_object() && it.value().contains("Level") &&
            it.value()["Level"].is_number())
            out[path] = it.value()["Level"].get<int>();
        else
            Levels(it.value(), path, out);
    }
}

class Newcomer {
public:
    Newcomer(test_support::GameSession& session, const Options& options, std::ostream& script)
        : s_(session), options_(options), script_(script) {}

    // Plays until every milestone is reached or the play time is spent; false when the game
    // failed (with `error_`).
    bool Play() {
        if (!Do({"waitscene", "Main", "10"}, false))
            return false;
        dump_ = s_.Dump();
        Levels(*At(dump_, {"save", "CurrentRunData", "UpgradeData"}), "", levels_);
        while (PlayMinutes() < options_.maxPlayMinutes &&
               (!AllReached() || static_cast<int>(purchases_.size()) < options_.purchases)) {
            if (!StepOnce())
                return false;
            Note();
        }
        return true;
    }

    [[nodiscard]] const std::vector<Reached>& Milestones() const { return reached_; }
    [[nodiscard]] const std::vector<Reached>& Purchases() const { return purchases_; }
    [[nodiscard]] const std::string& Error() const { return error_; }
    [[nodiscard]] int Taps() const { return taps_; }
    [[nodiscard]] int Returns() const { return returns_; }
    [[nodiscard]] int FreshStarts() const { return freshStarts_; }
    [[nodiscard]] int TipLines() const { return tipLines_; }
    [[nodiscard]] double PlayMinutes() const {
        return (s_.Engine().Time().UnscaledTime() - start_) / 60.0;
    }
    [[nodiscard]] double AwayMinutes() const { return awayMinutes_; }
    [[nodiscard]] const std::vector<std::string>& Told() const { return told_; }
    [[nodiscard]] bool AllReached() const { return reachedGoals_.size() == std::size(kMilestones); }

private:
    // Runs a command; `tap` counts it as a tap of the player.
    bool Do(const Words& words, bool tap) {
        std::string error;
        if (s_.Run(words, error)) {
            script_ << test_support::ScriptLine(words) << '\n';
        } else {
            // The game turning down a tap is a tap that went nowhere, not a failure of the game;
            // the script keeps it as a comment, so that it replays.
            script_ << "# refused: " << error << '\n';
            if (error.find("the game failed") != std::string::npos) {
                error_ = error;
                return false;
            }
            ++refused_;
        }
        if (tap)
            ++taps_;
        return true;
    }
    bool Wait(double seconds) { return Do({"wait", fmt::format("{}", seconds)}, false); }
    // A tap: whatever it led to, the newcomer had something to do.
    bool Tap(const Words& words) {
        idleSeconds_ = 0;
        return Do(words, true) && Wait(kThinkSeconds);
    }

    // Writes down milestones and purchases reached since the last look.
    void Note() {
        dump_ = s_.Dump();
        if (const Json* done = At(dump_, {"save", "GoalProgress", "Done"});
            done && done->is_array())
            for (const Json& id : *done)
                for (const MilestoneGoal& m : kMilestones)
                    if (id == m.goal && reachedGoals_.insert(m.goal).second) {
                        reached_.push_back({m.name, PlayMinutes(), awayMinutes_, taps_});
                        script_ << fmt::format("# milestone: {} at {:.1f} min of play\n", m.name,
                                               PlayMinutes());
                    }
        if (const Json* upgrades = At(dump_, {"save", "CurrentRunData", "UpgradeData"})) {
            std::map<std::string, int> now;
            Levels(*upgrades, "", now);
            for (const auto& [trait, level] : now) {
                const auto was = levels_.find(trait);
                if (was != levels_.end() && level > was->second)
                    purchases_.push_back({fmt::format("{} to level {}", trait, level),
                                          PlayMinutes(), awayMinutes_, taps_});
            }
            if (!now.empty())
                levels_ = std::move(now);
        }
    }

    bool StepOnce() {
        const Json& d = dump_;
        const std::string scene = TextAt(d, {"scene"});
        if (const std::string tip = TextAt(d, {"tip"}); !tip.empty())
            return ReadTip(d, tip);
        // Bea's overlay opening or closing: her line comes in a moment.
        if (const Json* overlays = At(d, {"overlays"}); overlays && overlays->is_array())
            for (const Json& o : *overlays)
                if (o == "Tip")
                    return Wait(0.5);
        if (const std::string goal = TextAt(d, {"goal", "text"}); goal != lastGoal_) {
            lastGoal_ = goal;
            script_ << fmt::format("# goal: {} ({:.1f} min of play)\n", goal, PlayMinutes());
        }
        if (const Json* away = At(d, {"away", "shown"}); away && *away == true)
            return Tap({"button", "Continue"});
        if (scene == "Pachinko")
            return PlayMission(d);
        if (scene != "Main" && scene != "GameScene")
            return Wait(1);
        if (TextShown(d, "Buy Smoke") && ButtonShown(d, "Buy").has_value())
            return SmokePrompt(d);
        if (AllReached()) {
            if (std::optional<bool> done = WaitForSmoke(d))
                return *done;
            if (std::optional<bool> done = StartAfresh(d))
                return *done;
        }
        if (FollowGoal(d))
            return true;
        if (!error_.empty())
            return false;
        return scene == "GameScene" ? HiveChores(d) : MenuChores(d);
    }

    bool ReadTip(const Json& d, const std::string& tip) {
        ++tipLines_;
        if (told_.empty() || told_.back() != tip)
            told_.push_back(tip);
        // Reading a line takes a few seconds.
        if (!Wait(kReadSeconds))
            return false;
        const std::string named = TextAt(d, {"tipButton"});
        if (!named.empty() && ButtonShown(d, named) == true)
            return IsHold(named) ? Tap({"hold", named, kHoldSeconds}) : Tap({"button", named});
        return Tap({"button", "Next"});
    }

    // Taps what the goal's ring points at; false when it points at nothing worth a tap.
    bool FollowGoal(const Json& d) {
        const Json* goal = At(d, {"goal"});
        if (!goal || !goal->is_object())
            return false;
        const std::string id = TextAt(*goal, {"id"});
        const std::string button = TextAt(*goal, {"points", "button"});
        const std::string thing = TextAt(*goal, {"points", "thing"});
        if (!button.empty()) {
            if (button == "Buy Smoke" && boughtNone_ == Crystals(d))
                return false;
            if (ButtonShown(d, button) != true)
                return false;
            samePointed_ = 0;
            // A harvest the goal asks for is made, once its honey is there.
            return IsHold(button) ? Tap({"hold", button, kHoldSeconds}) : Tap({"button", button});
        }
        if (!thing.empty()) {
            const game::Goal* shown = nullptr;
            for (const game::Goal& g : game::Goals())
                if (g.Id == id)
                    shown = &g;
            // The same thing pointed at again and again with nothing changing: tapping it does
            // not help now.
            const std::string key = id + "/" + thing + "/" + TextAt(*goal, {"progress"}) +
                                    std::to_string(IntAt(*goal, {"progress"}));
            if (key == lastPointed_ && ++samePointed_ > 3)
                return false;
            if (key != lastPointed_)
                samePointed_ = 0;
            lastPointed_ = key;
            const bool collect = shown && shown->ThingButton.empty();
            if (IsBee(d, thing))
                return Tap({"tapbee", thing});
            return Tap({collect ? "doubletapthing" : "tapthing", thing});
        }
        return false;
    }

    static bool IsBee(const Json& d, const std::string& kind) {
        if (const Json* bees = At(d, {"hive", "bees"}); bees && bees->is_array())
            for (const Json& b : *bees)
                if (b.value("type", "") == kind)
                    return true;
        return false;
    }

    // Past the first hour, with the smoke gone and no crystals to buy it, the newcomer comes
    // back whenever the next smoke is due: as many times as that takes.
    std::optional<bool> WaitForSmoke(const Json& d) {
        if (TextAt(d, {"goal", "points", "button"}) != "Buy Smoke" || boughtNone_ != Crystals(d))
            return std::nullopt;
        const std::unique_ptr<game::SaveData>& save = game::GameLoader::GameSaveData();
        const int minutes = save ? game::MinutesToNextSmoke(save->CurrentRunData) : 0;
        if (minutes <= 0)
            return std::nullopt;
        script_ << "# waiting for smoke: the newcomer comes back when it is there\n";
        awayMinutes_ += minutes;
        ++returns_;
        return Do({"advance", fmt::format("{}m", minutes)}, false) && Wait(2);
    }

    // A hive that has made no honey and moved its goal no further for a long while is given up:
    // the newcomer trashes it on the Hives tab and starts a new one.
    std::optional<bool> StartAfresh(const Json& d) {
        const std::string mark = fmt::format(
            "{}/{}/{}/{}", TextAt(d, {"goal", "id"}), IntAt(d, {"goal", "progress"}),
            IntAt(d, {"save", "CurrentRunData", "CurrentHoney"}), IntAt(d, {"hive", "honey"}));
        if (mark != stillMark_) {
            stillMark_ = mark;
            stillSince_ = PlayMinutes();
            return std::nullopt;
        }
        if (PlayMinutes() - stillSince_ < kGiveUpMinutes || TextAt(d, {"scene"}) != "GameScene")
            return std::nullopt;
        stillSince_ = PlayMinutes();
        ++freshStarts_;
        // Its honey is harvested first, when there is some and smoke for it.
        const bool harvest = IntAt(d, {"hive", "honey"}) > 0 &&
                             IntAt(d, {"save", "CurrentRunData", "SmokeCount"}) > 0;
        script_ << fmt::format("# the hive is stuck: the newcomer {} it and starts a new one\n",
                               harvest ? "harvests" : "trashes");
        return Tap({"button", "Back"}) && Do({"waitscene", "Main", "10"}, false) && Wait(1) &&
               Tap({"button", "Hives"}) &&
               Tap({"hold", harvest ? "Harvest Honey" : "Trash", kHoldSeconds}) && Wait(2);
    }

    static int Crystals(const Json& d) { return IntAt(d, {"save", "PremiumCurrency"}, -1); }

    // The smoke prompt: bought when the crystals are enough, else closed (and not opened again
    // until the crystals change).
    bool SmokePrompt(const Json& d) {
        if (ButtonShown(d, "Buy") == true)
            return Tap({"button", "Buy"});
        boughtNone_ = Crystals(d);
        return Tap({"key", "escape"});
    }

    static bool TextShown(const Json& d, const std::string& text) {
        if (const Json* texts = At(d, {"ui", "texts"}); texts && texts->is_array())
            for (const Json& t : *texts)
                if (t == text)
                    return true;
        return false;
    }

    // The live things of a kind on the comb, finished, for a double tap to collect.
    static int FreeCells(const Json& d) {
        int n = 0;
        if (const Json* cells = At(d, {"hive", "cells"}); cells && cells->is_array())
            for (const Json& c : *cells)
                n += c["thing"].is_null() && c.value("state", "") == "Idle" ? 1 : 0;
        return n;
    }

    static int Finished(const Json& d, const char* kind) {
        int n = 0;
        if (const Json* cells = At(d, {"hive", "cells"}); cells && cells->is_array())
            for (const Json& c : *cells)
                if (c["thing"].is_object() && c["thing"].value("kind", "") == kind &&
                    c["thing"].value("state", "") == "Complete")
                    ++n;
        return n;
    }

    // A drag that brings a level-1 wax next to the largest group of them, onto a free cell.
    static std::optional<Words> DragWaxTogether(const Json& d) {
        const Json* cells = At(d, {"hive", "cells"});
        if (!cells || !cells->is_array())
            return std::nullopt;
        std::vector<game::Offset> wax;
        std::set<std::pair<int, int>> free;
        for (const Json& c : *cells) {
            const game::Offset at{c.value("i", 0), c.value("j", 0)};
            const Json& thing = c["thing"];
            if (thing.is_object() && thing.value("kind", "") == "HiveBeesWax" &&
                thing.value("level", 0) == 1 && thing.value("state", "") == "Complete")
                wax.push_back(at);
            else if (thing.is_null() && c.value("state", "") == "Idle" && !c.value("zoned", true))
                free.insert({at.i, at.j});
        }
        if (wax.size() < 3)
            return std::nullopt;
        auto touching = [](game::Offset a, game::Offset b) {
            for (int k = 0; k < game::kHexDirections; ++k)
                if (game::NeighborOf(a, static_cast<game::HexDirection>(k)) == b)
                    return true;
            return false;
        };
        // Groups by a plain flood fill.
        std::vector<int> group(wax.size(), -1);
        int groups = 0;
        for (size_t s0 = 0; s0 < wax.size(); ++s0) {
            if (group[s0] >= 0)
                continue;
            std::vector<size_t> todo{s0};
            group[s0] = groups;
            while (!todo.empty()) {
                const size_t at = todo.back();
                todo.pop_back();
                for (size_t k = 0; k < wax.size(); ++k)
                    if (group[k] < 0 && touching(wax[at], wax[k])) {
                        group[k] = groups;
                        todo.push_back(k);
                    }
            }
            ++groups;
        }
        std::vector<int> sizes(static_cast<size_t>(groups), 0);
        for (int g : group)
            ++sizes[static_cast<size_t>(g)];
        const int largest =
            static_cast<int>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
        for (size_t k = 0; k < wax.size(); ++k) {
            if (group[k] != largest)
                continue;
            for (int dir = 0; dir < game::kHexDirections; ++dir) {
                const game::Offset to =
                    game::NeighborOf(wax[k], static_cast<game::HexDirection>(dir));
                if (!free.count({to.i, to.j}))
                    continue;
                for (size_t m = 0; m < wax.size(); ++m)
                    if (group[m] != largest)
                        return Words{"dragcell", std::to_string(wax[m].i), std::to_string(wax[m].j),
                                     std::to_string(to.i), std::to_string(to.j)};
            }
        }
        return std::nullopt;
    }

    bool HiveChores(const Json& d) {
        const int wax = IntAt(d, {"hive", "resources", "BeesWax"});
        const int waxMax = IntAt(d, {"hive", "capacities", "WaxMax"});
        const int nectar = IntAt(d, {"hive", "resources", "Nectar"});
        const int nectarMax = IntAt(d, {"hive", "capacities", "NectarMax"});
        const bool full =
            IntAt(d, {"hive", "population"}) >= IntAt(d, {"hive", "capacities", "PopulationMax"});
        if (At(d, {"hive", "selected"}) && At(d, {"hive", "selected"})->is_object()) {
            // A selection left open from a tap that led nowhere: the panel's actions first.
            if (const Json* actions = At(d, {"hive", "selected", "actions"});
                actions && actions->is_array())
                // A comb with hardly a free cell grows first (workers make wax on free cells);
                // a full hive with room on the comb saves its wax for a house.
                for (const char* wanted : Wanted(FreeCells(d) <= 1, full))
                    for (const Json& a : *actions)
                        if (a.value("name", "") == wanted && a.value("usable", false) &&
                            ButtonShown(d, wanted) == true && choreTries_ < 2) {
                            ++choreTries_;
                            return Tap({"button", wanted});
                        }
            choreTries_ = 0;
            return Tap({"key", "escape"});
        }
        // Wax the goal wants merged stays on the comb, dragged together.
        const bool mergingWax = TextAt(d, {"goal", "id"}) == "merge_wax";
        if (mergingWax && IntAt(d, {"goal", "progress"}) < IntAt(d, {"goal", "target"}, 3))
            if (std::optional<Words> drag = DragWaxTogether(d))
                return Tap(*drag);
        if (wax < waxMax && !mergingWax && Finished(d, "HiveBeesWax") > 0)
            return Tap({"doubletapthing", "HiveBeesWax"});
        if (nectar < nectarMax && Finished(d, "HiveNectar") > 0)
            return Tap({"doubletapthing", "HiveNectar"});
        // A forager with nectar for a jar builds one, now and then.
        if (now() >= nextJarTry_ && nectar >= kJarNectar && FreeCells(d) > 0 &&
            IsBee(d, "ConstructionBee")) {
            nextJarTry_ = now() + kBuildTrySeconds;
            return Tap({"tapbee", "ConstructionBee"});
        }
        // A ready worker to build with, now and then, when the hive is full or there is wax
        // for a cell: a tap interrupts her work.
        if (now() >= nextBuildTry_ && (full || wax >= kExpansionWax)) {
            nextBuildTry_ = now() + kBuildTrySeconds;
            if (const Json* bees = At(d, {"hive", "bees"}); bees && bees->is_array()) {
                int n = 0;
                for (const Json& b : *bees) {
                    if (b.value("type", "") != "WorkerBee")
                        continue;
                    ++n;
                    if (b.value("state", "") == "Ready" && b.value("sleep", "") == "Awake")
                        return Tap({"tapbee", "WorkerBee", std::to_string(n)});
                }
            }
        }
        return Idle(d);
    }

    bool MenuChores(const Json& d) {
        for (const char* label : {"Open", "Unlock"})
            if (ButtonShown(d, label) == true)
                return Tap({"button", label});
        if (ButtonShown(d, "Hives") == true && !menuLooked_) {
            menuLooked_ = true;
            return Tap({"button", "Hives"});
        }
        return Idle(d);
    }

    // Nothing to do: wait, and after a long while with nothing gained leave once.
    bool Idle(const Json& d) {
        idleSeconds_ += kIdleSeconds;
        if (idleSeconds_ >= kLeaveAfterSeconds && !leftOnce_) {
            leftOnce_ = true;
            idleSeconds_ = 0;
            script_ << "# nothing to do: the newcomer leaves the game for a while\n";
            if (TextAt(d, {"scene"}) == "GameScene" &&
                (!Tap({"button", "Back"}) || !Do({"waitscene", "Main", "10"}, false)))
                return false;
            const double minutes = AwayMinutesToldOr(TextAt(d, {"goal", "hint"}), 60);
            awayMinutes_ += minutes;
            ++returns_;
            return Do({"advance", fmt::format("{}m", minutes)}, false) && Wait(1);
        }
        return Wait(kIdleSeconds);
    }

    // The time away the game asks for, when a line it shows says "come back in N minutes".
    double AwayMinutesToldOr(const std::string& hint, double fallback) const {
        std::vector<std::string> lines(told_.begin(), told_.end());
        lines.push_back(hint);
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            const size_t at = it->find("back in ");
            int n = 0;
            if (at != std::string::npos && std::sscanf(it->c_str() + at + 8, "%d", &n) == 1 &&
                n > 0)
                return n;
        }
        return fallback;
    }

    bool PlayMission(const Json& d) {
        const std::string state = TextAt(d, {"mission", "state"});
        if (state == "StartPrompt")
            return missionPlayed_ ? Tap({"button", "Back"}) : Tap({"button", "Start"});
        if (state == "Playing") {
            missionPlayed_ = true;
            if (ButtonShown(d, "Boost") == true)
                return Tap({"button", "Boost"});
            return Wait(2);
        }
        for (const char* label : {"Quit", "OK", "Back"})
            if (ButtonShown(d, label) == true)
                return Tap({"button", label});
        return Wait(2);
    }

    double now() const { return s_.Engine().Time().UnscaledTime(); }

    using Names = std::span<const char* const>;
    static Names Wanted(bool combFull, bool hiveFull) {
        if (combFull)
            return kGrowFirst;
        return hiveFull ? Names(kHouseOnly) : Names(kHouseFirst);
    }
    static constexpr const char* kGrowFirst[] = {"Expand Hive", "Build House", "Build HoneyJar"};
    static constexpr const char* kHouseFirst[] = {"Build House", "Expand Hive", "Build HoneyJar"};
    static constexpr const char* kHouseOnly[] = {"Build House", "Build HoneyJar"};
    static constexpr double kThinkSeconds = 1.0;
    // Past the end of a hold button's bar.
    static constexpr const char* kHoldSeconds = "2";
    static constexpr double kReadSeconds = 2.5;
    static constexpr double kIdleSeconds = 3.0;
    static constexpr double kBuildTrySeconds = 20.0;
    static constexpr int kExpansionWax = 5;
    static constexpr int kJarNectar = 10;
    static constexpr double kGiveUpMinutes = 8.0;
    static constexpr double kLeaveAfterSeconds = 120.0;

    test_support::GameSession& s_;
    const Options& options_;
    std::ostream& script_;
    Json dump_;
    std::string error_;
    double start_ = 0;
    double awayMinutes_ = 0;
    double idleSeconds_ = 0;
    double nextBuildTry_ = 0;
    double nextJarTry_ = 0;
    int taps_ = 0;
    int returns_ = 0;
    int freshStarts_ = 0;
    std::string stillMark_;
    double stillSince_ = 0;
    int refused_ = 0;
    int tipLines_ = 0;
    int choreTries_ = 0;
    int samePointed_ = 0;
    std::string lastPointed_;
    std::string lastGoal_;
    bool leftOnce_ = false;
    bool menuLooked_ = false;
    bool missionPlayed_ = false;
    // The crystals when the smoke prompt could not sell any.
    int boughtNone_ = -2;
    std::vector<std::string> told_;
    std::set<std::string> reachedGoals_;
    std::vector<Reached> reached_;
    std::vector<Reached> purchases_;
    std::map<std::string, int> levels_;
};

}  // namespace

namespace {

int Usage() {
    std::cerr
        << "Usage: combwright_newcomer [--seed N] [--minutes M] [--bound M] [--lenient]\n"
           "           [--out DIR]\n"
           "Plays a new game as a newcomer does for at most M minutes of play (90): reads\n"
           "the tips, follows the goal shown, does the chores the tips taught, and leaves\n"
           "for a while at most once. Prints its milestones and research bought and writes\n"
           "DIR/newcomer.script and DIR/newcomer.json (DIR: a new temporary folder). Exits 1\n"
           "when a milestone is missed or the first upgrade comes after M minutes of play\n"
           "(--bound, 30); --lenient only reports.\n";
    return 2;
}

std::string Row(const Reached& r) {
    return fmt::format("  {:<40} {:>6.1f} min of play  {:>5.0f} min away  {:>4} taps", r.name,
                       r.playMinutes, r.awayMinutes, r.taps);
}

Json ToJson(const std::vector<Reached>& rows) {
    Json out = Json::array();
    for (const Reached& r : rows)
        out.push_back({{"name", r.name},
                       {"playMinutes", r.playMinutes},
                       {"awayMinutes", r.awayMinutes},
                       {"taps", r.taps}});
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            const bool hasValue = i + 1 < argc;
            if (arg == "--seed" && hasValue)
                options.seed = std::stoull(argv[++i]);
            else if (arg == "--minutes" && hasValue)
                options.maxPlayMinutes = std::stod(argv[++i]);
            else if (arg == "--purchases" && hasValue)
                options.purchases = std::stoi(argv[++i]);
            else if (arg == "--bound" && hasValue)
                options.upgradeBoundMinutes = std::stod(argv[++i]);
            else if (arg == "--out" && hasValue)
                options.out = argv[++i];
            else if (arg == "--lenient")
                options.strict = false;
            else
                return Usage();
        }
    } catch (const std::exception&) {
        return Usage();
    }
    std::error_code ec;
    if (options.out.empty()) {
        char folder[] = "/tmp/combwright-newcomer-XXXXXX";
        if (!mkdtemp(folder)) {
            std::cerr << "combwright_newcomer: cannot make a temporary folder\n";
            return 1;
        }
        options.out = folder;
    }
    fs::remove_all(fs::path(options.out) / "data", ec);
    fs::create_directories(fs::path(options.out) / "data", ec);

    const auto start = engine::ParseIsoDateTime(options.clock);
    test_support::SessionOptions session;
    session.dataDir = (fs::path(options.out) / "data").string();
    session.seed = options.seed;
    session.start = start ? *start : engine::WallTime{};
    std::string error;
    test_support::GameSession game(session, error);
    if (!game.Started()) {
        std::cerr << "combwright_newcomer: " << error << '\n';
        return 1;
    }
    std::ofstream script(fs::path(options.out) / "newcomer.script");
    script << fmt::format("# A newcomer's play, seed {}, from {}\n", options.seed, options.clock);
    Newcomer player(game, options, script);
    const bool played = player.Play();
    std::ofstream(fs::path(options.out) / "last-dump.json") << game.Dump().dump(1) << '\n';
    game.Quit();

    std::cout << fmt::format(
        "The newcomer played {:.1f} minutes, was away {:.0f} minutes ({} returns), made {} "
        "taps, read {} tip lines and gave up {} hives.\nMilestones:\n",
        player.PlayMinutes(), player.AwayMinutes(), player.Returns(), player.Taps(),
        player.TipLines(), player.FreshStarts());
    for (const Reached& r : player.Milestones())
        std::cout << Row(r) << '\n';
    std::cout << "Research bought:\n";
    for (const Reached& r : player.Purchases())
        std::cout << Row(r) << '\n';
    Json report = {{"seed", options.seed},
                   {"playMinutes", player.PlayMinutes()},
                   {"awayMinutes", player.AwayMinutes()},
                   {"returns", player.Returns()},
                   {"hivesGivenUp", player.FreshStarts()},
                   {"taps", player.Taps()},
                   {"milestones", ToJson(player.Milestones())},
                   {"purchases", ToJson(player.Purchases())},
                   {"tips", player.Told()}};
    std::ofstream(fs::path(options.out) / "newcomer.json") << report.dump(2) << '\n';
    std::cout << "Written to " << options.out << '\n';

    if (!played) {
        std::cerr << "combwright_newcomer: " << player.Error() << '\n';
        return 1;
    }
    bool ok = true;
    for (const MilestoneGoal& m : kMilestones) {
        const auto& got = player.Milestones();
        if (std::none_of(got.begin(), got.end(),
                         [&](const Reached& r) { return r.name == m.name; })) {
            std::cerr << fmt::format("missed: {}\n", m.name);
            ok = false;
        }
        if (std::string_view(m.goal) == "first_upgrade")
            for (const Reached& r : got)
                if (r.name == m.name && r.playMinutes > options.upgradeBoundMinutes) {
                    std::cerr << fmt::format(
                        "the first upgrade came after {:.1f} minutes of play, "
                        "more than {:.0f}\n",
                        r.playMinutes, options.upgradeBoundMinutes);
                    ok = false;
                }
    }
    return ok || !options.strict ? 0 : 1;
}

#endif
