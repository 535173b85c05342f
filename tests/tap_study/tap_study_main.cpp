// combwright_tap_study: the tap study as a program (see tap_study.h). The game is started in this
// process, as random play starts it, on a copy of a fixed data folder, with a fixed seed and
// clock, and played through the automation's script runner. First a fixture is played once: a
// save game with every feature open, the lab started and four of its categories, three flowers,
// honey and crystals, and a hive with wax and nectar, a house, a larva, a scaffold being built
// and three kinds of bee. Then, for each screen, the run that reaches it and waits is played
// twice (it must repeat exactly: every comparison rests on that), the screen's targets are read
// from the interface tree and the dump, and each target is tapped in a run of its own that is
// compared with the untouched one. The unit tests compile this file empty.
#if defined(COMBWRIGHT_TAP_STUDY_MAIN)

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/app.h"
#include "app/script.h"
#include "engine/engine.h"
#include "hivescene/debug_panels.h"
#include "hivescene/hive_automation.h"
#include "menu/main_menu.h"
#include "platform/backend.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/fonts.h"
#include "record/game_loader.h"
#include "record/game_time.h"
#include "tests/support/game_session.h"
#include "tests/tap_study/tap_study.h"
#include "ui/hud_widgets.h"
#include "ui/tips.h"
#include "ui/toast.h"

namespace {

namespace fs = std::filesystem;
using tap_study::Json;
using Words = std::vector<std::string>;

struct Options {
    uint64_t seed = 1;
    std::string clock = "2026-12-22T10:00:00Z";
    // Frames run after the tap (and after the same two frames without it) before comparing.
    int frames = 30;
    size_t threshold = tap_study::kPixelThreshold;
    std::string out;  // where the table, the JSON and the shots go; "" for none
    bool shots = false;
    std::vector<std::string> only;  // screens whose name contains one of these; empty: all
};

// One start of the game as app::Run sets it up, with the headless backend (text measured with
// the real font, so the layout is the window's) making every frame's drawing commands. Its
// frames are drawn, when asked, on a canvas of its own: the pictures' textures belong to this
// engine's picture library, so the canvas goes first.
class Session {
public:
    Session(const std::string& dataDir, uint64_t seed, engine::WallTime start, bool debugTools,
            bool tips, platform::sdl::FontSet& fonts, std::string& error)
        : game_(StartOptions(dataDir, seed, start, debugTools, tips), error), fonts_(fonts) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    [[nodiscard]] bool Started() const { return game_.Started(); }
    engine::Engine& Engine() { return game_.Engine(); }

    // Runs one script command; false with `error` ("line: reason") when the game refuses it.
    bool Run(const Words& words, std::string& error) { return game_.Run(words, error); }
    bool RunAll(const std::vector<Words>& commands, std::string& error) {
        for (const Words& words : commands)
            if (!Run(words, error))
                return false;
        return true;
    }

    [[nodiscard]] Json Dump() { return game_.Dump(); }

    // The last frame as the window shows it.
    tap_study::Frame Draw(std::string& error) {
        tap_study::Frame frame;
        if (!Canvas(error))
            return frame;
        canvas_->Draw(game_.Engine().LastFrame(), game_.Engine().Pictures(),
                      game_.Engine().clearColor);
        SDL_Surface* s = canvas_->Surface();
        frame.width = s->w;
        frame.height = s->h;
        frame.pixels.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y)
            std::memcpy(frame.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(s->w),
                        static_cast<const uint8_t*>(s->pixels) +
                            static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                        static_cast<size_t>(s->w) * sizeof(uint32_t));
        SDL_UnlockSurface(s);
        return frame;
    }

    // Quits as the program does: the last store of the save game is finished.
    void Quit() { game_.Quit(); }

private:
    static test_support::SessionOptions StartOptions(const std::string& dataDir, uint64_t seed,
                                                     engine::WallTime start, bool debugTools,
                                                     bool tips) {
        test_support::SessionOptions o;
        o.dataDir = dataDir;
        o.seed = seed;
        o.start = start;
        o.render = true;
        o.tips = tips;
        o.debugTools = debugTools;
        return o;
    }
    bool Canvas(std::string& error) {
        if (!canvas_)
            canvas_ = platform::sdl::OffscreenCanvas::Create(fonts_, error);
        return canvas_ != nullptr;
    }

    test_support::GameSession game_;
    platform::sdl::FontSet& fonts_;
    std::unique_ptr<platform::sdl::OffscreenCanvas> canvas_;
};

