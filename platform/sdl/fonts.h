// Fonts through SDL_ttf: one regular face and one bold face, opened once per pixel size.
#pragma once

#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform.h"

namespace platform::sdl {

class FontSet {
public:
    // Opens `regularPath`; the bold face is the "-Bold" file beside it, or the regular face
    // with synthetic bold when there is none.
    static std::unique_ptr<FontSet> Open(const std::string& regularPath, std::string& error);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // The face at `size` reference pixels (rounded), or nullptr if it cannot be opened.
    TTF_Font* Get(float size, bool bold);
    [[nodiscard]] static int PixelSize(float size);

    [[nodiscard]] const std::string& RegularPath() const { return regularPath_; }
    [[nodiscard]] const std::string& BoldPath() const { return boldPath_; }

private:
    FontSet() = default;

    struct Face {
        int size = 0;
        bool bold = false;
        TTF_Font* font = nullptr;
    };

    std::string regularPath_;
    std::string boldPath_;  // empty: synthetic bold
    std::vector<Face> faces_;
    bool ttfStarted_ = false;
};

// Text metrics from the real font, so layout matches what is drawn.
class TtfTextMeasurer final : public engine::TextMeasurer {
public:
    explicit TtfTextMeasurer(FontSet& fonts) : fonts_(fonts) {}
    [[nodiscard]] engine::Vec2 Measure(std::string_view text, float fontSize,
                                       bool bold) const override;

private:
    FontSet& fonts_;
    mutable std::string scratch_;  // TTF wants a terminated string; reused to avoid allocating
};

}  // namespace platform::sdl
