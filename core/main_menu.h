// The main menu "Main": for now its frame — the loading screen that start-up animates, the tab
// bar with its five tabs, and the curtain. The hive list and the other tabs fill it later.
#pragma once

#include <array>
#include <string_view>

#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/ui.h"

namespace game {

class MainMenuScript : public engine::Object {
public:
    static constexpr const char* MainMenuSceneName = "Main";
    static constexpr const char* GameSceneName = "GameScene";
    static constexpr const char* PachinkoSceneName = "Pachinko";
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

// The tab bar: five tabs, each clickable when the save game has opened it.
class MainTabs : public engine::Object {
public:
    static inline int CurrentTabIndex = 0;
    std::array<engine::Button*, 5> Buttons{};
    std::array<engine::Widget*, 5> Tabs{};

    void Start() override;
    void TabClick(int index);
    void UpdateTabButtons();
    [[nodiscard]] bool Available(int index) const;

private:
    // Opens the curtain and the last tab once the save game has been loaded.
    static engine::Routine OpenWhenLoaded(MainTabs* self);
};

void BuildMainMenu(engine::Scene& scene);

}  // namespace game
