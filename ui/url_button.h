// A button that opens a web page in the player's browser, through the platform's safe open
// (http, https and mailto addresses only, passed as one argument, never through a shell).
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/ui.h"

namespace game {

class URLButton : public engine::Object {
public:
    std::string url;
    // Opens `address` (the button's own when empty); an address the platform refuses does nothing.
    void Click(const std::string& address);
};

// `button` opens `url` when clicked.
URLButton* BindUrl(engine::Button* button, std::string url);

}  // namespace game
