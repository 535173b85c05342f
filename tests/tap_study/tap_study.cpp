/*
 * Decides whether a tap was answered and reports the outcome. InterfaceState cuts a full dump down
 * to what the player sees, StateDifference puts the change between two such states into words, and
 * Judge combines that text with a pixel count of the kind DifferentPixels returns. Table and
 * ToJson then total the finished taps per screen and overall. The functions keep no state between
 * calls, and missing dump fields are read as null, so dumps of different screens can be compared.
 */
#include "tests/tap_study/tap_study.h"

#include <algorithm>
#include <map>
#include <utility>

#include <fmt/format.h>

namespace tap_study {

namespace {

// The value at `path` of `j` (object keys), or null.
Json At(const Json& j, std::initializer_list<const char*> path) {
    // Walks by pointer, so only the value at the end of the path is copied.
    const Json* at = &j;
    for (const char* key : path) {
        // The const operator[] below requires the key to exist, so this test must come first. A
        // missing key and a stored null look alike to the caller.
        if (!at->is_object() || !at->contains(key))
            return nullptr;
        at = &(*at)[key];
    }
    return *at;
}

// A short text of a JSON value for the report.
std::string Short(const Json& j, size_t most = 48) {
    // Strings are shown without JSON quotes or escapes. The replace handler keeps invalid UTF-8
    // from making dump throw in the middle of a report.
    std::string text = j.is_string() ? j.get<std::string>()
                                     : j.dump(-1, ' ', false, Json::error_handler_t::replace);
    // The dots count towards the limit: with 48, a text of 60 keeps its first 45 and gains "...".
    // `most` must be at least 3.
    if (text.size() > most)
        text = text.substr(0, most - 3) + "...";
    return text;
}

std::string Quoted(const Json& j) {
    return "\"" + Short(j) + "\"";
}

// Counts of each value of a list, to tell what came and went whatever the order.
std::map<std::string, int> Counted(const Json& list) {
    // The key is the value's JSON text, so entries of every JSON kind can be counted and
    // ListDifference can parse them back. Anything but a list counts as empty.
    std::map<std::string, int> counts;
    if (list.is_array())
        for (const Json& v : list)
            ++counts[v.dump(-1, ' ', false, Json::error_handler_t::replace)];
    return counts;
}

// "+X" for what `tapped` holds more of, "-X" for what it holds less of.
void ListDifference(const char* what, const Json& untouched, const Json& tapped,
                    std::vector<std::string>& out) {
    if (untouched == tapped)
        return;
    // From [A, A, B] to [A, B, C] the counts give +"C" and -"A". A value is named once however far
    // its count moved, and additions come before losses.
    const auto before = Counted(untouched), after = Counted(tapped);
    std::vector<std::string> changes;
    for (const auto& [value, n] : after)
        if (auto it = before.find(value); it == before.end() || it->second < n)
            changes.push_back("+" + Quoted(Json::parse(value)));
    for (const auto& [value, n] : before)
        if (auto it = after.find(value); it == after.end() || it->second < n)
            changes.push_back("-" + Quoted(Json::parse(value)));
    // The lists are unequal yet no count moved, so the same entries stand in a new order.
    if (changes.empty()) {
        out.push_back(fmt::format("{} in another order", what));
        return;
    }
    std::string line = what;
    // Three changes are spelled out and the rest counted: five give three entries and "(+2 more)".
    for (size_t k = 0; k < changes.size() && k < 3; ++k)
        line += " " + changes[k];
    if (changes.size() > 3)
        line += fmt::format(" (+{} more)", changes.size() - 3);
    out.push_back(line);
}

// The buttons by label: one that came or went, turned usable or greyed out, or shows another
// text.
void ButtonDifference(const Json& untouched, const Json& tapped, std::vector<std::string>& out) {
    if (untouched == tapped)
        return;
    // Compares labels alone, so a button that merely turns grey is not told as one gone and
    // another come.
    auto labels = [](const Json& buttons) {
        Json list = Json::array();
        if (buttons.is_array())
            for (const Json& b : buttons)
                list.push_back(b.value("label", std::string()));
        return list;
    };
    const size_t before = out.size();
    ListDifference("buttons", labels(untouched), labels(tapped), out);
    // A line added by ListDifference means labels came, went or moved, and pairing buttons by
    // position would then compare different ones. Past this point both lists hold the same labels
    // in the same order.
    if (out.size() > before || !untouched.is_array() || !tapped.is_array() ||
        untouched.size() != tapped.size())
        return;
    for (size_t k = 0; k < tapped.size(); ++k) {
        const Json& a = untouched[k];
        const Json& b = tapped[k];
        const std::string label = b.value("label", std::string());
        // One line per button: a change in usability hides a change of text on the same button.
        if (a.value("interactable", false) != b.value("interactable", false))
            out.push_back(fmt::format("\"{}\" {}", label,
                                      b.value("interactable", false) ? "usable" : "greyed out"));
        else if (a.value("text", std::string()) != b.value("text", std::string()))
            out.push_back(fmt::format("\"{}\" shows {}", label, Quoted(b.value("text", ""))));
    }
}

}  // namespace

// Each key is set even when the dump lacks the field, so a panel that opens shows up as null
// turning into a value.
Json InterfaceState(const Json& dump) {
    Json state;
    state["scene"] = At(dump, {"scene"});
    state["overlays"] = At(dump, {"overlays"});
    state["tip"] = At(dump, {"tip"});
    state["toast"] = At(dump, {"toast"});
    state["buttons"] = At(dump, {"ui", "buttons"});
    state["texts"] = At(dump, {"ui", "texts"});
    state["sliders"] = At(dump, {"ui", "sliders"});
    state["saveProblem"] = At(dump, {"saveProblem"});
    // What tells one view of a screen from another, where the dump has it.
    state["tab"] = At(dump, {"menu", "tab", "label"});
    state["labCategory"] = At(dump, {"lab", "category"});
    state["centredSkin"] = At(dump, {"skins", "centred"});
    state["selected"] = At(dump, {"hive", "selected"});
    state["awayShown"] = At(dump, {"away", "shown"});
    // Stays null when no walker is selected; if several are, the last one in the list is kept.
    Json walker = nullptr;
    const Json walkers = At(dump, {"garden", "walkers"});
    if (walkers.is_array())
        for (const Json& w : walkers)
            if (w.value("selected", false))
                walker = w.value("name", std::string());
    state["walkerSelected"] = walker;
    return state;
}

// The order of the checks matters: only the first three findings are spelled out at the end, so a
// scene change is told ahead of the texts and buttons that change with it.
std::string StateDifference(const Json& untouched, const Json& tapped) {
    std::vector<std::string> out;
    auto field = [&](const char* key) -> std::pair<Json, Json> {
        return {At(untouched, {key}), At(tapped, {key})};
    };
    // Each a value of its own: told as "key old -> new".
    for (const char* key : {"scene", "tab", "labCategory", "centredSkin", "tip", "toast",
                            "saveProblem", "awayShown", "walkerSelected"}) {
        const auto [a, b] = field(key);
        if (a != b)
            out.push_back(fmt::format("{} {} -> {}", key, a.is_null() ? "none" : Short(a, 32),
                                      b.is_null() ? "none" : Short(b, 32)));
    }
    if (const auto [a, b] = field("selected"); a != b) {
        // A selection without a name still has to be reported, so it falls back to "selection
        // changed"; null means that nothing is selected any more.
        const Json name = b.is_object() ? b.value("name", Json(nullptr)) : Json(nullptr);
        out.push_back(b.is_null()      ? "selection cleared"
                      : name.is_null() ? "selection changed"
                                       : "selected " + Quoted(name));
    }
    {
        const auto [a, b] = field("overlays");
        ListDifference("overlays", a, b, out);
    }
    {
        const auto [a, b] = field("buttons");
        ButtonDifference(a, b, out);
    }
    {
        const auto [a, b] = field("texts");
        ListDifference("texts", a, b, out);
    }
    if (const auto [a, b] = field("sliders"); a != b) {
        // Sliders are paired by position, which needs equal counts; otherwise just the counts are
        // told, as in "sliders 2 -> 3".
        if (a.is_array() && b.is_array() && a.size() == b.size()) {
            for (size_t k = 0; k < a.size(); ++k)
                if (a[k] != b[k])
                    out.push_back(fmt::format("slider \"{}\" {} -> {}",
                                              b[k].value("label", std::string()),
                                              Short(a[k].value("value", Json(nullptr))),
                                              Short(b[k].value("value", Json(nullptr)))));
        } else {
            out.push_back(fmt::format("sliders {} -> {}", a.is_array() ? a.size() : 0,
                                      b.is_array() ? b.size() : 0));
        }
    }
    std::string text;
    // Five findings come out as "a; b; c; 2 more". No findings leave the text empty, which Judge
    // takes as no change.
    for (size_t k = 0; k < out.size() && k < 3; ++k)
        text += (text.empty() ? "" : "; ") + out[k];
    if (out.size() > 3)
        text += fmt::format("; {} more", out.size() - 3);
    return text;
}

size_t DifferentPixels(const Frame& a, const Frame& b) {
    // Frames of unequal size cannot be compared pixel by pixel. The test also covers the pixel
    // vectors, so the loop below never reads past the end of `b`.
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size())
        return std::max(a.pixels.size(), b.pixels.size());
    size_t n = 0;
    for (size_t k = 0; k < a.pixels.size(); ++k)
        n += a.pixels[k] != b.pixels[k];
    return n;
}

