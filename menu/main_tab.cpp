/*
 * Builds the home tab and answers its buttons. BuildMainTab creates the widgets, stores their
 * pointers in a MainTab and subscribes each button to a handler; most handlers show a panel that
 * was built hidden, while others give a bee fact or leave for another scene. Which buttons are
 * visible depends on the save game, and UpdateButtons reads it again on every tab activation and
 * every DataChanged. The bee facts are cached in MenuRun(), so rebuilding the tab within a run
 * does not read the asset again.
 */
#include "menu/main_tab.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "hivescene/debug_panels.h"
#include "menu/info_panels.h"
#include "menu/menu_context.h"
#include "menu/menu_feedback.h"
#include "menu/run_menu.h"
#include "menu/settings_panel.h"
#include "record/game_loader.h"
#include "record/online_services.h"
#include "ui/dialogs.h"
#include "ui/shared_services.h"
#include "ui/tips.h"
#include "ui/transition_panel.h"
#include "ui/widget_helpers.h"

namespace game {

namespace {

constexpr engine::Color kPale = engine::Color::Rgb(0xF2E2BA);
constexpr engine::Color kDanger = engine::Color::Rgb(0xB5533C);
// The column in BuildMainTab takes its width from this too. It starts at x 240, so 240 + 600 + 240
// fills the 1080 width that the title uses.
constexpr float kButtonWidth = 600;
constexpr float kButtonHeight = 130;

// The rectangle gives the size; the position stays 0, 0 because the buttons go into a ListLayout,
// which arranges its children.
engine::Button* MenuButton(engine::Scene& scene, engine::Widget* parent, const char* label,
                           engine::Color color, engine::Color ink = kDarkColor) {
    return AddTextButton(scene, parent, label, {0, 0, kButtonWidth, kButtonHeight}, color, ink, 52);
}

// A panel over the tab with a title, a few lines and "Close"; hidden.
engine::Widget* InfoPanel(engine::Scene& scene, engine::Widget* parent, const char* name,
                          const char* title, std::string body) {
    // The frame supplies the root that is shown and hidden as a whole and the box that holds the
    // content. The text ends at 170 + 460 = 630, which leaves 50 above the button at 680.
    const DialogFrame frame = AddDialogFrame(scene, parent, name, title, {90, 260, 900, 860});
    engine::Panel* root = frame.root;
    engine::Panel* rim = frame.box;
    auto* text =
        engine::Text::Create(scene, rim, std::move(body), {60, 170, 780, 460}, 46, kDarkColor);
    text->wrap = true;
    text->valign = engine::VAlign::Top;
    auto* close = engine::Button::Create(scene, rim, "Close", {250, 680, 400, 130});
    close->color = kHoneyColor;
    if (auto* label = close->FindInChildren<engine::Text>()) {
        label->fontSize = 48;
        label->bold = true;
        label->color = kDarkColor;
    }
    // The button keeps the subscription, so the handler lives as long as the button that fires it.
    close->Keep(close->onClick.Subscribe([root] {
        PlayMenuSound("BackClick");
        root->SetActive(false);
    }));
    engine::PressOnBack(*root, *close);
    root->SetActive(false);
    return root;
}

// Bytes in the UTF-8 sequence that starts with `lead`; a stray byte counts as one.
size_t SequenceLength(unsigned char lead) {
    // The high bits of the lead byte give the length: 0xC3 masked with 0xE0 leaves 0xC0, so that
    // sequence has two bytes.
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    // ASCII and stray continuation bytes both end up here. A length of at least 1 keeps the loop
    // in ChunksUpto moving forward.
    return 1;
}

}  // namespace

std::vector<std::string> MainTab::ChunksUpto(std::string_view text, int maxChunkSize) {
    std::vector<std::string> pieces;
    // Without this, a size of zero would match the count before the first character and put an
    // empty piece in front of the text.
    if (maxChunkSize <= 0)
        return {std::string(text)};
    size_t start = 0;
    int count = 0;
    // Counted in characters, so a piece never ends inside a letter.
    for (size_t i = 0; i < text.size();) {
        // The cut is made when a further character turns up, not when the piece fills. With size
        // 2, "abcde" gives "ab", "cd", "e", and "abcd" gives "ab", "cd" with no empty piece after
        // them.
        if (count == maxChunkSize) {
            pieces.emplace_back(text.substr(start, i - start));
            start = i;
            count = 0;
        }
        // The clamp covers a sequence cut short by the end of the text, such as a lead byte that
        // promises three bytes when one is left.
        i = std::min(text.size(), i + SequenceLength(static_cast<unsigned char>(text[i])));
        ++count;
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

// "a\r\n\nb" gives "a", "" and "b": the pair counts as one break, and the second "\n" closes an
// empty line.
std::vector<std::string> MainTab::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        // Skips the "\n" of a pair; otherwise it would be taken as a break of its own and add an
        // empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // After a final break `start` equals the size, so no empty line is added.
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

// The reference points into the RunMenu of the installed run; BuildMainTab copies the text into
// the tab instead of holding on to it.
const std::string& MainTab::LoadBeefacts(const engine::AssetLoader& assets) {
    std::optional<std::string>& facts = MenuRun().Beefacts;
    // A stored empty string counts as read, so a missing file is neither tried nor logged again in
    // the same run.
    if (facts)
        return *facts;
    facts = [&assets] {
        constexpr const char* kFile = "text/beefacts.txt";
        std::optional<std::string> text = assets.ReadText(kFile);
        if (!text) {
            // The mail box then stays empty; the rest of the menu works as ever.
            const std::string line =
                "Bee facts " + assets.PathOf(kFile) + ": missing (the mail box stays empty)";
            std::cerr << line << '\n';
            if (SharedServices* common = Shared())
                common->AppendLog(line);
            return std::string{};
        }
        return std::move(*text);
    }();
    return *facts;
}

// Needs the scene's menu context, which BuildMainTab installs first; without the services the tab
// misses DataChanged and refreshes on activation alone.
void MainTab::Start() {
    if (SharedServices* common = MenuServicesOf(*this))
        Keep(common->DataChanged.Subscribe([this] { UpdateButtons(); }));
}

// Panels left open from the last visit are closed, so the tab opens on its buttons. CheatFunctions
// is null without the debug tools, hence the check.
void MainTab::ActivateTab() {
    for (engine::Widget* panel : {Bulletin, Settings, Credits, Statistics, CheatFunctions})
        if (panel)
            panel->SetActive(false);
    UpdateButtons();
}

// Having no save game counts as no harvest yet, so the buttons below stay hidden until one is
// loaded.
void MainTab::UpdateButtons() {
    const SaveData* save = MenuSaveOf(*this);
    const bool harvested = save && save->TutorialProgress.FirstHoneyHarvest;
    for (engine::Button* button :
         {BulletinButton, StatisticsButton, MailBoxButton, PachinkoButton, CreditsButton})
        if (button)
            button->SetActive(harvested);
    // Stays visible before the first harvest as well, which keeps the sign-in and volume controls
    // within reach.
    if (SettingsButton)
        SettingsButton->SetActive(true);
    if (CheatButton)
        CheatButton->SetActive(DebugTools::Enabled());
}

// One line is picked at random and cut into pieces for the tip bubbles; with no facts the click
// does nothing.
void MainTab::MailBoxClicked() {
    const std::vector<std::string> lines = SplitLines(Beefacts);
    if (lines.empty())
        return;
    const int pick = GetEngine().Rng().Range(0, static_cast<int>(lines.size()));
    // A throw-away flag: the mail box has a fact every time.
    bool shown = false;
    // With ChunkSize 200, a fact of 450 characters becomes pieces of 200, 200 and 50.
    TipHelper::LoadTips(this, ChunksUpto(lines[static_cast<size_t>(pick)], ChunkSize), shown,
                        nullptr);
}

// Setup runs on each click, after the panel is made active, rather than once when the tab is
// built.
void MainTab::StatisticsClicked() {
    PlayMenuSound("TabClick");
    if (Statistics)
        Statistics->SetActive(true);
    if (StatisticsScript)
        StatisticsScript->Setup();
}

void MainTab::BulletinClicked() {
    PlayMenuSound("TabClick");
    if (Bulletin)
        Bulletin->SetActive(true);
}

void MainTab::SettingsClicked() {
    PlayMenuSound("TabClick");
    if (Settings)
        Settings->SetActive(true);
}

void MainTab::CreditsClicked() {
    PlayMenuSound("TabClick");
    if (Credits)
        Credits->SetActive(true);
}

void MainTab::PachinkoClick() {
    PlayMenuSound("OpenHive");
    engine::Engine* engine = &GetEngine();
    // The callback captures the engine and not the tab, so it relies on nothing in the scene that
    // is being replaced.
    TransitionPanel::HideAnimation(*engine, [engine] {
        engine->LoadScene(MainMenuScript::PachinkoSceneName, engine::LoadMode::Single);
    });
}

// The same button shows and hides its panel, unlike the other panel handlers, which only show
// theirs.
void MainTab::CheatHiveClick() {
    if (CheatFunctions)
        CheatFunctions->SetActive(!CheatFunctions->ActiveSelf());
}

MainTab* BuildMainTab(engine::Scene& scene, engine::Widget* parent) {
    // Comes before the widgets are made, since Start and UpdateButtons reach the save game and the
    // services through this context.
    UseRunMenu(scene);
    auto* tab = scene.Create<MainTab>();
    tab->SetName("MainTab");
    tab->SetParent(parent);
    tab->SetRect(kMenuTabRect);
    tab->Beefacts = MainTab::LoadBeefacts(scene.GetEngine().Assets());
    auto* title =
        engine::Text::Create(scene, tab, "Combwright", {0, 100, 1080, 160}, 120, kHoneyColor);
    title->bold = true;
    tab->AppVerText = engine::Text::Create(scene, tab, fmt::format("v{}", COMBWRIGHT_VERSION),
                                           {0, 270, 1080, 70}, 40, kWaxColor);

    auto* column = AddWidget<engine::ListLayout>(scene, tab, {240, 420, kButtonWidth, 1000});
    column->axis = engine::ListLayout::Axis::Vertical;
    column->spacing = 28;
    tab->PachinkoButton = MenuButton(scene, column, "Swarm Mission", kHoneyColor);
    tab->MailBoxButton = MenuButton(scene, column, "Mail Box", kPale);
    tab->BulletinButton = MenuButton(scene, column, "Bulletin", kPale);
    tab->StatisticsButton = MenuButton(scene, column, "Statistics", kPale);
    tab->SettingsButton = MenuButton(scene, column, "Settings", kPale);
    tab->CreditsButton = MenuButton(scene, column, "Credits", kPale);
    // The tab owns these subscriptions, so the raw `tab` pointer in the handlers is not used after
    // the tab is gone.
    tab->Keep(tab->PachinkoButton->onClick.Subscribe([tab] { tab->PachinkoClick(); }));
    tab->Keep(tab->MailBoxButton->onClick.Subscribe([tab] { tab->MailBoxClicked(); }));
    tab->Keep(tab->BulletinButton->onClick.Subscribe([tab] { tab->BulletinClicked(); }));
    tab->Keep(tab->StatisticsButton->onClick.Subscribe([tab] { tab->StatisticsClicked(); }));
    tab->Keep(tab->SettingsButton->onClick.Subscribe([tab] { tab->SettingsClicked(); }));
    tab->Keep(tab->CreditsButton->onClick.Subscribe([tab] { tab->CreditsClicked(); }));

    tab->Bulletin = InfoPanel(scene, tab, "Bulletin", "Bulletin",
                              "News from the apiary is pinned here. Today: the swarm mission is "
                              "open, and a new flower grows in the lab's garden. Happy keeping!");
    tab->StatisticsScript = BuildStatisticsPanel(scene, tab);
    // Both pointers belong to one panel: the widget is for showing and hiding, the script for
    // Setup.
    tab->Statistics = tab->StatisticsScript->Panel;
    tab->Settings = BuildSettingsPanel(scene, tab);
    tab->Credits = BuildCreditsPanel(scene, tab)->Panel;

    if (DebugTools::Enabled()) {
        tab->CheatButton = MenuButton(scene, column, "Cheats", kDanger, kWaxColor);
        tab->Keep(tab->CheatButton->onClick.Subscribe([tab] { tab->CheatHiveClick(); }));
        tab->CheatFunctions = BuildCheatPanel(scene, tab);
    }
    // Settles the visibility for the first time, once all the button pointers are set.
    tab->UpdateButtons();
    return tab;
}

}  // namespace game
