#include "menu/settings_panel.h"

#include "engine/scene.h"
#include "menu/menu_feedback.h"
#include "record/game_loader.h"
#include "record/online_services.h"
#include "ui/dialogs.h"
#include "ui/widget_helpers.h"

namespace game {

void SettingsScript::Start() {
    UpdateUI();
}

void SettingsScript::AutoLoginToggleClick() {
    PlayMenuSound("TabClick");
    OnlineGamesService* games = Online().Games;
    auto& settings = GameLoader::AppSettings();
    if (!settings)
        settings = AppSettings::NewSettings();
    if (games && games->IsSignedIn()) {
        games->SignOutPlayer();
        settings->AutoLogin = false;
    } else {
        if (games)
            games->StartSignIn(nullptr);
        settings->AutoLogin = true;
    }
    (void)GameLoader::SaveAppSettings();
    UpdateUI();
}

void SettingsScript::UpdateUI() {
    const OnlineGamesService* games = Online().Games;
    if (AutoLoginButtonText)
        AutoLoginButtonText->text = games && games->IsSignedIn() ? "Log Out" : "Log In";
}

SettingsScript* AddSignInToggle(engine::Scene& scene, engine::Widget* parent, engine::Rect rect) {
    auto* button = AddTextButton(scene, parent, "Log In", rect, kHoneyColor, kDarkColor, 52);
    auto* settings = scene.Create<SettingsScript>();
    settings->SetParent(parent);
    settings->AutoLoginButton = button;
    settings->AutoLoginButtonText = button->FindInChildren<engine::Text>();
    settings->Keep(button->onClick.Subscribe([settings] { settings->AutoLoginToggleClick(); }));
    return settings;
}

}  // namespace game
