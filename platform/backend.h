// The two ways the game meets the machine: a window through SDL2, or headless for scripts, tests
// and CI. Both draw through the same canvas, so a headless screenshot shows what the window shows.
#pragma once

#include <memory>
#include <string>

#include "engine/platform.h"

namespace platform {

struct BackendOptions {
    std::string title = "Combwright";
    int windowWidth = 540;
    int windowHeight = 960;
    std::string fontPath;  // empty: find DejaVu Sans
    bool vsync = true;
    // The window's renderer: the hardware's when there is one, else SDL's software renderer;
    // or only the one named.
    enum class Renderer { Best, Software, Accelerated };
    Renderer renderer = Renderer::Best;
};

// The window backend. nullptr with `error` set when there is no display to open a window on.
std::unique_ptr<engine::Platform> CreateWindowPlatform(const BackendOptions& options,
                                                       std::string& error);

// No window, no audio device, fixed 1/60 s steps; draws off-screen only when a screenshot is
// asked for. nullptr with `error` set when the font cannot be loaded.
std::unique_ptr<engine::Platform> CreateHeadlessPlatform(const BackendOptions& options,
                                                         std::string& error);

// Shows `text` in a message box of its own, with an error icon and an OK button, and returns
// when the player has closed it; there need be no game window. Does nothing, and returns false,
// when there is no display to show it on.
bool ShowErrorMessage(const std::string& title, const std::string& text);

// The font file: `override` if non-empty (it must exist), else $COMBWRIGHT_FONT, else
// DejaVuSans.ttf in the usual font folders. Empty with `error` set when there is none.
std::string FindFont(const std::string& override, std::string& error);

}  // namespace platform
