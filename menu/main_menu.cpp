/*
 * Builds the main menu scene and runs its tab bar. The table kTabRows fixes the order of the tabs,
 * and a row's index is also the index of its content in MainTabs::Tabs and of its button in
 * MainTabs::Buttons. BuildMainMenu makes the widgets hidden or locked as needed, then MainTabs
 * waits for the online services before it opens the curtain and restores the run's tab. From there
 * TabClick does the switching, while a change of the shared data refreshes the buttons and marks
 * the save as changed.
 */
#include "menu/main_menu.h"

#include <fmt/format.h>

#include "menu/hive_list.h"
#include "menu/items_tab.h"
#include "menu/lab_tab.h"
#include "menu/main_resource_overlay.h"
#include "menu/main_tab.h"
#include "menu/menu_context.h"
#include "menu/menu_dump.h"
#include "menu/shop_tab.h"
#include "record/game_loader.h"
#include "record/online_services.h"
#include "ui/goal_strip.h"
#include "ui/shared_services.h"
#include "ui/toast.h"
#include "ui/transition_panel.h"

namespace game {

namespace {
constexpr engine::Color kHoney = engine::Color::Rgb(0xF6C343);
constexpr engine::Color kWax = engine::Color::Rgb(0xFFF3C4);
constexpr engine::Color kDark = engine::Color::Rgb(0x2B2118);

// The tab bar, left to right.
constexpr MainMenuTab kTabRows[] = {
    {"Home", nullptr, false, "",
     "Home: the settings, and once honey is harvested the swarm mission and the news",
     [](engine::Scene& scene, engine::Widget* parent, const MainMenuTab&) -> engine::Widget* {
         return BuildMainTab(scene, parent);
     }},
    {"Hives", &GameFeatureProgress::ShowHives, true, "",
     "Hives: open a hive, or hold to harvest it",
     [](engine::Scene& scene, engine::Widget* parent, const MainMenuTab&) -> engine::Widget* {
         return BuildHiveTab(scene, parent);
     }},
    {"Lab", &GameFeatureProgress::ShowLab, true,
     "The lab opens once a hive has made its first honey",
     "Lab: research bought with honey, for every hive",
     [](engine::Scene& scene, engine::Widget* parent, const MainMenuTab&) -> engine::Widget* {
         // BuildLabTab returns a HoneyTabFunctions* and takes no row, so its address doesn't fit
         // `build`. The captureless lambda converts to that function pointer and widens the result
         // to engine::Widget*.
         return BuildLabTab(scene, parent);
     }},
    {"Shop", &GameFeatureProgress::ShowShop, true,
     "The shop opens once a hive has made its first honey",
     "Shop: swarms and the queen's outfits, for crystals",
     [](engine::Scene& scene, engine::Widget* parent, const MainMenuTab&) -> engine::Widget* {
         return BuildShopTab(scene, parent);
     }},
    {"Items", &GameFeatureProgress::ShowItem, false,
     "The garden of flowers opens with your first flower seed, from the lab",
     "Items: flowers grown from seeds, for bonuses and harvests",
     [](engine::Scene& scene, engine::Widget* parent, const MainMenuTab&) -> engine::Widget* {
         return BuildItemsTab(scene, parent);
     }},
};
}  // namespace

// MainTabs sizes its Buttons and Tabs from this span, so a new row gets its slots by itself. The
// current tab is kept as an index, so moving rows changes which tab a kept index means.
const std::span<const MainMenuTab> kMainMenuTabs = kTabRows;

// A row without a feature is open even with no save; a row with one stays closed while `save` is
// null.
bool MainMenuTab::Open(const SaveData* save) const {
    if (!feature)
        return true;
    return save && save->FeatureProgress.*feature;
}

void MainMenuScript::Awake() {
    // The time scale belongs to the engine, not the scene, so a value set elsewhere is put back to
    // normal speed here.
    GetEngine().Time().SetTimeScale(1.0f);
    Instance = this;
    if (LoadingScreen)
        LoadingScreen->SetActive(false);
}

void MainMenuScript::Start() {
    if (SharedServices* common = MenuServicesOf(*this)) {
        Keep(common->DataChanged.Subscribe([] { GameLoader::MarkChanged(); }));
    }
}

void MainMenuScript::OnDestroy() {
    // A newer menu may already have put itself in Instance; clearing it unconditionally would lose
    // that one.
    if (Instance == this)
        Instance = nullptr;
}

void MainMenuScript::ShowLoadingScreen(std::string_view state) {
    if (!LoadingScreen)
        return;
    // The screen is made active before the animator plays on it. Without an animator it still
    // shows, just unanimated.
    LoadingScreen->SetActive(true);
    if (LoadingAnimator)
        LoadingAnimator->Play(state);
}

void MainMenuScript::HideLoadingScreen() {
    if (LoadingScreen)
        LoadingScreen->SetActive(false);
}

// Has the same signature as MainMenuTab::build, so a row can name it directly. For a row labelled
// "Lab" the text reads "Lab: coming soon".
engine::Widget* BuildComingSoonTab(engine::Scene& scene, engine::Widget* parent,
                                   const MainMenuTab& row) {
    auto* soon = scene.Create<ComingSoonTab>();
    soon->SetParent(parent);
    soon->SetRect(kMenuTabRect);
    engine::Text::Create(scene, soon, fmt::format("{}: coming soon", row.label),
                         {0, 560, 1080, 100}, 56, kWax);
    return soon;
}

IMainMenuTab* MainTabs::TabAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= Tabs.size())
        return nullptr;
    // Gives null for an empty slot, and also for a widget that doesn't implement IMainMenuTab, so
    // callers check the result before using it.
    return dynamic_cast<IMainMenuTab*>(Tabs[static_cast<size_t>(index)]);
}

