/*
 * Plays a text script against the engine, one command a line, and stops at the first line that
 * fails. Run splits a line into words and hands them to Execute, which runs a built-in command or
 * looks for one added with AddCommand. Commands that act as the player put pointer, key or scroll
 * input into the engine and then run frames, so that a press and its release fall into different
 * frames. Checks and dumps go the other way: they take a JSON description of the game from Observe
 * and print it or compare it. Failures travel back as false plus an error text, to which Run adds
 * the script's name and the line number.
 */
#include "app/script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <istream>
#include <ostream>

#include <fmt/format.h>

#include "engine/random.h"
#include "engine/ui.h"

namespace app {

// Quotes and # are special only where a word begins: a#b is one word, while in "step 2 # x" the
// rest is dropped. The line button "Sell \"all\"" gives the words button and Sell "all". On
// failure `words` may hold those read before the open quote.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // The carriage return counts as a space, so scripts with CRLF line ends work too.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size() &&
                    (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    word += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    word += line[i++];
                }
            }
            if (!closed) {
                error = "unterminated quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word += line[i++];
        }
        // A quoted "" is pushed as an empty word, so an empty text can be passed as an argument.
        words.push_back(std::move(word));
    }
    return true;
}

// `dumpState` is not called here but at each dump or check, so it must stay callable as long as
// the runner is in use.
ScriptRunner::ScriptRunner(engine::Engine& engine, std::ostream& out,
                           std::function<nlohmann::ordered_json()> dumpState)
    : engine_(engine), out_(out), dumpState_(std::move(dumpState)) {
}

// Returns 0 at the end of the input or after a quit, and 1 at the first failing line. Whether to
// quit is asked before the next line is read, so lines after a quit are left unread. Blank and
// comment lines count in `lineNo`, which keeps the reported numbers in step with the script as an
// editor shows it.
int ScriptRunner::Run(std::istream& in, const std::string& name, std::ostream& err) {
    std::string line;
    std::vector<std::string> words;
    int lineNo = 0;
    while (!quit_ && !engine_.QuitRequested() && std::getline(in, line)) {
        ++lineNo;
        std::string error;
        if (!SplitWords(line, words, error)) {
            err << fmt::format("{}:{}: {}\n", name, lineNo, error);
            return 1;
        }
        if (words.empty())
            continue;
        // echo prints the rest of the line as written.
        if (words[0] == "echo") {
            // Works on the raw line, as the words have lost their spacing, quotes and comments:
            // "echo a  b # c" prints "a  b # c". The 4 is the length of "echo".
            const size_t at = line.find("echo") + 4;
            std::string text = at < line.size() ? line.substr(at) : "";
            const size_t first = text.find_first_not_of(" \t");
            out_ << (first == std::string::npos ? "" : text.substr(first)) << "\n";
            continue;
        }
        // An exception out of a frame, a command or a dump ends the script as an ordinary failure,
        // with the line that set it off.
        try {
            if (!Execute(words, error)) {
                err << fmt::format("{}:{}: {}\n", name, lineNo, error);
                return 1;
            }
        } catch (const std::exception& e) {
            err << fmt::format("{}:{}: the game failed: {}\n", name, lineNo, e.what());
            return 1;
        }
    }
    return 0;
}

// Stops early once the engine has been asked to quit, so fewer than `frames` may run.
void ScriptRunner::Step(int frames) {
    for (int i = 0; i < frames && !engine_.QuitRequested(); ++i)
        engine_.Frame();
}

void ScriptRunner::RunFor(double realSeconds) {
    // The small allowance absorbs rounding in summed frame times. With frames of 0.1 s from time
    // 0, ten of them add up to 0.9999999999999999, and without it a wait of 1 s would run an
    // eleventh. A wait of 0 runs none.
    const double until = engine_.RealTime() + realSeconds - 1e-9;
    while (engine_.RealTime() < until && !engine_.QuitRequested())
        engine_.Frame();
}