Verdict Judge(const Json& untouched, const Json& tapped, size_t differentPixels, size_t threshold) {
    // The interface is asked first because its difference explains more than a pixel count; any
    // difference there answers the tap, even if no pixel changed.
    const std::string difference = StateDifference(untouched, tapped);
    if (!difference.empty())
        return {true, difference};
    // Strictly more: at a threshold of 200, 200 differing pixels leave the tap dead and 201 answer
    // it.
    if (differentPixels > threshold)
        return {true, fmt::format("{} pixels differ", differentPixels)};
    return {false, differentPixels ? fmt::format("only {} pixels differ", differentPixels)
                                   : "nothing changed"};
}

namespace {

size_t DeadOf(const Screen& s) {
    return static_cast<size_t>(
        std::count_if(s.taps.begin(), s.taps.end(), [](const Tap& t) { return !t.answered; }));
}

double Share(size_t part, size_t whole) {
    // A percentage, 3 of 12 giving 25.0. A screen without taps gives 0 instead of dividing by
    // zero.
    return whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

}  // namespace

std::string Table(const std::vector<Screen>& screens) {
    std::string out;
    size_t taps = 0, dead = 0;
    for (const Screen& s : screens) {
        const size_t d = DeadOf(s);
        taps += s.taps.size();
        dead += d;
        out += fmt::format("{}: {} taps, {} dead ({:.1f} %){}\n", s.name, s.taps.size(), d,
                           Share(d, s.taps.size()), s.problem.empty() ? "" : "  !! " + s.problem);
        // The label is cut to the width of its column so that the columns after it stay aligned.
        // Dead taps also name what lay under the point, to show what failed to respond.
        for (const Tap& t : s.taps)
            out += fmt::format("  {:<46} {:<9} {:<8} {}{}\n", Short(t.label, 46), t.kind,
                               t.answered ? "answered" : "DEAD", t.why,
                               t.answered ? "" : " (on " + t.landsOn + ")");
        out += "\n";
    }
    // The overall share comes from the summed counts, not from averaging the screens: 1 dead of 2
    // and 0 of 8 make 10.0 %, not 25.0 %.
    out += fmt::format("Total: {} taps, {} dead, {:.1f} % dead\n", taps, dead, Share(dead, taps));
    return out;
}

Json ToJson(const std::vector<Screen>& screens) {
    Json j;
    Json list = Json::array();
    size_t taps = 0, dead = 0;
    for (const Screen& s : screens) {
        Json screen;
        screen["name"] = s.name;
        screen["problem"] = s.problem;
        Json rows = Json::array();
        // Rows carry the full label and the raw pixel count, where the table shortens the one and
        // leaves out the other.
        for (const Tap& t : s.taps)
            rows.push_back({{"label", t.label},
                            {"kind", t.kind},
                            {"x", t.x},
                            {"y", t.y},
                            {"landsOn", t.landsOn},
                            {"answered", t.answered},
                            {"why", t.why},
                            {"pixels", t.pixels}});
        screen["taps"] = rows;
        screen["dead"] = DeadOf(s);
        taps += s.taps.size();
        dead += DeadOf(s);
        list.push_back(screen);
    }
    j["screens"] = list;
    j["taps"] = taps;
    j["dead"] = dead;
    // A fraction from 0 to 1, unlike the table's percentage: 1 dead of 4 is 0.25 here and 25.0
    // there.
    j["shareDead"] = taps ? static_cast<double>(dead) / static_cast<double>(taps) : 0.0;
    return j;
}

}  // namespace tap_study