bool MainTabs::Available(int index) const {
    // TabAt goes first because it rejects an index outside the tabs; the table lookup after it
    // relies on that.
    return TabAt(index) && kMainMenuTabs[static_cast<size_t>(index)].Open(MenuSaveOf(*this));
}

void MainTabs::Start() {
    if (SharedServices* common = MenuServicesOf(*this)) {
        Keep(common->DataChanged.Subscribe([this] { UpdateTabButtons(); }));
    }
    UpdateTabButtons();
    Keep(GetEngine().DumpRequested.Subscribe(
        [this](nlohmann::ordered_json& state) { state["menu"] = DescribeMenu(GetScene()); }));
    StartRoutine(OpenWhenLoaded(this));
}

// Checks once per frame until the services are initialized. Static with an explicit `self`, since
// the routine goes on using the object after Start has returned.
engine::Routine MainTabs::OpenWhenLoaded(MainTabs* self) {
    while (!Online().Initialized)
        co_await engine::NextFrame{};
    if (auto* curtain = self->GetScene().FindFirst<TransitionPanel>())
        curtain->ShowScreen();
    // Passing the current index makes this a restore: TabClick sees no change and plays no sound,
    // but still activates the content.
    self->TabClick(CurrentTabIndex());
}

// Doesn't ask whether the tab is available; on the bar that is the job of `interactable`, set in
// UpdateTabButtons. Calling it for the tab already shown runs ActivateTab again.
void MainTabs::TabClick(int index) {
    if (index != CurrentTabIndex()) {
        if (SharedServices* common = MenuServicesOf(*this))
            common->PlaySound("TabClick");
    }
    CurrentTabIndex() = index;
    if (index < 0 || static_cast<size_t>(index) >= Tabs.size())
        return;
    const auto open = static_cast<size_t>(index);
    // Closed first, so the open tab is the last to act.
    for (size_t i = 0; i < Tabs.size(); ++i) {
        if (i == open || !Tabs[i])
            continue;
        // CloseTab runs on a widget that is already inactive, and ActivateTab below on one that is
        // already active. Tabs that weren't open get CloseTab too, so it has to bear repeated
        // calls.
        Tabs[i]->SetActive(false);
        if (IMainMenuTab* tab = TabAt(static_cast<int>(i)))
            tab->CloseTab();
    }
    if (Tabs[open]) {
        Tabs[open]->SetActive(true);
        if (IMainMenuTab* tab = TabAt(index))
            tab->ActivateTab();
    }
    if (Indicator)
        Indicator->SetActive(kMainMenuTabs[open].showsCounters);
    // Comes after CurrentTabIndex has changed, since the highlight is chosen from it.
    UpdateTabButtons();
}

void MainTabs::UpdateTabButtons() {
    const SharedServices* shared = MenuServicesOf(*this);
    const Colors colors = shared ? shared->GameColors : Colors{};
    for (size_t i = 0; i < Buttons.size(); ++i) {
        if (!Buttons[i])
            continue;
        const bool available = Available(static_cast<int>(i));
        Buttons[i]->interactable = available;
        // The shown tab wins over availability: it is Highlighted even if locked. Otherwise an
        // available tab is Unselected and the rest are Locked.
        Buttons[i]->color = static_cast<int>(i) == CurrentTabIndex() ? colors.Highlighted
                            : available                              ? colors.Unselected
                                                                     : colors.Locked;
    }
}

