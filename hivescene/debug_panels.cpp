/*
 * Builds two debug panels and carries out what their buttons do. The cheats edit the loaded save
 * game: apart from deletion they go through ChangeSave, which applies one change, then marks the
 * save as changed and tells the shared services. The hive tools work on the live scene instead,
 * reaching the map, resources and merge manager through the GameManager, and recount the
 * population after adding bees or brood. Both panels share the same helpers for boxes, buttons and
 * grid cells, and start hidden.
 */
#include "hivescene/debug_panels.h"

#include "actions/bee_commands.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hive/bee_castes.h"
#include "hive/brood.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_script.h"
#include "hive/level_manager.h"
#include "hive/merge_manager.h"
#include "hive/resource_manager.h"
#include "hivescene/game_manager.h"
#include "hivescene/hive_snapshot.h"
#include "hivescene/run_hive.h"
#include "record/game_loader.h"
#include "record/text_formats.h"
#include "ui/dialogs.h"
#include "ui/shared_services.h"
#include "ui/shared_ui.h"
#include "ui/widget_helpers.h"

namespace game {

namespace {

constexpr float kTextSize = 44.0f;
constexpr engine::Color kPaleButton = engine::Color::Rgb(0xF2E2BA);
constexpr engine::Color kDangerButton = engine::Color::Rgb(0xB5533C);

// A borrowed pointer, null when no save game is loaded. Fetch it anew for each change rather than
// holding on to it, because deleting the save game replaces what it points to.
SaveData* Save() {
    return GameLoader::GameSaveData().get();
}

// Every cheat ends the same way: the change is stored and the open screens refresh.
void StoreAndAnnounce() {
    // Marked before announcing, so whoever reacts to the announcement finds the change already
    // recorded. Without shared services the change is still marked.
    GameLoader::MarkChanged();
    if (SharedServices* shared = Shared())
        shared->InvokeDataChanged();
}

// Runs `change` on the loaded save game. Without one it returns early, so nothing is marked or
// announced either.
template <class F>
void ChangeSave(F&& change) {
    SaveData* save = Save();
    if (!save)
        return;
    change(*save);
    StoreAndAnnounce();
}

// The dialogs' look: a honey rim around a wax face.
engine::Panel* AddBox(engine::Scene& scene, engine::Widget* parent, engine::Rect rect) {
    return AddRimmedBox(scene, parent, rect, kHoneyColor, kWaxColor);
}

engine::Button* AddButton(engine::Scene& scene, engine::Widget* parent, std::string label,
                          engine::Rect rect, engine::Color color = kHoneyColor) {
    return AddTextButton(scene, parent, std::move(label), rect, color, kDarkColor, kTextSize);
}

// A panel over `parent` that catches every press, with a box and a title; hidden.
struct DebugPanel {
    engine::Panel* root = nullptr;
    engine::Panel* box = nullptr;
};

// The box and heading hang under the root, so switching the root alone shows or hides the whole
// panel. The caller adds its buttons to `box` and toggles `root`.
DebugPanel MakePanel(engine::Scene& scene, engine::Widget* parent, const char* title,
                     engine::Rect boxRect) {
    DebugPanel p;
    p.root = AddPanel(scene, parent, {}, kDarkColor.WithAlpha(0.7f), true);
    p.root->Stretch();
    p.box = AddBox(scene, p.root, boxRect);
    auto* heading =
        engine::Text::Create(scene, p.box, title, {40, 24, boxRect.w - 80, 80}, 60, kDarkColor);
    heading->bold = true;
    p.root->SetActive(false);
    return p;
}

// Lays `count` buttons out in two columns from `top` inside a box `width` wide.
engine::Rect GridCell(int index, float top, float width, float height, float gap = 24.0f) {
    // Two columns leave three gaps: a width of 900 with gaps of 24 gives (900 - 72) / 2 = 414 per
    // button. Index 3 is row 1, column 1, so with top 130 and height 150 it lands at x 462, y 304,
    // and ends at 876, one gap short of the edge.
    const float w = (width - 3 * gap) / 2;
    const int row = index / 2;
    const int column = index % 2;
    return {gap + column * (w + gap), top + row * (height + gap), w, height};
}

// Null when the scene has no level manager, or when that has no map; callers must check.
HexMapScript* MapOf(GameManager& manager) {
    return manager.LevelManager ? manager.LevelManager->InsideHexMap : nullptr;
}

// Tops one stock up by collecting just what is missing: 30 of 100 collects 70. Kinds other than
// the three listed are ignored.
void Fill(GameManager& manager, CostType type) {
    ResourceManager* r = manager.ResourceManager;
    if (!r)
        return;
    int32_t have = 0, max = 0;
    switch (type) {
        case CostType::Wax:
            have = r->RawResources.BeesWax, max = r->WaxMax;
            break;
        case CostType::Bread:
            have = r->RawResources.BeeBread, max = r->BreadMax;
            break;
        case CostType::Nectar:
            have = r->RawResources.Nectar, max = r->NectarMax;
            break;
        default:
            return;
    }
    // A stock already above its capacity gives a negative difference; the floor of 0 keeps the
    // cheat from taking the surplus away.
    r->CollectResource(type, std::max(0, max - have));
}

// SpawnBee does not recount by itself, so its callers do this afterwards, once for a whole batch.
void RecountHive(GameManager& manager) {
    if (ResourceManager* r = manager.ResourceManager)
        r->UpdatePopulation();
}

struct Caste {
    std::string_view kind;
    const char* label;
};
// The order here is both the spawning order and the order of the buttons. The eight entries fill
// grid cells 0 to 7 of the debug panel, and the larva and hatch buttons are fixed at cells 8 and
// 9, so a ninth caste would need those two moved.
constexpr std::array<Caste, 8> kCastes = {{{QueenBee::kKind, "+Queen"},
                                           {WorkerBee::kKind, "+Worker"},
                                           {ConstructionBee::kKind, "+Forager"},
                                           {BakerBee::kKind, "+Baker"},
                                           {NurseryBee::kKind, "+Nursery"},
                                           {GardenerBee::kKind, "+Gardener"},
                                           {HarvestQueen::kKind, "+Harvest Queen"},
                                           {MilitaryQueen::kKind, "+Military Queen"}}};

// Tries to add one level-1 bee of `kind`; true only when the hive really returned a bee.
bool SpawnBee(GameManager& manager, std::string_view kind) {
    MergeManager* merges = manager.MergeManager;
    HiveScript* hive = manager.InsideHive;
    // Only castes the hive has a template for: a missing one is no cheat's business.
    if (!merges || !hive || !merges->BeeTemplates.Find(kind))
        return false;
    return hive->AddBeeOf(kind, 1) != nullptr;
}

}  // namespace

// Returns a reference into the run's own state, so assigning through it switches the tools for the
// whole run.
bool& DebugTools::Enabled() {
    return HiveRun().DebugTools;
}

// --- the cheats ---

void Cheats::DeleteSaveGame() {
    // Does not use ChangeSave, since it replaces the save game as a whole instead of editing the
    // loaded one.
    GameLoader::DeleteSaveFile();
    // It pointed into the old save game.
    CurrentHive::ActiveHive() = nullptr;
    // Announced last, so screens that refresh on it no longer find the old hive pointer.
    StoreAndAnnounce();
}

void Cheats::ShowAllTips() {
    ChangeSave([](SaveData& s) { s.TutorialProgress = TutorialProgress::Skipped(); });
}

void Cheats::OpenEveryFeature() {
    ChangeSave([](SaveData& s) { s.FeatureProgress = GameFeatureProgress::Skipped(); });
}

void Cheats::AddHoney() {
    ChangeSave([](SaveData& s) {
        // The addition stops at the limit of the number type, so repeated presses cannot wrap the
        // honey round to a negative amount.
        s.CurrentRunData.CurrentHoney =
            engine::SaturatingAdd(s.CurrentRunData.CurrentHoney, kHoney);
    });
}

void Cheats::AddSwarm() {
    ChangeSave([](SaveData& s) {
        s.CurrentRunData.SwarmCount = engine::SaturatingAdd(s.CurrentRunData.SwarmCount, 1);
    });
}

void Cheats::AddSeed() {
    // Seeds are counted on the save game itself, not in the current run's data as honey and swarms
    // are.
    ChangeSave([](SaveData& s) { s.SeedCount = engine::SaturatingAdd(s.SeedCount, 1); });
}

void Cheats::UpgradesToFive() {
    ChangeSave([](SaveData& s) { s.CurrentRunData.UpgradeData.SetAllLevels(kUpgradeLevel); });
}

void Cheats::TimeBack() {
    ChangeSave([](SaveData& s) {
        // Works on the stored time of each hive, so presses add up: two of them move a readable
        // save time by 60 minutes.
        for (HiveData& hive : s.CurrentRunData.PruchasedHives) {
            // A save time that does not read is left for the restore to report.
            if (auto earlier = AdvanceTime(hive.HiveProgress.SaveTime, kTimeBack))
                hive.HiveProgress.SaveTime = FormatSaveTime(*earlier);
        }
    });
}

// Returns the hidden root; showing it is up to the caller. The eight buttons take four rows, the
// last ending at 130 + 3 * 174 + 150 = 802, which leaves room for the status line at 860.
engine::Widget* BuildCheatPanel(engine::Scene& scene, engine::Widget* parent) {
    constexpr float kBoxWidth = 900;
    DebugPanel p = MakePanel(scene, parent, "Cheats", {90, 120, kBoxWidth, 1180});
    p.root->SetName("CheatFunctions");
    auto* status =
        engine::Text::Create(scene, p.box, "", {40, 860, kBoxWidth - 80, 80}, 40, kDarkColor);
    struct Entry {
        const char* label;
        void (*run)();
    };
    // The position matters as well as the order: the first entry gets the warning colour below, so
    // the deletion has to stay in front.
    const std::array<Entry, 8> entries = {{{"Delete Save Game", &Cheats::DeleteSaveGame},
                                           {"Show All Tips", &Cheats::ShowAllTips},
                                           {"Open Every Feature", &Cheats::OpenEveryFeature},
                                           {"+200 Honey", &Cheats::AddHoney},
                                           {"+1 Swarm", &Cheats::AddSwarm},
                                           {"+1 Seed", &Cheats::AddSeed},
                                           {"Upgrades to 5", &Cheats::UpgradesToFive},
                                           {"30 Minutes Back", &Cheats::TimeBack}}};
    for (size_t i = 0; i < entries.size(); ++i) {
        // Copied because the click handler outlives this function and its local array.
        const Entry e = entries[i];
        auto* b =
            AddButton(scene, p.box, e.label, GridCell(static_cast<int>(i), 130, kBoxWidth, 150),
                      i == 0 ? kDangerButton : kHoneyColor);
        b->Keep(b->onClick.Subscribe([e, status] {
            e.run();
            status->text = std::string("Done: ") + e.label;
        }));
    }
    auto* close = AddButton(scene, p.box, "Close", {250, 980, 400, 140}, kPaleButton);
    engine::Panel* root = p.root;
    close->Keep(close->onClick.Subscribe([root, status] {
        // Cleared on closing, so the next opening does not still report the cheat of the last
        // visit.
        status->text.clear();
        root->SetActive(false);
    }));
    engine::PressOnBack(*root, *close);
    return p.root;
}

// --- the debug hive panel ---

void DebugHive::FillWax(GameManager& manager) {
    Fill(manager, CostType::Wax);
}

void DebugHive::FillBread(GameManager& manager) {
    Fill(manager, CostType::Bread);
}

void DebugHive::FillNectar(GameManager& manager) {
    Fill(manager, CostType::Nectar);
}

void DebugHive::SpawnBees(GameManager& manager) {
    // A caste that cannot be spawned is passed over and the rest still get their turn.
    for (const Caste& caste : kCastes)
        SpawnBee(manager, caste.kind);
    RecountHive(manager);
}

// Takes two passes over the revealed cells: the first counts the free ones, the second walks to
// the one drawn at random. This gives each free cell its own number without building a list.
bool DebugHive::SpawnLarva(GameManager& manager) {
    HexMapScript* map = MapOf(manager);
    MergeManager* merges = manager.MergeManager;
    if (!map || !merges)
        return false;
    int free = 0;
    for (const HexTile* hex : map->ActiveHexes)
        free += hex->Placable() ? 1 : 0;
    // Leaves before the draw, as there is no number to pick from an empty range.
    if (free == 0)
        return false;
    int pick = manager.GetEngine().Rng().Range(0, free);
    for (HexTile* hex : map->ActiveHexes) {
        // Only free cells count down, because the second test is skipped for occupied ones. With
        // pick = 2, the first two free cells lower it to 1 and 0, and the third is planted.
        if (!hex->Placable() || pick-- != 0)
            continue;
        merges->PlantLarvaeBee(1, merges->LarvaTemplateOf(WorkerBeeLarvae::kKind), *hex);
        break;
    }
    RecountHive(manager);
    return true;
}

void DebugHive::HatchAll(GameManager& manager) {
    // Each larva hatches through its own Hatch button, so a bee of its caste takes its place.
    for (LarvaeScript* larva : manager.GetScene().All<LarvaeScript>().ToVector()) {
        // The loop runs over a list copied beforehand, since hatching changes which larvae exist.
        // An entry may therefore be gone by its turn, and one in the middle of a merge is left
        // alone.
        if (larva->IsDestroyed() || larva->IsMerging || !manager.ResourceManager)
            continue;
        // The list owns the actions, so it has to stay alive while the plain `hatch` pointers
        // taken from it are in use.
        ActionList actions = larva->Actions();
        for (auto& action : actions)
            if (auto* hatch = dynamic_cast<HatchAction*>(action.get()))
                SpendAndExecute(*hatch, *manager.ResourceManager);
    }
    RecountHive(manager);
}

void AddDebugHivePanel(engine::Scene& scene, GameManager& manager) {
    auto* canvas = scene.Create<engine::Canvas>();
    canvas->SetName("DebugHiveCanvas");
    // Over the HUD, under the shared dialogs.
    canvas->sortOrder = SharedUI::kHudSortOrder + 10;
    auto* open = AddButton(scene, canvas, "Debug", {900, 300, 164, 80}, kPaleButton);
    if (auto* text = open->FindInChildren<engine::Text>())
        text->fontSize = 34;

    constexpr float kBoxWidth = 960;
    DebugPanel p = MakePanel(scene, canvas, "Debug", {60, 380, kBoxWidth, 1060});
    p.root->SetName("DebugHivePanel");
    // The click handlers keep this plain pointer, so the manager has to live as long as the
    // buttons do.
    GameManager* m = &manager;
    // Each button keeps its own subscription, so the handler is tied to the button it belongs to.
    auto onClick = [](engine::Button* b, std::function<void()> run) {
        b->Keep(b->onClick.Subscribe(std::move(run)));
    };

    // Three buttons leave four gaps: (960 - 96) / 3 = 288, placed at x 24, 336 and 648. The row
    // ends at y 230, and the grid below starts one gap later at 254.
    constexpr float kFillWidth = (kBoxWidth - 4 * 24) / 3;
    const std::array<std::pair<const char*, void (*)(GameManager&)>, 3> fills = {
        {{"+Wax", &DebugHive::FillWax},
         {"+Bread", &DebugHive::FillBread},
         {"+Nectar", &DebugHive::FillNectar}}};
    for (size_t i = 0; i < fills.size(); ++i) {
        auto* b = AddButton(scene, p.box, fills[i].first,
                            {24 + i * (kFillWidth + 24), 120, kFillWidth, 110});
        onClick(b, [m, fill = fills[i].second] { fill(*m); });
    }
    for (size_t i = 0; i < kCastes.size(); ++i) {
        auto* b = AddButton(scene, p.box, kCastes[i].label,
                            GridCell(static_cast<int>(i), 254, kBoxWidth, 100, 24));
        // The captured view refers to the caste's constant text, not to anything local, so it
        // stays valid for later clicks.
        onClick(b, [m, kind = kCastes[i].kind] {
            SpawnBee(*m, kind);
            RecountHive(*m);
        });
    }
    // Cell 8 opens the fifth row, at y 254 + 4 * 124 = 750, and ends at 850, above the Close
    // button at 900. Unlike the caste buttons, these two need no recount here, because the
    // functions they call do it.
    auto* larva = AddButton(scene, p.box, "+Worker Larva", GridCell(8, 254, kBoxWidth, 100));
    onClick(larva, [m] { DebugHive::SpawnLarva(*m); });
    auto* hatch = AddButton(scene, p.box, "Hatch All", GridCell(9, 254, kBoxWidth, 100));
    onClick(hatch, [m] { DebugHive::HatchAll(*m); });

    auto* close = AddButton(scene, p.box, "Close", {280, 900, 400, 120}, kPaleButton);
    engine::Panel* root = p.root;
    onClick(close, [root] { root->SetActive(false); });
    engine::PressOnBack(*root, *close);
    // The same button opens and closes, by flipping the root's current state.
    onClick(open, [root] { root->SetActive(!root->ActiveSelf()); });
}

}  // namespace game
