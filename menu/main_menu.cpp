#include "menu/main_menu.h"

#include <fmt/format.h>

#include "menu/hive_list.h"
#include "menu/main_resource_overlay.h"
#include "menu/main_tab.h"
#include "record/game_loader.h"
#include "record/online_services.h"
#include "ui/shared_services.h"
#include "ui/transition_panel.h"

namespace game {

namespace {
constexpr engine::Color kHoney = engine::Color::Rgb(0xF6C343);
constexpr engine::Color kWax = engine::Color::Rgb(0xFFF3C4);
constexpr engine::Color kDark = engine::Color::Rgb(0x2B2118);
constexpr std::array<const char*, 5> kTabLabels = {"Home", "Hives", "Lab", "Shop", "Items"};
}  // namespace

void MainMenuScript::Awake() {
    GetEngine().Time().SetTimeScale(1.0f);
    Instance = this;
    if (LoadingScreen)
        LoadingScreen->SetActive(false);
}

void MainMenuScript::Start() {
    if (SharedServices* common = Shared()) {
        Keep(common->DataChanged.Subscribe([] { GameLoader::Save(); }));
    }
}

void MainMenuScript::OnDestroy() {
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

bool ComingSoonTab::Availible() const {
    return Feature && GameLoader::GameSaveData() &&
           GameLoader::GameSaveData()->FeatureProgress.*Feature;
}

IMainMenuTab* MainTabs::TabAt(int index) const {
    if (index < 0 || index > 4)
        return nullptr;
    return dynamic_cast<IMainMenuTab*>(Tabs[static_cast<size_t>(index)]);
}

bool MainTabs::Available(int index) const {
    const IMainMenuTab* tab = TabAt(index);
    return tab && tab->Availible();
}

void MainTabs::Start() {
    if (SharedServices* common = Shared()) {
        Keep(common->DataChanged.Subscribe([this] { UpdateTabButtons(); }));
    }
    UpdateTabButtons();
    StartRoutine(OpenWhenLoaded(this));
}

engine::Routine MainTabs::OpenWhenLoaded(MainTabs* self) {
    while (!Online().Initialized)
        co_await engine::NextFrame{};
    if (auto* curtain = self->GetScene().FindFirst<TransitionPanel>())
        curtain->ShowScreen();
    self->TabClick(CurrentTabIndex());
}

void MainTabs::TabClick(int index) {
    if (index != CurrentTabIndex()) {
        if (SharedServices* common = Shared())
            common->PlaySound("TabClick");
    }
    CurrentTabIndex() = index;
    if (index < 0 || index > 4)
        return;
    // Closed first, so the open tab is the last to act.
    for (int i = 0; i < 5; ++i) {
        if (i == index || !Tabs[i])
            continue;
        Tabs[i]->SetActive(false);
        if (IMainMenuTab* tab = TabAt(i))
            tab->CloseTab();
    }
    if (Tabs[index]) {
        Tabs[index]->SetActive(true);
        if (IMainMenuTab* tab = TabAt(index))
            tab->ActivateTab();
    }
    if (Indicator)
        Indicator->SetActive(index >= 1 && index <= 3);
    UpdateTabButtons();
}

void MainTabs::UpdateTabButtons() {
    const Colors colors = Shared() ? Shared()->GameColors : Colors{};
    for (int i = 0; i < 5; ++i) {
        if (!Buttons[i])
            continue;
        const bool available = Available(i);
        Buttons[i]->interactable = available;
        Buttons[i]->color = i == CurrentTabIndex() ? colors.Highlighted
                            : available            ? colors.Unselected
                                                   : colors.Locked;
    }
}

void BuildMainMenu(engine::Scene& scene) {
    engine::Engine& engine = scene.GetEngine();
    engine.clearColor = kDark;

    auto* canvas = scene.Create<engine::Canvas>();
    canvas->SetName("MainCanvas");
    auto* tabs = scene.Create<MainTabs>();

    // The tabs' content. Tabs still to come say so.
    tabs->Tabs[0] = BuildMainTab(scene, canvas);
    tabs->Tabs[1] = BuildHiveTab(scene, canvas);
    bool GameFeatureProgress::*features[] = {nullptr, nullptr, &GameFeatureProgress::ShowLab,
                                             &GameFeatureProgress::ShowShop,
                                             &GameFeatureProgress::ShowItem};
    for (int i = 2; i < 5; ++i) {
        auto* soon = scene.Create<ComingSoonTab>();
        soon->SetParent(canvas);
        soon->SetRect(kMenuTabRect);
        soon->Feature = features[i];
        engine::Text::Create(scene, soon, fmt::format("{}: coming soon", kTabLabels[i]),
                             {0, 560, 1080, 100}, 56, kWax);
        tabs->Tabs[static_cast<size_t>(i)] = soon;
    }
    for (int i = 0; i < 5; ++i)
        tabs->Tabs[static_cast<size_t>(i)]->SetActive(i == 0);
    tabs->Indicator = CreateMainResourceOverlay(scene, canvas);
    if (tabs->Indicator)
        tabs->Indicator->SetActive(false);

    // The tab bar along the bottom.
    auto* bar = scene.Create<engine::ListLayout>();
    bar->SetParent(canvas);
    bar->SetRect(20, 1720, 1040, 180);
    bar->axis = engine::ListLayout::Axis::Horizontal;
    bar->spacing = 10;
    for (int i = 0; i < 5; ++i) {
        auto* button = engine::Button::Create(scene, bar, kTabLabels[i], {0, 0, 200, 180});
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
    animator->AddState("LoadStart", {1.0f,
                                     false,
                                     {{AnimProperty::Alpha, {{0, 1}, {1, 1}}},
                                      {AnimProperty::Scale, {{0, 0.9f}, {1, 1}}}}});
    animator->AddState("LoadingFadeOut", {1.0f, false, {{AnimProperty::Alpha, {{0, 1}, {1, 0}}}}});

    auto* menu = scene.Create<MainMenuScript>();
    menu->LoadingScreen = loading;
    menu->LoadingAnimator = animator;
    loading->SetActive(false);

    TransitionPanel::Create(scene);
}

}  // namespace game
