/*
 * Builds the main menu's scene and runs its tab bar and loading screen. BuildMainMenu makes a
 * panel and a button for each tab and stores both in MainTabs under the same index, which is also
 * the tab's place in the labels and its case in Available. MainTabs waits until PlayGamesManager
 * is initialised, then opens the curtain and the current tab. Common's DataChanged signal saves
 * the game and refreshes the buttons.
 */
#include "core/main_menu.h"

#include <fmt/format.h>

#include "core/common.h"
#include "core/game_loader.h"
#include "core/play_games_manager.h"
#include "core/transition_panel.h"

namespace game {

namespace {
constexpr engine::Color kHoney = engine::Color::Rgb(0xF6C343);
constexpr engine::Color kWax = engine::Color::Rgb(0xFFF3C4);
constexpr engine::Color kDark = engine::Color::Rgb(0x2B2118);
// The order is tied to the cases in MainTabs::Available: moving a label alone would put it on
// another tab's lock.
constexpr std::array<const char*, 5> kTabLabels = {"Home", "Hives", "Lab", "Shop", "Items"};
}  // namespace

void MainMenuScript::Awake() {
    // The time scale belongs to the engine and not to this scene, so a value set by an earlier
    // scene is undone here.
    GetEngine().Time().SetTimeScale(1.0f);
    Instance = this;
    if (LoadingScreen)
        LoadingScreen->SetActive(false);
}

void MainMenuScript::Start() {
    if (Common* common = Common::Instance()) {
        Keep(common->DataChanged.Subscribe([] { GameLoader::Save(); }));
    }
}

void MainMenuScript::OnDestroy() {
    // Another menu may already have registered itself, and its pointer must survive this one's
    // end.
    if (Instance == this)
        Instance = nullptr;
}

void MainMenuScript::ShowLoadingScreen(std::string_view state) {
    if (!LoadingScreen)
        return;
    LoadingScreen->SetActive(true);
    if (LoadingAnimator)
        LoadingAnimator->Play(state);
}

void MainMenuScript::HideLoadingScreen() {
    if (LoadingScreen)
        LoadingScreen->SetActive(false);
}

// Home is open even without a save game. The others need a loaded save game with their own flag
// set, and an index outside 0 to 4 is never available.
bool MainTabs::Available(int index) const {
    if (index == 0)
        return true;
    if (!GameLoader::GameSaveData)
        return false;
    const auto& f = GameLoader::GameSaveData->FeatureProgress;
    switch (index) {
        case 1:
            return f.ShowHives;
        case 2:
            return f.ShowLab;
        case 3:
            return f.ShowShop;
        case 4:
            return f.ShowItem;
    }
    return false;
}

void MainTabs::Start() {
    if (Common* common = Common::Instance()) {
        Keep(common->DataChanged.Subscribe([this] { UpdateTabButtons(); }));
    }
    // The buttons get their state at once, because the routine below may wait for many frames;
    // until a save game exists only Home can be clicked.
    UpdateTabButtons();
    StartRoutine(OpenWhenLoaded(this));
}

engine::Routine MainTabs::OpenWhenLoaded(MainTabs* self) {
    while (!PlayGamesManager::Initialized)
        co_await engine::NextFrame{};
    if (auto* curtain = self->GetScene().FindFirst<TransitionPanel>())
        curtain->ShowScreen();
    // CurrentTabIndex is static, so it outlives the scene and a return to the menu opens the tab
    // that was left.
    self->TabClick(CurrentTabIndex);
}

void MainTabs::TabClick(int index) {
    // The sound marks a real change only. A call with the current index stays silent but still
    // sets the panels below, which OpenWhenLoaded relies on.
    if (index != CurrentTabIndex) {
        if (Common* common = Common::Instance())
            common->PlaySound("TabClick");
    }
    CurrentTabIndex = index;
    if (index < 0 || index > 4)
        return;
    for (int i = 0; i < 5; ++i) {
        const bool active = i == index;
        if (Tabs[i])
            Tabs[i]->SetActive(active);
    }
    UpdateTabButtons();
}

void MainTabs::UpdateTabButtons() {
    const Colors colors = Common::Instance() ? Common::Instance()->GameColors : Colors{};
    for (int i = 0; i < 5; ++i) {
        if (!Buttons[i])
            continue;
        const bool available = Available(i);
        Buttons[i]->interactable = available;
        // The current tab takes precedence: it is highlighted even while it is locked, and the
        // locked colour is used only for the other tabs.
        Buttons[i]->color = i == CurrentTabIndex ? colors.Highlighted
                            : available          ? colors.Unselected
                                                 : colors.Locked;
    }
}

void BuildMainMenu(engine::Scene& scene) {
    engine::Engine& engine = scene.GetEngine();
    engine.clearColor = kDark;

    auto* canvas = scene.Create<engine::Canvas>();
    canvas->SetName("MainCanvas");
    auto* tabs = scene.Create<MainTabs>();

    // One panel per tab. The home tab names the game; the others are opened by later work.
    for (int i = 0; i < 5; ++i) {
        auto* panel = scene.Create<engine::Panel>();
        panel->SetParent(canvas);
        panel->SetRect(0, 0, 1080, 1700);
        panel->color = kDark;
        tabs->Tabs[i] = panel;
        if (i == 0) {
            auto* title =
                engine::Text::Create(scene, panel, "Combwright", {0, 300, 1080, 160}, 120, kHoney);
            title->bold = true;
            engine::Text::Create(scene, panel, fmt::format("v{}", COMBWRIGHT_VERSION),
                                 {0, 470, 1080, 70}, 40, kWax);
        } else {
            engine::Text::Create(scene, panel, fmt::format("{}: coming soon", kTabLabels[i]),
                                 {0, 760, 1080, 100}, 56, kWax);
        }
        // Home is the panel shown until OpenWhenLoaded picks the current tab.
        panel->SetActive(i == 0);
    }

    // The tab bar along the bottom.
    auto* bar = scene.Create<engine::ListLayout>();
    bar->SetParent(canvas);
    // Five buttons of 200 and four gaps of 10 make 5 * 200 + 4 * 10 = 1040, exactly the bar's
    // width; a change to the number of tabs, the button width or the spacing has to keep this sum.
    bar->SetRect(20, 1720, 1040, 180);
    bar->axis = engine::ListLayout::Axis::Horizontal;
    bar->spacing = 10;
    for (int i = 0; i < 5; ++i) {
        auto* button = engine::Button::Create(scene, bar, kTabLabels[i], {0, 0, 200, 180});
        // `i` is captured by value, so each button keeps its own index after the loop has moved
        // on.
        button->Keep(button->onClick.Subscribe([tabs, i] { tabs->TabClick(i); }));
        tabs->Buttons[i] = button;
    }

    // The loading screen that start-up animates over the menu.
    auto* loading = scene.Create<engine::Canvas>();
    loading->SetName("LoadingScreen");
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
    // "LoadStart" stays opaque while growing from 0.9 to full size; "LoadingFadeOut" goes from
    // opaque to transparent. ShowLoadingScreen passes its argument on as a state name, so renaming
    // a state here means changing its callers too.
    animator->AddState("LoadStart", {1.0f,
                                     false,
                                     {{AnimProperty::Alpha, {{0, 1}, {1, 1}}},
                                      {AnimProperty::Scale, {{0, 0.9f}, {1, 1}}}}});
    animator->AddState("LoadingFadeOut", {1.0f, false, {{AnimProperty::Alpha, {{0, 1}, {1, 0}}}}});

    auto* menu = scene.Create<MainMenuScript>();
    menu->LoadingScreen = loading;
    menu->LoadingAnimator = animator;
    // Built hidden; ShowLoadingScreen switches it on when start-up needs it.
    loading->SetActive(false);

    TransitionPanel::Create(scene);
}

}  // namespace game
