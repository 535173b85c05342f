// The settings panel's controls: for now the sign-in to the online games service ("Log In" /
// "Log Out"), which also decides whether the next start signs in by itself (AutoLogin).
#pragma once

#include "engine/object.h"
#include "engine/ui.h"

namespace game {

class SettingsScript : public engine::Object {
public:
    engine::Button* AutoLoginButton = nullptr;
    engine::Text* AutoLoginButtonText = nullptr;

    // The panel's first showing.
    void Start() override;
    // Signs out (and off at the next start) when signed in; else starts a sign-in (and on at
    // the next start). The text then reads the service as it is at that moment: a sign-in that
    // answers later shows at the next press or the next opening of the game.
    void AutoLoginToggleClick();
    // "Log Out" while the online games service says the player is signed in, else "Log In".
    void UpdateUI();
};

// The toggle under `parent` at `rect`.
SettingsScript* AddSignInToggle(engine::Scene& scene, engine::Widget* parent, engine::Rect rect);

}  // namespace game
