#include <SDL.h>

#include <cstdlib>

#include "platform/backend.h"

namespace platform {

namespace {

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
}

}  // namespace

bool ShowErrorMessage(const std::string& title, const std::string& text) {
    // Without a display SDL would only fail, after trying every video driver it knows.
    if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY"))
        return false;
    // SDL shows a simple message box before (and without) SDL_Init.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) ==
           0;
}

}  // namespace platform