// Every start of the game opens on the main menu; the curtain has opened after 2.5 s.
const std::vector<Words> kToMainMenu = {{"waitscene", "Main", "10"}, {"wait", "2.5"}};

// The fixture, played once on an empty data folder with the debug tools and without tips. On the
// main menu the cheats mark every tip shown (so that no tip covers a screen later), open every
// feature and give honey, a swarm and seeds; the lab is opened with its worker, hive and
// beekeeper research. Then three seeds become flowers, and the first hive gets a wax item,
// nectar, a house, a worker larva, two workers (one expanding the comb, one building a house)
// and a construction bee, and keeps one cell empty. It ends on the main menu, stored.
const std::vector<Words> kFixtureMenu = {
    {"button", "Cheats"},
    {"button", "Show All Tips"},
    {"button", "Open Every Feature"},
    {"button", "+200 Honey"},
    {"button", "+200 Honey"},
    {"button", "+1 Swarm"},
    {"button", "+1 Seed"},
    {"button", "+1 Seed"},
    {"button", "+1 Seed"},
    {"button", "Close"},
    {"button", "Lab"},
    {"step", "5"},
    {"button", "Unlock Lab"},
    {"wait", "2"},
    {"move", "540", "1300"},
    {"scroll", "-10"},
    {"step", "5"},
    {"button", "Bee Upgrades"},
    {"wait", "2"},
    {"button", "Worker Bees"},
    {"step", "5"},
    {"move", "540", "1300"},
    {"scroll", "-10"},
    {"step", "5"},
    {"button", "Hive Upgrades"},
    {"wait", "2"},
    {"button", "BeeKeeper Upgrades"},
    {"wait", "2"},
};
const std::vector<Words> kFixtureGardenAndHive = {
    {"button", "Items"},
    {"step", "5"},
    {"hold", "Discover", "1.3"},
    {"wait", "2.5"},
    {"hold", "Discover", "1.3"},
    {"wait", "2.5"},
    {"hold", "Discover", "1.3"},
    {"wait", "2.5"},
    {"button", "Hives"},
    {"step", "5"},
    {"button", "Unlock"},
    {"step", "5"},
    {"button", "Open"},
    {"waitscene", "GameScene", "5"},
    {"wait", "2"},
    {"button", "Debug"},
    {"button", "+Wax"},
    {"button", "Close"},
    {"place", "HiveBeesWax", "21", "22", "1"},
    {"place", "HiveNectar", "23", "22", "1"},
    {"place", "House", "22", "21", "1"},
    {"place", "WorkerBeeLarvae", "22", "23"},
    {"addbee", "WorkerBee"},
    {"addbee", "WorkerBee"},
    {"addbee", "ConstructionBee"},
    {"step", "2"},
    {"beeaction", "WorkerBee", "1", "Expand Hive"},
    {"beeaction", "WorkerBee", "2", "Build House"},
    {"step", "2"},
    {"button", "Back"},
    {"waitscene", "Main", "5"},
    {"step", "2"},
};

// A screen of the study and the commands that reach it from the main menu shown.
struct ScreenPlan {
    std::string name;
    std::vector<Words> reach;
    bool comb = false;    // its targets include the comb's cells, things and bees
    bool garden = false;  // ... or the garden's cells and walkers
};

std::vector<ScreenPlan> Plans(const std::vector<std::string>& labCategories) {
    const Words settle = {"wait", "1"};
    std::vector<ScreenPlan> plans = {
        {"Home tab", {{"button", "Home"}, settle}},
        {"Hives tab", {{"button", "Hives"}, settle}},
    };
    for (const std::string& category : labCategories)
        plans.push_back(
            {"Lab tab: " + category, {{"button", "Lab"}, {"button", category}, settle}});
    plans.push_back({"Shop tab", {{"button", "Shop"}, settle}});
    plans.push_back({"Items tab", {{"button", "Items"}, settle}});
    plans.push_back({"Dressing room", {{"button", "Shop"}, {"button", "Dressing Room"}, settle}});
    const std::vector<Words> toHive = {
        {"button", "Hives"}, {"button", "Open"}, {"waitscene", "GameScene", "5"}, {"wait", "2.5"}};
    plans.push_back({"Hive", toHive, true, false});
    std::vector<Words> toGarden = toHive;
    toGarden.push_back({"move", "540", "1100"});
    toGarden.push_back({"scroll", "-7"});
    toGarden.push_back(settle);
    plans.push_back({"Garden", toGarden, false, true});
    return plans;
}

