// The main menu "Main": the loading screen that start-up animates, the run's counters, the tab
// bar with the tabs of kMainMenuTabs (home, hives, lab, shop, items), and the curtain.
#pragma once

#include <span>
#include <string_view>
#include <vector>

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
};

// One tab of the tab bar, a row of kMainMenuTabs.
struct MainMenuTab {
    // Its button's label.
    const char* label = "";
    // The save game's feature flag that opens it; none for a tab open from the start.
    bool GameFeatureProgress::*feature = nullptr;
    // Whether the run's counters show above it.
    bool showsCounters = false;
    // What a tap on it says while it is locked: what opens it.
    const char* lockedHint = "";
    // What a tap on it says while it is the tab shown: what it holds.
    const char* openHint = "";
    // Makes its content under `parent` at kMenuTabRect; the widget implements IMainMenuTab.
    engine::Widget* (*build)(engine::Scene& scene, engine::Widget* parent,
                             const MainMenuTab& row) = nullptr;

    // Whether `save` has opened it.
    [[nodiscard]] bool Open(const SaveData* save) const;
};

// The tabs in their order on the bar. A new tab is its content, with a builder, and one row of
// the table in main_menu.cpp.
extern const std::span<const MainMenuTab> kMainMenuTabs;

// The layout of the main menu, in the 1080 x 1920 reference: the run's counters across the top,
// the open tab's content in the middle, the goal strip under it and the tab bar along the
// bottom.
inline constexpr engine::Rect kMenuCountersRect{0, 0, 1080, 200};
inline constexpr engine::Rect kMenuTabRect{0, 200, 1080, 1500};
inline constexpr engine::Rect kMenuTabBarRect{20, 1792, 1040, 116};

// A tab whose content is still to come: it says so.
class ComingSoonTab : public engine::Widget, public IMainMenuTab {
public:
    void ActivateTab() override {}
    void CloseTab() override {}
};

// Builds a tab that says "LABEL: coming soon".
engine::Widget* BuildComingSoonTab(engine::Scene& scene, engine::Widget* parent,
                                   const MainMenuTab& row);

// The tab bar: the tabs of kMainMenuTabs, each clickable when the save game has opened it.
class MainTabs : public engine::Object {
public:
    // An index into kMainMenuTabs; the run's (RunMenu).
    [[nodiscard]] static int& CurrentTabIndex();
    std::vector<engine::Button*> Buttons = std::vector<engine::Button*>(kMainMenuTabs.size());
    // Each tab's content; the widget implements IMainMenuTab.
    std::vector<engine::Widget*> Tabs = std::vector<engine::Widget*>(kMainMenuTabs.size());
    // The run's counters, shown above the tabs whose row asks for them.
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