namespace {

// Shown texts come from stored names and tables, and a byte that is not UTF-8 must not stop a
// dump: it is written as U+FFFD.
std::string JsonText(const nlohmann::ordered_json& j, int indent = -1) {
    return j.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The whole word must be a number: strtod alone would take "12x" as 12 and an empty text as 0. The
// finite test refuses "inf", "nan" and overflows such as 1e999. `out` is written even on failure,
// so callers must not use it then.
bool ParseNumber(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && std::isfinite(out);
}

// The command's own name in w[0] is not counted. `w` must not be empty, or the subtraction would
// wrap; Run sees to that by skipping lines without words.
bool WantArgs(const std::vector<std::string>& w, size_t min, size_t max, const char* usage,
              std::string& error) {
    const size_t n = w.size() - 1;
    if (n < min || n > max) {
        error = fmt::format("usage: {}", usage);
        return false;
    }
    return true;
}

// Reads w[1] and w[2] unchecked, so WantArgs has to come first. `p` is left alone on failure.
bool ParsePoint(const std::vector<std::string>& w, engine::Vec2& p, std::string& error) {
    double x, y;
    if (!ParseNumber(w[1], x) || !ParseNumber(w[2], y)) {
        error = fmt::format("{} needs two numbers, got '{}' '{}'", w[0], w[1], w[2]);
        return false;
    }
    p = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

// Which of several buttons with one label: 1 for the first drawn.
bool ParseOrdinal(const std::string& word, int& nth, std::string& error) {
    double number = 0;
    // Refuses 0, fractions such as 2.5 and anything over a million; the upper bound also keeps the
    // cast to int in range.
    if (!ParseNumber(word, number) || number < 1 || number != std::floor(number) || number > 1e6) {
        error = fmt::format("the button number counts from 1, not '{}'", word);
        return false;
    }
    nth = static_cast<int>(number);
    return true;
}

// The hit may be a child of the target, such as something drawn on a button, so the walk goes from
// the hit up through its parents. No hit at all gives false.
bool IsUnder(const engine::Object* hit, const engine::Object* target) {
    for (const engine::Object* o = hit; o; o = o->Parent())
        if (o == target)
            return true;
    return false;
}

}  // namespace

// Finds a button by its label, checks that a pointer could reach it, presses it and runs one
// frame. The pointer is still down on return: Click, or the script's "release", has to let go.
// `nth` counts buttons of that label from 1, and 0 leaves the choice to FindVisibleButton. Callers
// here only test the result against null.
engine::Button* ScriptRunner::PressButton(const std::string& label, bool mustBeInteractable,
                                          std::string& error, int nth) {
    engine::UISystem& ui = engine_.UI();
    engine::Button* button = nullptr;
    if (nth <= 0) {
        button = ui.FindVisibleButton(label);
    } else {
        int seen = 0;
        // The visit goes on after the match, but !button then stops the counting. With three
        // buttons "Sell" and nth 2, the second is kept; with nth 5, `seen` ends at 3 and the error
        // says so. If the label is not found at all, the general message below lists what is
        // visible.
        ui.ForEachVisible([&](engine::Widget& w) {
            if (auto* b = dynamic_cast<engine::Button*>(&w); b && !button && b->Label() == label)
                if (++seen == nth)
                    button = b;
        });
        if (!button && seen > 0) {
            error =
                fmt::format("no visible button \"{}\" number {} (there are {})", label, nth, seen);
            return nullptr;
        }
    }
    if (!button) {
        std::string seen;
        ui.ForEachVisible([&](engine::Widget& w) {
            if (auto* b = dynamic_cast<engine::Button*>(&w)) {
                if (!seen.empty())
                    seen += ", ";
                seen += fmt::format("\"{}\"", b->Label());
            }
        });
        error = fmt::format("no visible button \"{}\" (visible: {})", label,
                            seen.empty() ? "none" : seen);
        return nullptr;
    }
    // Tested before any input goes in, so a refused press leaves the pointer as it was.
    if (mustBeInteractable && !button->interactable) {
        error = fmt::format("button \"{}\" is not interactable", label);
        return nullptr;
    }
    const engine::Vec2 at = button->ScreenRect().Center();
    // The press goes to a screen position, not to the button itself, so whatever lies on top at
    // the centre would receive it. The hit test turns that into an error instead of a press on
    // something else.
    engine::Widget* hit = ui.HitTest(at);
    if (!IsUnder(hit, button)) {
        error = fmt::format("button \"{}\" is covered by another element", label);
        return nullptr;
    }
    auto& input = engine_.Input();
    input.MovePointer(at);
    input.PressPointer(at);
    Step(1);
    return button;
}

// With holdSeconds 0 this is a tap: one frame pressed, then one frame after the release. A hold
// adds its seconds on top of that first pressed frame.
bool ScriptRunner::Click(const std::string& label, double holdSeconds, std::string& error,
                         int nth) {
    if (!PressButton(label, true, error, nth))
        return false;
    if (holdSeconds > 0)
        RunFor(holdSeconds);
    engine_.Input().ReleasePointer();
    Step(1);
    return true;
}

// Moves a slider as a player would, by pressing its track where the value lies, and then sets the
// exact value before letting go. The first visible slider with the label is taken.
bool ScriptRunner::SetSlider(const std::string& label, double value, std::string& error) {
    engine::UISystem& ui = engine_.UI();
    engine::Slider* slider = nullptr;
    std::string seen;
    ui.ForEachVisible([&](engine::Widget& w) {
        if (auto* s = dynamic_cast<engine::Slider*>(&w)) {
            if (!slider && s->automationLabel == label)
                slider = s;
            seen += fmt::format("{}\"{}\"", seen.empty() ? "" : ", ", s->automationLabel);
        }
    });
    if (!slider) {
        error = fmt::format("no visible slider \"{}\" (visible: {})", label,
                            seen.empty() ? "none" : seen);
        return false;
    }
    if (!slider->interactable) {
        error = fmt::format("slider \"{}\" is not interactable", label);
        return false;
    }
    // A slider may run backwards: with minValue 10 and maxValue 0 the allowed range is still 0 to
    // 10.
    const float lo = std::min(slider->minValue, slider->maxValue);
    const float hi = std::max(slider->minValue, slider->maxValue);
    if (value < lo || value > hi) {
        error = fmt::format("slider \"{}\" runs from {} to {}, not {}", label, lo, hi, value);
        return false;
    }
    const float want = static_cast<float>(value);
    // The vertical centre keeps the press on the slider, while the horizontal position picks the
    // value.
    const engine::Vec2 at{slider->ScreenXOf(want), slider->ScreenRect().Center().y};
    if (!IsUnder(ui.HitTest(at), slider)) {
        error = fmt::format("slider \"{}\" is covered by another element", label);
        return false;
    }
    auto& input = engine_.Input();
    input.MovePointer(at);
    input.PressPointer(at);
    Step(1);
    // The press lands within a rounding error of the value; the script asked for that value.
    if (slider->interactable)
        slider->SetValue(want);
    input.ReleasePointer();
    Step(1);
    return true;
}

// `w` must hold at least the command's name. The built-in commands check their arguments before
// they send input, so a malformed line does not half act. A command that returns false must have
// set `error`, as Run prints it.
bool ScriptRunner::Execute(const std::vector<std::string>& w, std::string& error) {
    const std::string& cmd = w[0];
    auto& input = engine_.Input();
    double number = 0;

    if (cmd == "step") {
        if (!WantArgs(w, 0, 1, "step [N]", error))
            return false;
        int n = 1;
        if (w.size() == 2) {
            if (!ParseNumber(w[1], number) || number < 0 || number != std::floor(number)) {
                error = fmt::format("step takes a whole number of frames, not '{}'", w[1]);
                return false;
            }
            n = static_cast<int>(number);
        }
        Step(n);
        return true;
    }
    if (cmd == "wait") {
        if (!WantArgs(w, 1, 1, "wait SECONDS", error))
            return false;
        if (!ParseNumber(w[1], number) || number < 0) {
            error = fmt::format("wait takes seconds, not '{}'", w[1]);
            return false;
        }
        RunFor(number);
        return true;
    }
    if (cmd == "waitscene") {
        if (!WantArgs(w, 1, 2, "waitscene NAME [SECONDS]", error))
            return false;
        double limit = 30.0;
        if (w.size() == 3 && (!ParseNumber(w[2], limit) || limit < 0)) {
            error = fmt::format("waitscene takes seconds, not '{}'", w[2]);
            return false;
        }
        // The limit runs on the engine's real time, which the frames below move on.
        const double until = engine_.RealTime() + limit;
        for (;;) {
            // Looked up before the time is checked, so a scene that is already there passes
            // without a frame, even with a limit of 0.
            if (engine_.FindScene(w[1]))
                return true;
            if (engine_.RealTime() >= until || engine_.QuitRequested())
                break;
            engine_.Frame();
        }
        const engine::Scene* active = engine_.ActiveScene();
        error = fmt::format("scene \"{}\" was not shown within {} s (showing \"{}\")", w[1], limit,
                            active ? active->Name() : "");
        return false;
    }
    if (cmd == "tap" || cmd == "press" || cmd == "move") {
        if (!WantArgs(w, 2, 2, "tap|press|move X Y", error))
            return false;
        engine::Vec2 p;
        if (!ParsePoint(w, p, error))
            return false;
        input.MovePointer(p);
        // Only "tap" lets go again. After "press" the pointer stays down over the following lines,
        // so press 100 200, move 300 200, release makes a drag.
        if (cmd != "move")
            input.PressPointer(p);
        Step(1);
        if (cmd == "tap") {
            input.ReleasePointer();
            Step(1);
        }
        return true;
    }
    if (cmd == "release") {
        if (!WantArgs(w, 0, 0, "release", error))
            return false;
        input.ReleasePointer();
        Step(1);
        return true;
    }
    if (cmd == "key") {
        if (!WantArgs(w, 1, 1, "key NAME", error))
            return false;
        auto key = engine::KeyFromName(w[1]);
        if (!key) {
            error = fmt::format("unknown key '{}'", w[1]);
            return false;
        }
        // The frame in between gives the game one frame with the key down.
        input.PressKey(*key);
        Step(1);
        input.ReleaseKey(*key);
        Step(1);
        return true;
    }
    if (cmd == "scroll") {
        if (!WantArgs(w, 1, 1, "scroll V", error))
            return false;
        if (!ParseNumber(w[1], number)) {
            error = fmt::format("scroll takes a number, not '{}'", w[1]);
            return false;
        }
        input.AddScroll(static_cast<float>(number));
        Step(1);
        return true;
    }
    if (cmd == "button") {
        if (!WantArgs(w, 1, 2, "button LABEL [N]", error))
            return false;
        // 0 means no number was given. A script cannot ask for it, as ParseOrdinal starts at 1.
        int nth = 0;
        if (w.size() == 3 && !ParseOrdinal(w[2], nth, error))
            return false;
        return Click(w[1], 0.0, error, nth);
    }
    if (cmd == "slider") {
        if (!WantArgs(w, 2, 2, "slider LABEL VALUE", error))
            return false;
        if (!ParseNumber(w[2], number)) {
            error = fmt::format("slider takes a number, not '{}'", w[2]);
            return false;
        }
        return SetSlider(w[1], number, error);
    }
    if (cmd == "pressbutton") {
        // Presses and keeps holding, greyed-out buttons too (they show why): "release" lets go.
        if (!WantArgs(w, 1, 1, "pressbutton LABEL", error))
            return false;
        return PressButton(w[1], false, error) != nullptr;
    }
    if (cmd == "hold") {
        if (!WantArgs(w, 2, 3, "hold LABEL SECONDS [N]", error))
            return false;
        if (!ParseNumber(w[2], number) || number < 0) {
            error = fmt::format("hold takes seconds, not '{}'", w[2]);
            return false;
        }
        int nth = 0;
        if (w.size() == 4 && !ParseOrdinal(w[3], nth, error))
            return false;
        return Click(w[1], number, error, nth);
    }
    if (cmd == "advance") {
        if (!WantArgs(w, 1, 1, "advance DURATION", error))
            return false;
        auto d = engine::ParseDuration(w[1]);
        if (!d) {
            error =
                fmt::format("advance takes a duration such as 90s, 2h30m or 7d, not '{}'", w[1]);
            return false;
        }
        // Moves the wall clock alone and runs no frame, so a script needs a "step" or "wait" after
        // it before a frame sees the new time.
        engine_.Wall().Advance(*d);
        return true;
    }
    if (cmd == "pause" || cmd == "resume" || cmd == "quit") {
        if (!WantArgs(w, 0, 0, "pause|resume|quit", error))
            return false;
        engine_.Notify(cmd == "pause"    ? engine::AppEvent::Pause
                       : cmd == "resume" ? engine::AppEvent::Resume
                                         : engine::AppEvent::Quit);
        // Ends Run's loop after this line, with exit code 0, whatever the engine does with the
        // event.
        if (cmd == "quit")
            quit_ = true;
        return true;
    }
    if (cmd == "screenshot") {
        if (!WantArgs(w, 1, 1, "screenshot FILE", error))
            return false;
        // Before the first frame the picture is the clear colour alone: a screenshot does not
        // run a frame to have something to show, as that would move the game on.
        std::string why;
        if (!engine_.GetPlatform().Screenshot(engine_.LastFrame(), engine_.Pictures(),
                                              engine_.clearColor, w[1], why)) {
            error = fmt::format("screenshot {} failed: {}", w[1], why);
            return false;
        }
        return true;
    }
    if (cmd == "dump") {
        if (!WantArgs(w, 0, 1, "dump [FILE]", error))
            return false;
        const std::string text = JsonText(Observe(), 2);
        if (w.size() == 1) {
            out_ << text << "\n";
            // Flushed so that a program reading the output gets the dump now, not when the buffer
            // fills.
            out_.flush();
            return true;
        }
        std::ofstream file(w[1], std::ios::binary | std::ios::trunc);
        file << text << "\n";
        // Closed before the test, as a write error may show only when the buffered text goes out.
        // The same test catches a file that could not be opened.
        file.close();
        if (!file) {
            error = fmt::format("cannot write {}", w[1]);
            return false;
        }
        return true;
    }
    if (cmd == "expect" || cmd == "expectcount" || cmd == "expectatleast" || cmd == "expecttext" ||
        cmd == "expectnotext")
        return Expect(w, error);
    // Added commands come last, so one that shares a built-in name is not reached, and of two
    // added under one name the first wins.
    for (const auto& [name, command] : commands_)
        if (name == cmd)
            return command(w, error);
    error = fmt::format("unknown command '{}'", cmd);
    return false;
}

nlohmann::ordered_json ScriptRunner::Observe() {
    // Describing the game reaches its own queries, and some of them draw numbers (a search
    // shuffles the cells it looks at): put the generator back, so that a script with dumps and
    // checks plays exactly as the same script without them.
    const engine::KeepRandomState keep(engine_.Rng());
    // `keep` is a named local so that it lives until the dump is built; an unnamed temporary would
    // be gone before this call.
    return dumpState_();
}

void ScriptRunner::AddCommand(std::string name, Command command) {
    commands_.emplace_back(std::move(name), std::move(command));
}

// Takes one dump and judges the line by it, without running a frame, so several checks in a row
// look at the same moment.
bool ScriptRunner::Expect(const std::vector<std::string>& w, std::string& error) {
    const nlohmann::ordered_json state = Observe();
    if (w[0] == "expect" || w[0] == "expectcount" || w[0] == "expectatleast") {
        if (!WantArgs(w, 2, 2, "expect|expectcount|expectatleast POINTER VALUE", error))
            return false;
        nlohmann::ordered_json::json_pointer pointer;
        try {
            // A pointer without its leading slash, such as "scene", makes the constructor throw.
            // Caught here, it reads as a mistake in the script and not as a failure of the game.
            pointer = nlohmann::ordered_json::json_pointer(w[1]);
        } catch (const std::exception&) {
            error = fmt::format("'{}' is not a JSON pointer such as /scene or /ui/buttons/0/label",
                                w[1]);
            return false;
        }
        if (!state.contains(pointer)) {
            error = fmt::format("the dump has nothing at {}", w[1]);
            return false;
        }
        // The value is JSON when it reads as JSON (numbers, true, null, "quoted"), else a text.
        // Other texts are read as a JSON string's contents first, so "a\nb" holds a line break.
        nlohmann::ordered_json want = nlohmann::ordered_json::parse(w[2], nullptr, false);
        // SplitWords has already removed the outer quotes, so "12" arrives as 12 and becomes a
        // number; the text 12 has to be written "\"12\"". Honey is not JSON but parses once quotes
        // are put round it. A text with quotes inside, like say "hi", fails both times and is
        // taken as it stands.
        if (want.is_discarded())
            want = nlohmann::ordered_json::parse("\"" + w[2] + "\"", nullptr, false);
        if (want.is_discarded())
            want = w[2];
        const auto& got = state.at(pointer);
        if (w[0] == "expectatleast") {
            // A number at least N, or a list or object of at least N entries.
            if (!want.is_number()) {
                error = fmt::format("expectatleast wants a number, not {}", w[2]);
                return false;
            }
            const double least = want.get<double>();
            // Lists and objects are measured by their number of entries; a text is neither counted
            // nor a number and is refused.
            const bool counted = got.is_array() || got.is_object();
            if (!counted && !got.is_number()) {
                error = fmt::format("{} is neither a number nor a list: {}", w[1], JsonText(got));
                return false;
            }
            const double have = counted ? static_cast<double>(got.size()) : got.get<double>();
            if (have < least) {
                error =
                    fmt::format("expected {} to be at least {}, but it is {}", w[1], JsonText(want),
                                counted ? std::to_string(got.size()) : JsonText(got));
                return false;
            }
            return true;
        }
        if (w[0] == "expectcount") {
            if (!got.is_array() && !got.is_object()) {
                error = fmt::format("{} is not a list: {}", w[1], JsonText(got));
                return false;
            }
            // The count must be written as a whole number: 3.0 parses as a floating-point value
            // and fails even for a list of three.
            if (!want.is_number_integer() || got.size() != want.get<size_t>()) {
                error = fmt::format("expected {} to hold {} entries, but it holds {}", w[1],
                                    JsonText(want), got.size());
                return false;
            }
            return true;
        }
        // Two numbers may differ by less than 1e-9, so 3 matches 3.0, and 0.3 matches a computed
        // 0.30000000000000004. Other values must be equal in type and content, so the text "3"
        // does not match the number 3, and numbers inside lists get no such allowance.
        const bool same = (got.is_number() && want.is_number())
                              ? std::abs(got.get<double>() - want.get<double>()) < 1e-9
                              : got == want;
        if (!same) {
            error = fmt::format("expected {} to be {}, but it is {}", w[1], JsonText(want),
                                JsonText(got));
            return false;
        }
        return true;
    }
    if (!WantArgs(w, 1, 1, "expecttext TEXT", error))
        return false;
    bool found = false;
    std::string shown;
    // `state` is const, so [] cannot add a missing key: the dump must hold ui/texts and
    // ui/buttons, and each button a label. A text has to match as a whole, not in part.
    for (const auto& t : state["ui"]["texts"]) {
        found |= t == w[1];
        shown += (shown.empty() ? "" : ", ") + JsonText(t);
    }
    // Button labels count as shown texts too, for both commands.
    for (const auto& b : state["ui"]["buttons"]) {
        found |= b["label"] == w[1];
        shown += (shown.empty() ? "" : ", ") + JsonText(b["label"]);
    }
    // One test serves both commands: expecttext fails when found is false, expectnotext when it is
    // true. The message lists what was shown.
    if (found != (w[0] == "expecttext")) {
        error = fmt::format("\"{}\" is {}shown (shown: {})", w[1], found ? "" : "not ", shown);
        return false;
    }
    return true;
}

}  // namespace app