bool IsUnder(const engine::Object* o, const engine::Object* ancestor) {
    for (; o; o = o->Parent())
        if (o == ancestor)
            return true;
    return false;
}

template <class T>
const T* AncestorOf(const engine::Object* o) {
    for (o = o ? o->Parent() : nullptr; o; o = o->Parent())
        if (auto* t = dynamic_cast<const T*>(o))
            return t;
    return nullptr;
}

std::string PicturePath(engine::Engine& engine, engine::PictureId id) {
    const engine::Picture* p = engine.Pictures().Get(id);
    return p && !p->path.empty() ? p->path : "picture";
}

// What a tap at that point meets first: the widget that catches it, or the world below.
std::string Describe(engine::Engine& engine, const engine::Widget* w, bool world) {
    if (!w)
        return world ? "the world" : "nothing";
    if (auto* b = dynamic_cast<const engine::Button*>(w))
        return fmt::format("button \"{}\"{}", b->Label(), b->interactable ? "" : " (greyed out)");
    if (dynamic_cast<const engine::Slider*>(w))
        return "a slider";
    if (auto* i = dynamic_cast<const engine::Image*>(w))
        return fmt::format("picture {}", PicturePath(engine, i->picture));
    if (auto* t = dynamic_cast<const engine::Text*>(w))
        return fmt::format("text \"{}\"", t->text);
    if (dynamic_cast<const engine::ListLayout*>(w))
        return "a list";
    if (dynamic_cast<const engine::Canvas*>(w))
        return "a canvas";
    if (dynamic_cast<const engine::Panel*>(w))
        return w->Name().empty() ? "a panel" : "panel " + w->Name();
    return w->Name().empty() ? "a widget" : "widget " + w->Name();
}

bool HasDigit(const std::string& s) {
    return s.find_first_of("0123456789") != std::string::npos;
}

// A number as a counter shows it: "200", "2/2", "0:59:12", "12.3K", "+3".
bool IsNumber(const std::string& s) {
    if (!HasDigit(s))
        return false;
    const size_t end = s.find_last_not_of("KMB");
    return end != std::string::npos &&
           s.substr(0, end + 1).find_first_not_of("0123456789.,:/%+- ") == std::string::npos;
}

// The middle of what a text shows, which may be narrower and shorter than its rect.
engine::Vec2 TextMiddle(const engine::Text& t) {
    const engine::Rect r = t.ScreenRect();
    const engine::Vec2 size = t.wrap ? engine::Vec2{r.w, r.h} : t.PreferredSize();
    const float w = std::min(size.x, r.w), h = std::min(size.y, r.h);
    const float x = t.halign == engine::HAlign::Left    ? r.x + w / 2
                    : t.halign == engine::HAlign::Right ? r.x + r.w - w / 2
                                                        : r.x + r.w / 2;
    const float y = t.valign == engine::VAlign::Top      ? r.y + h / 2
                    : t.valign == engine::VAlign::Bottom ? r.y + r.h - h / 2
                                                         : r.y + r.h / 2;
    return {x, y};
}

// A visible picture under the same parent or grandparent: a text beside it names or counts it.
bool BesidePicture(const engine::Widget& text, const std::set<const engine::Object*>& pictured) {
    const engine::Object* parent = text.Parent();
    return parent &&
           (pictured.contains(parent) || (parent->Parent() && pictured.contains(parent->Parent())));
}

// A target and where it sits on its screen's content: the same place of a list scrolled
// further tells the same target.
struct Target {
    tap_study::Tap tap;
    std::string anchor;
};

// A list that scrolls, as the reach of its further pages needs it.
struct ScrollList {
    engine::Vec2 centre;
    float view = 0;       // the length shown
    float maxScroll = 0;  // how far it scrolls
    float notch = 0;      // pixels a wheel notch scrolls
};

// What the study reads of a screen at the moment of the tap.
struct Probe {
    std::vector<Target> targets;
    std::optional<ScrollList> list;  // the one that scrolls furthest
};