void BuildMainMenu(engine::Scene& scene) {
    engine::Engine& engine = scene.GetEngine();
    engine.clearColor = kDark;
    UseRunMenu(scene);

    auto* canvas = scene.Create<engine::Canvas>();
    canvas->SetName("MainCanvas");
    auto* tabs = scene.Create<MainTabs>();

    // The tabs' content; the first tab shows until the last open one is restored.
    for (size_t i = 0; i < kMainMenuTabs.size(); ++i) {
        tabs->Tabs[i] = kMainMenuTabs[i].build(scene, canvas, kMainMenuTabs[i]);
        // Showing the first tab here doesn't call its ActivateTab; that happens when
        // OpenWhenLoaded reaches TabClick.
        tabs->Tabs[i]->SetActive(i == 0);
    }
    tabs->Indicator = CreateMainResourceOverlay(scene, canvas);
    // Stays hidden until TabClick reads the open row's showsCounters.
    if (tabs->Indicator)
        tabs->Indicator->SetActive(false);

    // The tab bar along the bottom.
    auto* bar = scene.Create<engine::ListLayout>();
    bar->SetParent(canvas);
    bar->SetRect(kMenuTabBarRect);
    bar->axis = engine::ListLayout::Axis::Horizontal;
    bar->spacing = 10;
    // The buttons share the bar's width.
    const auto count = static_cast<float>(kMainMenuTabs.size());
    // With five tabs there are four gaps of 10, so each button is (1040 - 40) / 5 = 200 wide.
    const float width = (kMenuTabBarRect.w - bar->spacing * (count - 1)) / count;
    for (size_t i = 0; i < kMainMenuTabs.size(); ++i) {
        auto* button = engine::Button::Create(scene, bar, kMainMenuTabs[i].label,
                                              {0, 0, width, kMenuTabBarRect.h});
        const int index = static_cast<int>(i);
        // The comparison has to come before TabClick, which sets the current index to this one;
        // after it, the hint would show on every tap.
        button->Keep(button->onClick.Subscribe([tabs, index] {
            // The tab already shown answers with what it holds.
            if (index == MainTabs::CurrentTabIndex())
                ShowToast(kMainMenuTabs[static_cast<size_t>(index)].openHint);
            tabs->TabClick(index);
        }));
        // A button that isn't interactable reports its taps here instead of through onClick, so a
        // locked tab explains itself and the current tab stays.
        button->Keep(button->onDisabledClick.Subscribe(
            [index] { ShowToast(kMainMenuTabs[static_cast<size_t>(index)].lockedHint); }));
        tabs->Buttons[i] = button;
    }

    // The goal strip, just above the bar; it says where to go by the tabs' labels.
    CreateGoalStrip(scene, GoalScreen::MainMenu)->TabOpen = [](std::string_view tab) {
        // The current index can lie outside the table, so it is checked before the lookup. The
        // label is compared by its characters, so the goal strip's tab names have to match the
        // table's exactly.
        const int open = MainTabs::CurrentTabIndex();
        return open >= 0 && static_cast<size_t>(open) < kMainMenuTabs.size() &&
               kMainMenuTabs[static_cast<size_t>(open)].label == tab;
    };

    // The loading screen that start-up animates over the menu.
    auto* loading = scene.Create<engine::Canvas>();
    loading->SetName("LoadingScreen");
    // Puts the loading screen above the menu's own canvas, which keeps the default order.
    loading->sortOrder = 500;
    auto* loadingBack = scene.Create<engine::Panel>();
    loadingBack->SetParent(loading);
    loadingBack->Stretch();
    loadingBack->color = kDark;
    auto* logo =
        engine::Text::Create(scene, loadingBack, "Combwright", {0, 820, 1080, 180}, 130, kHoney);
    logo->bold = true;
    auto* animator = scene.Create<engine::Animator>();
    animator->SetParent(loadingBack);
    using engine::AnimProperty;
    // The state names are what callers pass to ShowLoadingScreen, so both sides change together.
    // The steady alpha of 1 brings the screen back after LoadingFadeOut has taken it to 0, while
    // the scale grows from 0.9 to 1.
    animator->AddState("LoadStart", {1.0f,
                                     false,
                                     {{AnimProperty::Alpha, {{0, 1}, {1, 1}}},
                                      {AnimProperty::Scale, {{0, 0.9f}, {1, 1}}}}});
    animator->AddState("LoadingFadeOut", {1.0f, false, {{AnimProperty::Alpha, {{0, 1}, {1, 0}}}}});

    auto* menu = scene.Create<MainMenuScript>();
    menu->LoadingScreen = loading;
    menu->LoadingAnimator = animator;
    // The script gets its LoadingScreen after Create, so Awake may have found none to hide; this
    // makes sure it starts hidden.
    loading->SetActive(false);

    // OpenWhenLoaded finds this curtain by its type in the scene and opens it once loading is
    // done.
    TransitionPanel::Create(scene);
}

}  // namespace game
