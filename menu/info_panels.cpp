/*
 * Builds the statistics and credits panels as hidden dialogs and runs their buttons. Each builder
 * makes the frame, hangs a script object under its root and gives that script the widgets it has
 * to change, then returns the script to the caller. Closing only deactivates the root, so a panel
 * is built once and can be shown again. The statistics read zero until Setup fills them from the
 * save game, and Setup also posts the honey total.
 */
#include "menu/info_panels.h"

#include <fmt/format.h>

#include "engine/scene.h"
#include "menu/menu_context.h"
#include "menu/menu_feedback.h"
#include "record/game_loader.h"
#include "record/online_services.h"
#include "ui/dialogs.h"
#include "ui/url_button.h"
#include "ui/widget_helpers.h"

namespace game {

// The list is built on the first call and lives until the program ends, so the reference and the
// addresses taken from its lines stay valid.
const std::vector<CreditLine>& Credits() {
    static const std::vector<CreditLine> lines = {
        {"SDL2", "window, drawing, input, sound", "zlib licence", "https://www.libsdl.org/"},
        {"SDL2_ttf", "text", "zlib licence", "https://github.com/libsdl-org/SDL_ttf"},
        {"SDL2_image", "screenshots", "zlib licence", "https://github.com/libsdl-org/SDL_image"},
        {"Box2D", "the mission's physics", "MIT licence", "https://box2d.org/"},
        {"nlohmann/json", "the save game", "MIT licence", "https://github.com/nlohmann/json"},
        {"{fmt}", "texts", "MIT licence", "https://fmt.dev/"},
        {"SQLite", "cloud saves", "public domain", "https://www.sqlite.org/"},
        {"DejaVu fonts", "lettering", "free licence (Bitstream Vera)",
         "https://dejavu-fonts.github.io/"},
    };
    return lines;
}

namespace {

// A dimmed screen with a framed box and its title; hidden.
engine::Widget* Frame(engine::Scene& scene, engine::Widget* parent, const char* name,
                      const char* title, engine::Rect box, engine::Widget** inner) {
    // The frame has two widgets with different jobs: the root is what gets shown and hidden, and
    // the box, handed out through inner, is what the panel's content is placed in.
    const DialogFrame frame = AddDialogFrame(scene, parent, name, title, box);
    *inner = frame.box;
    frame.root->SetActive(false);
    return frame.root;
}

}  // namespace

void BulletinScript::Setup() {
    // Without a save the panel shows zeros.
    const SaveData* save = MenuSaveOf(*this);
    const int honey = save ? save->PlayerData.TotalHoneyHarvested : 0;
    if (BeekeeperXPText)
        BeekeeperXPText->text = fmt::format("{0}", honey);
    if (HarvestCountText)
        HarvestCountText->text = fmt::format("{0}", save ? save->PlayerData.TotalHarvests : 0);
    // Posting depends on the save, not on the amount, so the zero shown for a missing save is not
    // reported as a score.
    if (save)
        ReportScore(GPGSIds::leaderboard_honey_harvested, honey);
}

void BulletinScript::ShowScoresClicked() {
    PlayMenuSound("TabClick");
    // Without an online games service the click only plays its sound.
    if (OnlineGamesService* games = Online().Games)
        games->ShowLeaderboard(GPGSIds::leaderboard_honey_harvested);
}

void BulletinScript::BackClicked() {
    PlayMenuSound("BackClick");
    if (Panel)
        Panel->SetActive(false);
}

void CreditsScript::BackClicked() {
    PlayMenuSound("BackClick");
    if (Panel)
        Panel->SetActive(false);
}

BulletinScript* BuildStatisticsPanel(engine::Scene& scene, engine::Widget* parent) {
    UseRunMenu(scene);
    engine::Widget* box = nullptr;
    engine::Widget* root =
        Frame(scene, parent, "Statistics", "Statistics", {90, 300, 900, 940}, &box);
    // The script sits under the root it switches, next to the box with the texts it fills.
    auto* stats = scene.Create<BulletinScript>();
    stats->SetParent(root);
    stats->Panel = root;
    AddAlignedText(scene, box, "Honey harvested", {70, 190, 500, 80}, 46, kDarkColor);
    stats->BeekeeperXPText = AddAlignedText(scene, box, "0", {560, 190, 270, 80}, 56, kDarkColor,
                                            engine::HAlign::Right, true);
    AddAlignedText(scene, box, "Harvests", {70, 300, 500, 80}, 46, kDarkColor);
    stats->HarvestCountText = AddAlignedText(scene, box, "0", {560, 300, 270, 80}, 56, kDarkColor,
                                             engine::HAlign::Right, true);
    auto* note = AddAlignedText(scene, box,
                                "Your honey harvested is posted to the leaderboard each time you "
                                "look here and after every honey harvest.",
                                {70, 420, 760, 150}, 38, kDarkColor, engine::HAlign::Center);
    // The note is too long for one line of its 760 wide area, so it has to break across the 150 of
    // height it is given.
    note->wrap = true;
    auto* scores =
        AddTextButton(scene, box, "Leaderboard", {250, 600, 400, 120}, kHoneyColor, kDarkColor, 48);
    // The lambda holds a bare pointer to the script, so the script itself keeps the subscription.
    stats->Keep(scores->onClick.Subscribe([stats] { stats->ShowScoresClicked(); }));
    auto* close =
        AddTextButton(scene, box, "Close", {250, 760, 400, 120}, kHoneyColor, kDarkColor, 48);
    stats->Keep(close->onClick.Subscribe([stats] { stats->BackClicked(); }));
    // Going back presses Close, so both ways out run BackClicked with its sound.
    engine::PressOnBack(*root, *close);
    return stats;
}

CreditsScript* BuildCreditsPanel(engine::Scene& scene, engine::Widget* parent) {
    engine::Widget* box = nullptr;
    engine::Widget* root = Frame(scene, parent, "Credits", "Credits", {60, 20, 960, 1460}, &box);
    auto* credits = scene.Create<CreditsScript>();
    credits->SetParent(root);
    credits->Panel = root;
    AddAlignedText(scene, box,
                   fmt::format("Combwright v{}, by the Combwright team", COMBWRIGHT_VERSION),
                   {0, 140, 960, 60}, 38, kDarkColor, engine::HAlign::Center);
    AddAlignedText(scene, box, "Built on (tap a name for its page):", {60, 210, 840, 60}, 36,
                   kDarkColor);
    // Rows start at 280 and step by 112, so the eighth starts at 1064 and ends at 1160. A ninth
    // would end at 1272, still above the Close button at 1300; a tenth would run into it, and the
    // box and button would have to move.
    float y = 280;
    for (const CreditLine& line : Credits()) {
        auto* name = AddTextButton(scene, box, line.name, {60, y, 330, 96},
                                   engine::Color::Rgb(0xF2E2BA), kDarkColor, 36);
        BindUrl(name, line.url);
        // The use and the licence are stacked beside the name button: they start 4 and 48 below
        // its top, and the second ends at 92 of its 96.
        AddAlignedText(scene, box, line.use, {410, y + 4, 500, 46}, 32, kDarkColor);
        AddAlignedText(scene, box, line.licence, {410, y + 48, 500, 44}, 30,
                       engine::Color::Rgb(0x6B4E2A));
        y += 112;
    }
    auto* close =
        AddTextButton(scene, box, "Close", {280, 1300, 400, 120}, kHoneyColor, kDarkColor, 48);
    credits->Keep(close->onClick.Subscribe([credits] { credits->BackClicked(); }));
    engine::PressOnBack(*root, *close);
    return credits;
}

}  // namespace game
