// The main menu "Main": the loading screen that start-up animates, the run's counters, the tab
// bar with its five tabs (home, hives, lab, shop, items), and the curtain.
#pragma once

#include <array>
#include <string_view>

#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "record/save_data.h"
#include "ui/scenes.h"

namespace game {

class MainMenuScript : public engine::Object {
public:
    static constexpr const char* MainMenuSceneName = kMainMenuScene;
    static constexpr const char* GameSceneName = kHiveScene;
    static constexpr const char* PachinkoSceneName = kMissionScene;
    // The live main-menu script, set when it is created.
    static inline MainMenuScript* Instance = nullptr;

    engine::Canvas* LoadingScreen = nullptr;
    engine::Animator* LoadingAnimator = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Shows the loading screen and plays `state` ("LoadStart", "LoadingFadeOut").
    void ShowLoadingScreen(std::string_view state);
    void HideLoadingScreen();
};

// One tab of the main menu: its content is shown while it is the open tab.
class IMainMenuTab {
public:
    virtual ~IMainMenuTab() = default;
    virtual void ActivateTab() = 0;
    virtual void CloseTab() = 0;
    // Whether the save game has opened this tab.
    [[nodiscard]] virtual bool Availible() const = 0;
};

// The layout of the main menu, in the 1080 x 1920 reference: the run's counters across the top,
// the open tab's content in the middle, the tab bar along the bottom.
inline constexpr engine::Rect kMenuCountersRect{0, 0, 1080, 200};
inline constexpr engine::Rect kMenuTabRect{0, 200, 1080, 1500};
inline constexpr engine::Rect kMenuTabBarRect{20, 1720, 1040, 180};

// A tab whose content is still to come: it says so.
class ComingSoonTab : public engine::Widget, public IMainMenuTab {
public:
    // Which feature flag of the save game opens it.
    bool GameFeatureProgress::*Feature = nullptr;

    void ActivateTab() override {}
    void CloseTab() override {}
    [[nodiscard]] bool Availible() const override;
};

// The tab bar: five tabs, each clickable when the save game has opened it.
class MainTabs : public engine::Object {
public:
    [[nodiscard]] static int& CurrentTabIndex();  // the run's (RunMenu)
    std::array<engine::Button*, 5> Buttons{};
    // Each tab's content; the widget implements IMainMenuTab.
    std::array<engine::Widget*, 5> Tabs{};
    // Shown above the hive, honey and shop tabs: the run's counters.
    engine::Widget* Indicator = nullptr;

    void Start() override;
    void TabClick(int index);
    void UpdateTabButtons();
    [[nodiscard]] bool Available(int index) const;
    [[nodiscard]] IMainMenuTab* TabAt(int index) const;

private:
    // Opens the curtain and the last tab once the save game has been loaded.
    static engine::Routine OpenWhenLoaded(MainTabs* self);
};

void BuildMainMenu(engine::Scene& scene);

}  // namespace game
