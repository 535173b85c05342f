#include "ui/url_button.h"

#include "engine/engine.h"
#include "engine/platform.h"

namespace game {

void URLButton::Click(const std::string& address) {
    // The platform refuses (and says so) anything but http, https and mailto.
    GetEngine().GetPlatform().OpenUrl(address.empty() ? url : address);
}

URLButton* BindUrl(engine::Button* button, std::string url) {
    auto* opener = button->GetScene().Create<URLButton>();
    opener->SetParent(button);
    opener->url = std::move(url);
    opener->Keep(button->onClick.Subscribe([opener] { opener->Click(""); }));
    return opener;
}

}  // namespace game
