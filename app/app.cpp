#include "app/app.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>

#include <fmt/format.h>

#include "app/script.h"
#include "engine/data_folder_lock.h"
#include "engine/preference_store.h"
#include "engine/ui.h"
#include "hivescene/debug_panels.h"
#include "hivescene/game_manager.h"
#include "hivescene/hive_automation.h"
#include "hivescene/state_hash.h"
#include "platform/backend.h"
#include "record/game_loader.h"
#include "record/game_time.h"
#include "record/online_services.h"
#include "run/common.h"
#include "run/game_run.h"
#include "run/startup_scenes.h"
#include "ui/tips.h"
#include "ui/toast.h"

namespace app {

nlohmann::ordered_json DumpState(engine::Engine& engine) {
    // The dump observes only: what it asks of the game may draw numbers, and must not move on
    // the game's sequence.
    const engine::KeepRandomState keep(engine.Rng());
    nlohmann::ordered_json j;
    const engine::Scene* active = engine.ActiveScene();
    j["scene"] = active ? active->Name() : "";
    auto overlays = nlohmann::ordered_json::array();
    for (const auto& s : engine.LoadedScenes())
        if (!s->IsPersistent() && s.get() != active)
            overlays.push_back(s->Name());
    j["overlays"] = overlays;
    j["timeScale"] = engine.Time().TimeScale();
    j["frame"] = engine.Time().FrameCount();
    j["hash"] = game::GameStateHash(engine);
    j["wallClock"] = engine::FormatIsoDateTime(engine.Wall().UtcNow());
    auto buttons = nlohmann::ordered_json::array();
    auto texts = nlohmann::ordered_json::array();
    auto sliders = nlohmann::ordered_json::array();
    engine.UI().ForEachVisible([&](engine::Widget& w) {
        if (auto* s = dynamic_cast<engine::Slider*>(&w)) {
            sliders.push_back({{"label", s->automationLabel},
                               {"value", s->value},
                               {"interactable", s->interactable}});
            return;
        }
        if (auto* b = dynamic_cast<engine::Button*>(&w)) {
            // What it shows beside what it is called: a glyph or a count names nothing.
            const auto* shown = b->FindInChildren<engine::Text>();
            buttons.push_back({{"label", std::string(b->Label())},
                               {"text", shown ? shown->text : std::string()},
                               {"interactable", b->interactable}});
        } else if (auto* t = dynamic_cast<engine::Text*>(&w)) {
            texts.push_back(t->text);
        }
    });
    j["ui"] = {{"buttons", buttons}, {"texts", texts}, {"sliders", sliders}};
    if (game::GameLoader::GameSaveData()) {
        j["save"] = nlohmann::ordered_json::parse(game::GameLoader::GetGameDataAsString());
    } else {
        j["save"] = nullptr;
    }
    j["saveProblem"] = game::GameLoader::SaveProblem();
    j["hive"] = game::DescribeHive();
    j["garden"] = game::DescribeGarden();
    j["log"] = game::Common::Instance() ? game::Common::Instance()->LogText() : "";
    j["renderer"] = engine.GetPlatform().RendererName();
    if (auto line = game::TipHelper::ShownLine()) {
        j["tip"] = *line;
    } else {
        j["tip"] = nullptr;
    }
    // The button the tip shown points at and leaves clear to press.
    if (auto label = game::TipHelper::PointedButton()) {
        j["tipButton"] = *label;
    } else {
        j["tipButton"] = nullptr;
    }
    if (auto line = game::ToastLine()) {
        j["toast"] = *line;
    } else {
        j["toast"] = nullptr;
    }
    j["away"] = nullptr;     // an open hive's account of its time away fills it in
    j["mission"] = nullptr;  // so does the mission scene with its run
    j["goal"] = nullptr;     // and the goal strip with the goal it shows
    {
        const auto& save = game::GameLoader::GameSaveData();
        const auto& settings = game::GameLoader::AppSettings();
        const game::OnlineGamesService* games = game::Online().Games;
        j["settings"] = {{"music", save ? nlohmann::ordered_json(save->MusicVolume) : nullptr},
                         {"effects", save ? nlohmann::ordered_json(save->SFXVolume) : nullptr},
                         {"signedIn", games && games->IsSignedIn()},
                         {"autoLogin", settings ? settings->AutoLogin : true}};
    }
    engine.DumpRequested.Invoke(j);
    return j;
}

namespace {

bool ParseInt(const std::string& text, int& out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return false;
    out = static_cast<int>(v);
    return true;
}

// Taps on the hive's cells: "tapcell I J", "presscell I J", "movecell I J" become the pointer
// commands at the cell's centre on the screen; "tapgarden I J" taps a garden cell. A cell off
// the screen or under the interface is not tapped: the command fails and says which.
void AddHiveCommands(ScriptRunner& runner) {
    runner.AddCommand(
        "tapgarden", [&runner](const std::vector<std::string>& w, std::string& error) {
            int i = 0, j = 0;
            if (w.size() != 3 || !ParseInt(w[1], i) || !ParseInt(w[2], j)) {
                error = "usage: tapgarden I J (whole numbers)";
                return false;
            }
            const auto at = game::GardenCellScreenPoint(i, j, error);
            return at && runner.Execute({"tap", fmt::format("{}", at->x), fmt::format("{}", at->y)},
                                        error);
        });
    for (const char* name : {"tapcell", "presscell", "movecell"}) {
        const std::string pointer = std::string(name).substr(0, std::string(name).size() - 4);
        runner.AddCommand(
            name, [&runner, name, pointer](const std::vector<std::string>& w, std::string& error) {
                int i = 0, j = 0;
                if (w.size() != 3 || !ParseInt(w[1], i) || !ParseInt(w[2], j)) {
                    error = fmt::format("usage: {} I J (whole numbers)", name);
                    return false;
                }
                const auto at = game::CellScreenPoint(i, j, error);
                if (!at)
                    return false;
                return runner.Execute({pointer, fmt::format("{}", at->x), fmt::format("{}", at->y)},
                                      error);
            });
    }
}

// The hive's bees and actions: "tapbee KIND [N]" taps the N-th live bee of a kind (from 1, in
// creation order) where it is now; "dragbee KIND N I J" presses on it, moves to cell (i, j) and
// releases there; "action I J NAME" (or "action KIND NAME", the first thing of the kind) and
// "beeaction KIND N NAME" press the named action of a thing or bee the way its HUD button does.
void AddBeeCommands(ScriptRunner& runner) {
    runner.AddCommand("tapbee", [&runner](const std::vector<std::string>& w, std::string& error) {
        int n = 1;
        if ((w.size() != 2 && w.size() != 3) || (w.size() == 3 && (!ParseInt(w[2], n) || n < 1))) {
            error = "usage: tapbee KIND [N] (N from 1)";
            return false;
        }
        const auto at = game::BeeScreenPoint(w[1], n, error);
        return at &&
               runner.Execute({"tap", fmt::format("{}", at->x), fmt::format("{}", at->y)}, error);
    });
    runner.AddCommand("dragbee", [&runner](const std::vector<std::string>& w, std::string& error) {
        int n = 0, i = 0, j = 0;
        if (w.size() != 5 || !ParseInt(w[2], n) || n < 1 || !ParseInt(w[3], i) ||
            !ParseInt(w[4], j)) {
            error = "usage: dragbee KIND N I J (N from 1)";
            return false;
        }
        const auto from = game::BeeScreenPoint(w[1], n, error);
        if (!from)
            return false;
        const auto to = game::CellScreenPoint(i, j, error);
        if (!to)
            return false;
        return runner.Execute({"press", fmt::format("{}", from->x), fmt::format("{}", from->y)},
                              error) &&
               runner.Execute({"step", "2"}, error) &&
               runner.Execute({"move", fmt::format("{}", to->x), fmt::format("{}", to->y)},
                              error) &&
               runner.Execute({"step", "2"}, error) && runner.Execute({"release"}, error);
    });
    runner.AddCommand("action", [](const std::vector<std::string>& w, std::string& error) {
        int i = 0, j = 0;
        if (w.size() == 3)
            return game::RunKindAction(w[1], w[2], error);
        if (w.size() != 4 || !ParseInt(w[1], i) || !ParseInt(w[2], j)) {
            error = "usage: action I J NAME, or action KIND NAME (the first of that kind)";
            return false;
        }
        return game::RunCellAction(i, j, w[3], error);
    });
    runner.AddCommand("place", [](const std::vector<std::string>& w, std::string& error) {
        int i = 0, j = 0, level = 1;
        if ((w.size() != 4 && w.size() != 5) || !ParseInt(w[2], i) || !ParseInt(w[3], j) ||
            (w.size() == 5 && (!ParseInt(w[4], level) || level < 1))) {
            error = "usage: place KIND I J [LEVEL] (an item, building or larva kind)";
            return false;
        }
        return game::PlaceThing(w[1], i, j, level, error);
    });
    runner.AddCommand("addbee", [](const std::vector<std::string>& w, std::string& error) {
        int level = 1;
        if ((w.size() != 2 && w.size() != 3) ||
            (w.size() == 3 && (!ParseInt(w[2], level) || level < 1))) {
            error = "usage: addbee KIND [LEVEL]";
            return false;
        }
        return game::AddBeeOf(w[1], level, error);
    });
    runner.AddCommand("beeaction", [](const std::vector<std::string>& w, std::string& error) {
        int n = 0;
        if (w.size() != 4 || !ParseInt(w[2], n) || n < 1) {
            error = "usage: beeaction KIND N NAME (N from 1)";
            return false;
        }
        return game::RunBeeAction(w[1], n, w[3], error);
    });
}

// Gestures on the comb through the real input routine: "doubletapcell I J" taps a cell twice in
// quick succession; "dragcell I J I2 J2" presses on cell (i, j), holds past a click, moves to
// cell (i2, j2) in steps and releases there (both cells must be on the screen and clear of the
// interface before it starts); "tapthing KIND [N]" and "doubletapthing KIND [N]" tap the N-th
// live placed thing of a kind (from 1, in creation order) where it stands.
void AddGestureCommands(ScriptRunner& runner) {
    auto at = [](const engine::Vec2& p) {
        return std::pair{fmt::format("{}", p.x), fmt::format("{}", p.y)};
    };
    runner.AddCommand(
        "doubletapcell", [&runner, at](const std::vector<std::string>& w, std::string& error) {
            int i = 0, j = 0;
            if (w.size() != 3 || !ParseInt(w[1], i) || !ParseInt(w[2], j)) {
                error = "usage: doubletapcell I J";
                return false;
            }
            const auto p = game::CellScreenPoint(i, j, error);
            if (!p)
                return false;
            const auto [x, y] = at(*p);
            return runner.Execute({"tap", x, y}, error) && runner.Execute({"tap", x, y}, error);
        });
    runner.AddCommand(
        "dragcell", [&runner, at](const std::vector<std::string>& w, std::string& error) {
            int i = 0, j = 0, i2 = 0, j2 = 0;
            if (w.size() != 5 || !ParseInt(w[1], i) || !ParseInt(w[2], j) || !ParseInt(w[3], i2) ||
                !ParseInt(w[4], j2)) {
                error = "usage: dragcell I J I2 J2";
                return false;
            }
            const auto from = game::CellScreenPoint(i, j, error);
            if (!from)
                return false;
            const auto to = game::CellScreenPoint(i2, j2, error);
            if (!to)
                return false;
            const auto [fx, fy] = at(*from);
            if (!runner.Execute({"press", fx, fy}, error) || !runner.Execute({"step", "30"}, error))
                return false;
            constexpr int kSteps = 8;
            for (int k = 1; k <= kSteps; ++k) {
                const float t = static_cast<float>(k) / kSteps;
                const auto [mx, my] = at(*from + (*to - *from) * t);
                if (!runner.Execute({"move", mx, my}, error))
                    return false;
            }
            return runner.Execute({"release"}, error);
        });
    for (const char* name : {"tapthing", "doubletapthing"}) {
        const bool twice = std::string_view(name) == "doubletapthing";
        runner.AddCommand(name, [&runner, at, name, twice](const std::vector<std::string>& w,
                                                           std::string& error) {
            int n = 1;
            if ((w.size() != 2 && w.size() != 3) ||
                (w.size() == 3 && (!ParseInt(w[2], n) || n < 1))) {
                error = fmt::format("usage: {} KIND [N] (N from 1)", name);
                return false;
            }
            const auto p = game::ThingScreenPoint(w[1], n, error);
            if (!p)
                return false;
            const auto [x, y] = at(*p);
            return runner.Execute({"tap", x, y}, error) &&
                   (!twice || runner.Execute({"tap", x, y}, error));
        });
    }
}

// "openhive NAME" opens the save game's hive of that name, as picking it on the main menu does,
// and waits until the hive scene is shown.
void AddOpenHiveCommand(ScriptRunner& runner, engine::Engine& engine) {
    runner.AddCommand("openhive",
                      [&runner, &engine](const std::vector<std::string>& w, std::string& error) {
                          if (w.size() != 2) {
                              error = "usage: openhive NAME";
                              return false;
                          }
                          game::SaveData* save = game::GameLoader::GameSaveData().get();
                          if (!save) {
                              error = "no save game is loaded";
                              return false;
                          }
                          game::HiveData* hive = nullptr;
                          std::string names;
                          for (game::HiveData& h : save->CurrentRunData.PruchasedHives) {
                              if (h.Name == w[1] && !hive)
                                  hive = &h;
                              names += fmt::format("{}\"{}\"", names.empty() ? "" : ", ", h.Name);
                          }
                          if (!hive) {
                              error = fmt::format("the save game has no hive \"{}\" (it has: {})",
                                                  w[1], names.empty() ? "none" : names);
                              return false;
                          }
                          game::CurrentHive::ActiveHive() = hive;
                          engine.LoadScene("GameScene", engine::LoadMode::Single);
                          return runner.Execute({"waitscene", "GameScene", "5"}, error);
                      });
}

// "dismisstips" waits up to two seconds for the beekeeper's tips, steps through them with Escape
// until none is showing (a player reading them all), and waits for her overlay to close.
void AddTipCommands(ScriptRunner& runner) {
    runner.AddCommand("dismisstips", [&runner](const std::vector<std::string>& w,
                                               std::string& error) {
        if (w.size() != 1) {
            error = "usage: dismisstips";
            return false;
        }
        // A tip asked for this frame shows a frame or two later.
        for (int frame = 0; frame < 120 && !game::TipHelper::ShownLine(); ++frame)
            if (!runner.Execute({"step", "1"}, error))
                return false;
        for (int press = 0; press < 100 && game::TipHelper::ShownLine(); ++press)
            if (!runner.Execute({"key", "escape"}, error) || !runner.Execute({"step", "2"}, error))
                return false;
        if (game::TipHelper::ShownLine()) {
            error = "the tips did not close";
            return false;
        }
        return runner.Execute({"wait", "1"}, error);
    });
}

int RunScript(engine::Engine& engine, const Options& options) {
    ScriptRunner runner(engine, std::cout, [&engine] { return DumpState(engine); });
    AddGameCommands(runner, engine);
    if (options.script == "-")
        return runner.Run(std::cin, "stdin", std::cerr);
    std::ifstream file(options.script);
    if (!file) {
        std::cerr << fmt::format("combwright: cannot read script {}\n", options.script);
        return 1;
    }
    return runner.Run(file, options.script, std::cerr);
}

}  // namespace

void AddGameCommands(ScriptRunner& runner, engine::Engine& engine) {
    AddHiveCommands(runner);
    AddBeeCommands(runner);
    AddGestureCommands(runner);
    AddOpenHiveCommand(runner, engine);
    AddTipCommands(runner);
}

int Run(const Options& options) {
    const std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    // One game per data folder: two would each store their own state over the other's. Taken
    // before anything reads the folder or a window opens, and held until the run has ended. A
    // folder that cannot be written is told by the store's own check at start.
    const engine::DataFolderLock lock(dataDir, kDataFolderLockFile);
    if (lock.InUse()) {
        std::cerr << fmt::format(
            "combwright: the data folder {} is in use by another running game\n", dataDir);
        if (!options.headless) {
            platform::ShowErrorMessage(
                "Combwright", fmt::format("The data folder {} is in use by another running game "
                                          "of Combwright.\n\nClose that one, then start again.",
                                          dataDir));
        }
        return kExitDataFolderInUse;
    }
    if (lock.GetState() == engine::DataFolderLock::State::Unsupported) {
        std::cerr << fmt::format(
            "combwright: the data folder {} cannot be locked ({}); a second game started on it "
            "would not be noticed\n",
            dataDir, lock.Reason());
    }

    // First made, last gone: everything below reaches the run's state while it lives.
    game::GameRun run;
    platform::BackendOptions backendOptions;
    backendOptions.fontPath = options.font;
    if (options.renderer == "software")
        backendOptions.renderer = platform::BackendOptions::Renderer::Software;
    if (options.renderer == "accelerated")
        backendOptions.renderer = platform::BackendOptions::Renderer::Accelerated;
    std::string error;
    std::unique_ptr<engine::Platform> platform =
        options.headless ? platform::CreateHeadlessPlatform(backendOptions, error)
                         : platform::CreateWindowPlatform(backendOptions, error);
    if (!platform) {
        std::cerr << "combwright: " << error << "\n";
        return 1;
    }

    const uint64_t seed = options.seed ? *options.seed : std::random_device{}();
    engine::Engine engine(*platform, seed);
    engine.Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
    if (options.clock) {
        engine.SetWallClock(std::make_unique<engine::ManualWallClock>(*options.clock, true));
    }

    engine::PreferenceStore store(dataDir);
    game::GameLoader::SetStore(&store);
    game::Online().CloudDir = options.cloudDir;
    game::SetWallClock(&engine.Wall());
    game::TipHelper::DEBUG_SHOWTIPS() = !options.noTips;
    game::DebugTools::Enabled() = options.debug;

    game::StartupOptions startup;
    startup.firstScene = options.scene;
    game::RegisterScenes(engine, startup);
    if (!options.scene.empty() && !engine.HasScene(options.scene)) {
        std::cerr << fmt::format("combwright: there is no scene '{}'\n", options.scene);
        return 2;
    }
    engine.LoadScene(game::kStartScene);

    int code = 0;
    try {
        if (!options.script.empty())
            code = RunScript(engine, options);
        if (!options.headless) {
            while (!engine.QuitRequested())
                engine.Frame();
        }
        // No frame comes after this one: what a script changed after its last frame is
        // written, and what waits for the online service (the local copy of the last store) is
        // done now.
        game::GameLoader::WriteIfChanged();
        if (game::OnlineGamesService* games = game::Online().Games)
            games->FinishPending();
    } catch (const std::exception& e) {
        std::cerr << "combwright: the game failed: " << e.what() << "\n";
        return 1;
    }
    return code;
}

}  // namespace app