// The screen's targets, read at the moment of the tap. From the interface: every button (tabs,
// lab categories, hold buttons and resource labels told apart), every slider that moves, every
// picture that is not a background, every number shown (a counter) and every short text beside
// a picture (a card's title, a counter's name), each once where it can be tapped: not under
// something drawn over it. On the comb: the first bee of each caste, then one cell of each kind
// (empty, scaffold, scaffold being built, each kind of thing), away from the bees. In the
// garden: its walkers, a pollen flower, one cell of each other kind of thing, the lawn nearest
// the middle and the hive box.
Probe Targets(Session& session, const Json& dump, const ScreenPlan& plan) {
    engine::Engine& engine = session.Engine();
    engine::UISystem& ui = engine.UI();
    ui.Layout();
    const bool inMenu = dump.value("scene", std::string()) == game::kMainMenuScene;
    std::set<std::string> tabs, categories;
    for (const game::MainMenuTab& t : game::kMainMenuTabs)
        tabs.insert(t.label);
    if (dump.contains("lab") && dump["lab"].is_object())
        for (const Json& c : dump["lab"].value("categories", Json::array()))
            categories.insert(c.value("title", std::string()));

    // The drawing order, and the pictures, so that a text beside one can be told.
    std::map<const engine::Widget*, size_t> drawn;
    std::set<const engine::Object*> pictured;
    ui.ForEachVisible([&](engine::Widget& w) {
        drawn.emplace(&w, drawn.size());
        if (auto* i = dynamic_cast<engine::Image*>(&w); i && i->picture != engine::kNoPicture)
            if (const engine::Object* p = w.Parent())
                pictured.insert(p);
    });
    Probe probe;
    ui.ForEachVisible([&](engine::Widget& w) {
        auto* l = dynamic_cast<engine::ListLayout*>(&w);
        if (!l || !l->scrollable || l->MaxScroll() < 1 ||
            (probe.list && probe.list->maxScroll >= l->MaxScroll()))
            return;
        const bool across = l->axis == engine::ListLayout::Axis::Horizontal;
        probe.list =
            ScrollList{l->ScreenRect().Center(), across ? l->ScreenRect().w : l->ScreenRect().h,
                       l->MaxScroll(), l->scrollSensitivity};
    });
    std::vector<Target>& taps = probe.targets;
    std::vector<std::pair<engine::Vec2, const engine::Widget*>> taken;
    auto add = [&](std::string label, std::string kind, engine::Vec2 at,
                   const engine::Widget* target) {
        if (at.x < 0 || at.y < 0 || at.x >= 1080 || at.y >= 1920)
            return;
        const engine::Widget* hit = ui.HitTest(at);
        // Covered by something drawn over it: a player cannot tap it there. What lies beneath
        // it (its card, say) catches the tap, and that is the tap's answer.
        if (target && hit && !IsUnder(hit, target) && !IsUnder(target, hit)) {
            const auto over = drawn.find(hit), under = drawn.find(target);
            if (over == drawn.end() || under == drawn.end() || over->second > under->second)
                return;
        }
        if (!target && hit)
            return;  // a cell or thing under the interface
        for (const auto& [p, h] : taken)
            if (h == hit && std::abs(p.x - at.x) < 8 && std::abs(p.y - at.y) < 8)
                return;
        taken.emplace_back(at, hit);
        // In a scrolled list, its place on the list's content.
        engine::Vec2 content = at;
        for (const engine::Object* o = target; o; o = o->Parent())
            if (auto* l = dynamic_cast<const engine::ListLayout*>(o); l && l->scrollable) {
                (l->axis == engine::ListLayout::Axis::Horizontal ? content.x : content.y) +=
                    l->ScrollOffset();
                break;
            }
        Target t;
        t.anchor = fmt::format("{}|{}|{:.0f}|{:.0f}", kind, label, content.x, content.y);
        t.tap.label = std::move(label);
        t.tap.kind = std::move(kind);
        t.tap.x = std::round(at.x);
        t.tap.y = std::round(at.y);
        t.tap.landsOn = Describe(engine, hit, !inMenu);
        taps.push_back(std::move(t));
    };

    ui.ForEachVisible([&](engine::Widget& w) {
        const engine::Rect r = w.ScreenRect();
        if (r.w < 16 || r.h < 16)
            return;
        const engine::Vec2 at = r.Center();
        if (auto* b = dynamic_cast<engine::Button*>(&w)) {
            std::string label(b->Label());
            if (label.empty())
                label = "(a button without a label)";
            const char* kind = dynamic_cast<game::LongHoldButton*>(b)  ? "hold"
                               : dynamic_cast<game::ResourceLabel*>(b) ? "resource"
                               : inMenu && tabs.contains(label)        ? "tab"
                               : categories.contains(label)            ? "category"
                                                                       : "button";
            add(label, kind, at, b);
            return;
        }
        if (AncestorOf<engine::Selectable>(&w))
            return;  // a part of a button or slider: the button is the target
        if (auto* s = dynamic_cast<engine::Slider*>(&w)) {
            if (s->interactable)  // one that cannot be moved is a progress bar
                add(s->automationLabel.empty() ? "(a slider)" : s->automationLabel, "slider", at,
                    s);
            return;
        }
        if (auto* i = dynamic_cast<engine::Image*>(&w)) {
            // Backgrounds and frames are not what a player taps.
            if (i->picture != engine::kNoPicture && r.w * r.h < 1080.0f * 1920.0f / 4)
                add(PicturePath(engine, i->picture), "picture", at, i);
            return;
        }
        if (auto* t = dynamic_cast<engine::Text*>(&w)) {
            if (t->text.empty())
                return;
            if (t->text.size() <= 24 && IsNumber(t->text))
                add(t->text, "counter", TextMiddle(*t), t);
            else if (t->text.size() <= 40 && BesidePicture(*t, pictured))
                add(t->text, "label", TextMiddle(*t), t);
        }
    });

    std::string error;
    if (plan.comb && dump["hive"].is_object()) {
        const Json& hive = dump["hive"];
        // The bees first, each caste once; then the cells, away from every bee: a tap on a
        // cell a bee stands on selects the bee.
        std::vector<engine::Vec2> bees;
        std::map<std::string, int> ofCaste;
        for (const Json& b : hive.value("bees", Json::array())) {
            const std::string type = b.value("type", std::string());
            const int n = ++ofCaste[type];
            if (auto at = game::BeeScreenPoint(type, n, error)) {
                bees.push_back(*at);
                if (n == 1)
                    add(type, "bee", *at, nullptr);
            }
        }
        auto nearBee = [&bees](engine::Vec2 at) {
            return std::any_of(bees.begin(), bees.end(), [at](engine::Vec2 b) {
                return std::hypot(b.x - at.x, b.y - at.y) < 50;
            });
        };
        std::set<std::pair<int, int>> building;
        for (const Json& sc : hive.value("scaffolds", Json::array()))
            if (!sc["bee"].is_null())
                building.emplace(sc.value("i", 0), sc.value("j", 0));
        struct Found {
            std::string kind, label;
            engine::Vec2 at;
        };
        std::map<std::string, Found> kinds;  // the first of each kind found under a bee
        std::set<std::string> seen;
        for (const Json& c : hive.value("cells", Json::array())) {
            const int i = c.value("i", 0), j = c.value("j", 0);
            std::string what, kind = "cell";
            if (c["thing"].is_object()) {
                what = c["thing"].value("kind", std::string());
                if (c["thing"].value("state", std::string()) == "UnderConstruction")
                    what += " under construction";
                kind = "thing";
            } else if (c.value("state", std::string()) == "Scaffolding") {
                what = building.contains({i, j}) ? "scaffold being built" : "scaffold";
            } else {
                what = "empty cell";
            }
            if (seen.contains(what))
                continue;
            const auto at = game::CellScreenPoint(i, j, error);
            if (!at || ui.HitTest(*at))
                continue;
            const std::string label = fmt::format("{} ({}, {})", what, i, j);
            if (nearBee(*at)) {
                // Beside the bee, still on the cell (a cell is some 180 pixels across).
                for (const engine::Vec2 off :
                     {engine::Vec2{0, 55}, {0, -55}, {48, 28}, {-48, 28}, {48, -28}, {-48, -28}})
                    if (!nearBee(*at + off) && !ui.HitTest(*at + off)) {
                        kinds.try_emplace(what, kind, label + ", beside a bee", *at + off);
                        break;
                    }
                continue;
            }
            const size_t before = taps.size();
            add(label, kind, *at, nullptr);
            if (taps.size() > before)
                seen.insert(what);
        }
        // A kind found only under bees is tapped beside them.
        for (const auto& [what, found] : kinds)
            if (!seen.contains(what))
                add(found.label, found.kind, found.at, nullptr);
    }
    if (plan.garden && dump["garden"].is_object()) {
        const Json& garden = dump["garden"];
        std::set<std::pair<int, int>> used;
        for (const Json& w : garden.value("walkers", Json::array())) {
            const std::string kind = w.value("kind", std::string());
            used.emplace(w.value("i", 0), w.value("j", 0));
            if (auto at = game::ThingScreenPoint(kind, 1, error))
                add(kind, "walker", *at, nullptr);
        }
        std::set<std::string> seen;
        auto cellOf = [&](const std::string& what, int i, int j) {
            used.emplace(i, j);
            if (seen.contains(what))
                return;
            if (auto at = game::GardenCellScreenPoint(i, j, error)) {
                const size_t before = taps.size();
                add(fmt::format("{} ({}, {})", what, i, j), "garden", *at, nullptr);
                if (taps.size() > before)
                    seen.insert(what);
            }
        };
        for (const Json& f : garden.value("flowers", Json::array()))
            cellOf("pollen flower", f.value("i", 0), f.value("j", 0));
        for (const Json& c : garden.value("cells", Json::array()))
            if (c["thing"].is_object() && !used.contains({c.value("i", 0), c.value("j", 0)}))
                cellOf(c["thing"].value("kind", std::string()), c.value("i", 0), c.value("j", 0));
        // The open cell nearest the middle of the screen with nothing on it: the lawn.
        std::optional<std::pair<int, int>> lawn;
        float best = 1e9f;
        for (int j = 0; j < garden.value("rows", 0); ++j)
            for (int i = 0; i < garden.value("cols", 0); ++i)
                if (!used.contains({i, j}))
                    if (auto at = game::GardenCellScreenPoint(i, j, error)) {
                        const float d = std::hypot(at->x - 540, at->y - 1100);
                        if (d < best && !ui.HitTest(*at))
                            best = d, lawn = std::pair{i, j};
                    }
        if (lawn)
            cellOf("lawn", lawn->first, lawn->second);
        if (auto at = game::CellScreenPoint(22, 22, error))
            add("the hive box (its middle cell)", "garden", *at, nullptr);
    }
    return probe;
}

// What one run shows after its last frame.
struct Seen {
    Json state;
    tap_study::Frame frame;
    std::string hash;  // the game's hash at the moment of the tap
};

// Writes a frame as a PNG; false with `error` when it cannot.
bool WritePng(const tap_study::Frame& frame, const fs::path& path, std::string& error) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(frame.pixels.data()),
                                                        frame.width, frame.height, 32,
                                                        frame.width * 4, SDL_PIXELFORMAT_ARGB8888);
    const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok)
        error = fmt::format("cannot write {}: {}", path.string(), SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

std::string FileName(const std::string& text) {
    std::string name;
    for (char c : text)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

class Study {
public:
    Study(const Options& options, fs::path work, platform::sdl::FontSet& fonts)
        : options_(options), work_(std::move(work)), fonts_(fonts) {}

    // Plays the fixture; false with `error` when it does not play through.
    bool MakeFixture(std::string& error) {
        const auto start = engine::ParseIsoDateTime(options_.clock);
        if (!start) {
            error = fmt::format("the clock '{}' does not read", options_.clock);
            return false;
        }
        fs::create_directories(Fixture());
        Session session(Fixture().string(), options_.seed, *start, true, false, fonts_, error);
        if (!session.Started() || !session.RunAll(kToMainMenu, error) ||
            !session.RunAll(kFixtureMenu, error))
            return false;
        // The lab's categories open to the player, each a screen of its own.
        const Json dump = session.Dump();
        for (const Json& c : dump["lab"].value("categories", Json::array()))
            if (c.value("usable", false))
                labCategories_.push_back(c.value("title", std::string()));
        // The hive last, so that its constructions are still under way when the study opens it.
        if (!session.RunAll(kFixtureGardenAndHive, error))
            return false;
        // Every start of the study begins where the fixture ended.
        start_ = session.Engine().Wall().UtcNow();
        session.Quit();
        return true;
    }

    [[nodiscard]] std::vector<ScreenPlan> Screens() const {
        std::vector<ScreenPlan> plans;
        for (ScreenPlan& p : Plans(labCategories_)) {
            bool wanted = options_.only.empty();
            for (const std::string& name : options_.only)
                wanted |= p.name.find(name) != std::string::npos;
            if (wanted)
                plans.push_back(std::move(p));
        }
        return plans;
    }

    // Measures the screen and, when a list on it scrolls, each further page of the list; the
    // targets a page shares with the pages before are not tapped again.
    std::vector<tap_study::Screen> MeasureAll(const ScreenPlan& plan) {
        std::set<std::string> tapped;
        std::optional<ScrollList> list;
        std::vector<tap_study::Screen> screens = {Measure(plan, tapped, &list)};
        constexpr int kMostPages = 8;
        for (int page = 1; list && page <= kMostPages; ++page) {
            // Each page shows the last fifth of the one before.
            const int notches = static_cast<int>(std::ceil(page * 0.8f * list->view / list->notch));
            ScreenPlan next = plan;
            next.name += fmt::format(", scrolled {}", page);
            next.reach.push_back(
                {"move", fmt::format("{}", list->centre.x), fmt::format("{}", list->centre.y)});
            next.reach.push_back({"scroll", fmt::format("{}", -notches)});
            next.reach.push_back({"wait", "1"});
            screens.push_back(Measure(next, tapped, nullptr));
            if (static_cast<float>(notches) * list->notch >= list->maxScroll)
                break;
        }
        return screens;
    }

private:
    // Every target of the screen not in `tapped` (which gains them), each tapped in a fresh run
    // and judged against the untouched run, which is played twice: it must repeat exactly.
    // `list` is given the list on the screen that scrolls furthest.
    tap_study::Screen Measure(const ScreenPlan& plan, std::set<std::string>& tapped,
                              std::optional<ScrollList>* list) {
        tap_study::Screen screen{plan.name, {}, {}};
        std::string error;
        Probe probe;
        const std::optional<Seen> untouched = Play(plan, nullptr, &probe, error);
        if (!untouched) {
            screen.problem = "not reached: " + error;
            return screen;
        }
        if (list)
            *list = probe.list;
        const std::optional<Seen> again = Play(plan, nullptr, nullptr, error);
        if (!again) {
            screen.problem = "not reached again: " + error;
            return screen;
        }
        const std::string noise = tap_study::StateDifference(untouched->state, again->state);
        const size_t noisePixels = tap_study::DifferentPixels(untouched->frame, again->frame);
        if (!noise.empty() || noisePixels > 0 || untouched->hash != again->hash)
            screen.problem = fmt::format("the untouched run does not repeat ({}{} pixels)",
                                         noise.empty() ? "" : noise + "; ", noisePixels);
        if (options_.shots && !WritePng(untouched->frame, Shot(plan, nullptr), error))
            std::cerr << "tap study: " << error << "\n";
        std::erase_if(probe.targets,
                      [&tapped](const Target& t) { return !tapped.insert(t.anchor).second; });
        std::cerr << fmt::format("tap study: {}: {} targets\n", plan.name, probe.targets.size());
        for (Target& target : probe.targets) {
            tap_study::Tap& tap = target.tap;
            const std::optional<Seen> seen = Play(plan, &tap, nullptr, error);
            if (!seen) {
                tap.why = "the run failed: " + error;
                screen.taps.push_back(tap);
                continue;
            }
            tap.pixels = tap_study::DifferentPixels(untouched->frame, seen->frame);
            const tap_study::Verdict v =
                tap_study::Judge(untouched->state, seen->state, tap.pixels, options_.threshold);
            tap.answered = v.answered;
            tap.why = v.why;
            if (seen->hash != untouched->hash)
                tap.why += " (the run before the tap did not repeat)";
            if (!v.answered && options_.shots && !WritePng(seen->frame, Shot(plan, &tap), error))
                std::cerr << "tap study: " << error << "\n";
            screen.taps.push_back(tap);
        }
        return screen;
    }

    [[nodiscard]] fs::path Fixture() const { return work_ / "fixture"; }

    // A fresh start on a copy of the fixture: reaches the screen, taps `tap` (or runs the same
    // two frames without it), runs the frames after and reads what is shown. With `probe`, the
    // screen's targets are read at the moment of the tap.
    std::optional<Seen> Play(const ScreenPlan& plan, const tap_study::Tap* tap, Probe* probe,
                             std::string& error) {
        const fs::path data = work_ / "run";
        fs::remove_all(data);
        fs::copy(Fixture(), data, fs::copy_options::recursive);
        Session session(data.string(), options_.seed, start_, false, true, fonts_, error);
        if (!session.Started() || !session.RunAll(kToMainMenu, error) ||
            !session.RunAll(plan.reach, error))
            return std::nullopt;
        // A tap of the reach may have answered on the toast line (the tab already shown says
        // what it holds): the screen is reached once that line has gone, or the tap studied
        // would be compared with its own answer.
        if (!session.Dump()["toast"].is_null() &&
            !session.Run({"wait", fmt::format("{}", game::Toast::kSeconds + 0.1f)}, error))
            return std::nullopt;
        Seen seen;
        const Json before = session.Dump();
        seen.hash = before.value("hash", std::string());
        if (probe)
            *probe = Targets(session, before, plan);
        const Words touch = tap ? Words{"tap", fmt::format("{}", tap->x), fmt::format("{}", tap->y)}
                                : Words{"step", "2"};
        if (!session.Run(touch, error) ||
            !session.Run({"step", fmt::format("{}", options_.frames)}, error))
            return std::nullopt;
        seen.state = tap_study::InterfaceState(session.Dump());
        seen.frame = session.Draw(error);
        if (seen.frame.pixels.empty())
            return std::nullopt;
        return seen;
    }

    // Where the frame of the untouched run of a screen, or of a dead tap, is written.
    [[nodiscard]] fs::path Shot(const ScreenPlan& plan, const tap_study::Tap* tap) const {
        const std::string name = tap ? fmt::format("{}-{}-at-{}-{}.png", FileName(plan.name),
                                                   FileName(tap->label), tap->x, tap->y)
                                     : FileName(plan.name) + "-untouched.png";
        return fs::path(options_.out) / "shots" / name;
    }

    const Options& options_;
    fs::path work_;
    platform::sdl::FontSet& fonts_;
    std::vector<std::string> labCategories_;
    engine::WallTime start_{};
};

int Usage() {
    std::cerr
        << "Usage: combwright_tap_study [--screen NAME]... [--out DIR [--shots]] [--seed N]\n"
           "           [--frames N] [--threshold PIXELS]\n"
           "Taps every button, tab, counter, picture, lab category, kind of cell and thing\n"
           "of each screen of the game, each in a fresh run, and compares the run with the\n"
           "same run untouched: a tap is answered when the interface changes or more than\n"
           "PIXELS (200) pixels differ N (30) frames after it. Prints a table per screen and\n"
           "the share of dead taps; --screen keeps the screens whose name holds NAME;\n"
           "--out writes DIR/taps.txt and DIR/taps.json, and --shots the frames of the\n"
           "dead taps and of each screen untouched to DIR/shots.\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            const bool hasValue = i + 1 < argc;
            if (arg == "--screen" && hasValue) {
                options.only.emplace_back(argv[++i]);
            } else if (arg == "--out" && hasValue) {
                options.out = argv[++i];
            } else if (arg == "--shots") {
                options.shots = true;
            } else if (arg == "--seed" && hasValue) {
                options.seed = std::stoull(argv[++i]);
            } else if (arg == "--frames" && hasValue) {
                options.frames = std::stoi(argv[++i]);
            } else if (arg == "--threshold" && hasValue) {
                options.threshold = std::stoul(argv[++i]);
            } else {
                return Usage();
            }
        }
    } catch (const std::exception&) {
        return Usage();
    }
    if (options.shots && options.out.empty())
        return Usage();

    std::string error;
    const std::string font = platform::FindFont("", error);
    std::unique_ptr<platform::sdl::FontSet> fonts =
        font.empty() ? nullptr : platform::sdl::FontSet::Open(font, error);
    if (!fonts) {
        std::cerr << "tap study: " << error << "\n";
        return 1;
    }
    const fs::path work =
        fs::temp_directory_path() / fmt::format("combwright-tap-study-{}", ::getpid());
    fs::remove_all(work);
    if (!options.out.empty()) {
        fs::remove_all(fs::path(options.out) / "shots");
        fs::create_directories(options.out);
    }

    const auto began = std::chrono::steady_clock::now();
    Study study(options, work, *fonts);
    if (!study.MakeFixture(error)) {
        std::cerr << "tap study: the fixture did not play through: " << error << "\n";
        fs::remove_all(work);
        return 1;
    }
    std::vector<tap_study::Screen> screens;
    for (const ScreenPlan& plan : study.Screens())
        for (tap_study::Screen& screen : study.MeasureAll(plan))
            screens.push_back(std::move(screen));
    fs::remove_all(work);

    const std::string table = tap_study::Table(screens);
    std::cout << table;
    if (!options.out.empty()) {
        std::ofstream(fs::path(options.out) / "taps.txt") << table;
        std::ofstream(fs::path(options.out) / "taps.json")
            << tap_study::ToJson(screens).dump(2, ' ', false, Json::error_handler_t::replace)
            << "\n";
    }
    std::cerr << fmt::format(
        "tap study: {:.1f} s\n",
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    for (const tap_study::Screen& s : screens)
        if (!s.problem.empty())
            return 1;
    return 0;
}

#endif
