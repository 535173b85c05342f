/*
 * Locates a font file, loads it through SDL_ttf and measures text with it. FindFont settles on a
 * path, FontSet::Open starts the library and proves that the path loads, and Get then opens a face
 * for a size and weight or reuses one from its cache. The measurer borrows the same set, so it
 * must not outlive it. Start-up failures come back as an empty path or a null pointer, with the
 * reason in the caller's error string.
 */
#include "platform/sdl/fonts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fmt/core.h>

#include "platform/backend.h"

namespace platform {

namespace {

// The error_code overload makes a missing or unreadable path false instead of an exception.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

// An explicit override wins over the environment variable, which wins over the folder search.
std::string FindFont(const std::string& override, std::string& error) {
    if (!override.empty()) {
        if (IsFile(override))
            return override;
        error = fmt::format("font not found: {}", override);
        return {};
    }
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("COMBWRIGHT_FONT"); env != nullptr && *env != '\0') {
        // Asked for by name: falling back silently would hide the typo.
        if (IsFile(env))
            return env;
        error = fmt::format("font not found: {} (from COMBWRIGHT_FONT)", env);
        return {};
    }
    static constexpr std::array<const char*, 8> kFolders = {
        "/usr/share/fonts/truetype/dejavu",    // Debian, Ubuntu
        "/usr/share/fonts/dejavu-sans-fonts",  // Fedora
        "/usr/share/fonts/dejavu",             // older Fedora, openSUSE
        "/usr/share/fonts/TTF",                // Arch
        "/usr/share/fonts/truetype/ttf-dejavu",
        "/usr/share/fonts/truetype",
        "/usr/local/share/fonts",
        "/usr/share/fonts",
    };
    // Folders are not searched recursively, so nested ones are listed themselves; the first match
    // wins.
    for (const char* folder : kFolders) {
        std::string path = std::string(folder) + "/DejaVuSans.ttf";
        if (IsFile(path))
            return path;
    }
    error =
        "DejaVu Sans not found in the usual font folders: install fonts-dejavu-core, or set "
        "COMBWRIGHT_FONT to a .ttf file";
    return {};
}

}  // namespace platform

namespace platform::sdl {

std::unique_ptr<FontSet> FontSet::Open(const std::string& regularPath, std::string& error) {
    std::unique_ptr<FontSet> set(new FontSet());
    if (TTF_Init() != 0) {
        error = fmt::format("cannot start SDL_ttf: {}", TTF_GetError());
        return nullptr;
    }
    // Set after TTF_Init succeeds, so the destructor pairs TTF_Quit with a start that worked, even
    // when Open fails further down.
    set->ttfStarted_ = true;
    set->regularPath_ = regularPath;

    std::filesystem::path p(regularPath);
    // DejaVuSans.ttf becomes DejaVuSans-Bold.ttf in the same folder.
    std::filesystem::path bold =
        p.parent_path() / (p.stem().string() + "-Bold" + p.extension().string());
    if (IsFile(bold.string()))
        set->boldPath_ = bold.string();

    // Open one size now so a broken file is reported at start, not as missing text later.
    if (set->Get(32.0f, false) == nullptr) {
        error = fmt::format("cannot load font {}: {}", regularPath, TTF_GetError());
        return nullptr;
    }
    return set;
}

FontSet::~FontSet() {
    // Faces go first: TTF_CloseFont needs the library still running.
    for (Face& f : faces_) {
        if (f.font != nullptr)
            TTF_CloseFont(f.font);
    }
    if (ttfStarted_)
        TTF_Quit();
}

int FontSet::PixelSize(float size) {
    // 31.6 gives 32, and 0.2 rounds to 0 and is lifted to 1.
    return std::clamp(static_cast<int>(std::lround(size)), 1, 1024);
}

TTF_Font* FontSet::Get(float size, bool bold) {
    int px = PixelSize(size);
    for (const Face& f : faces_) {
        if (f.size == px && f.bold == bold)
            return f.font;
    }
    const std::string& path = bold && !boldPath_.empty() ? boldPath_ : regularPath_;
    TTF_Font* font = TTF_OpenFont(path.c_str(), px);
    // The style is stored on the font handle, so synthetic bold gets its own cache entry and
    // leaves the regular face of that size plain.
    if (font != nullptr && bold && boldPath_.empty())
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    // A failed open is remembered too, so it is not retried every frame.
    faces_.push_back({px, bold, font});
    return font;
}

engine::Vec2 TtfTextMeasurer::Measure(std::string_view text, float fontSize, bool bold) const {
    TTF_Font* font = fonts_.Get(fontSize, bold);
    if (font == nullptr)
        return engine::FixedTextMeasurer().Measure(text, fontSize, bold);
    int h = TTF_FontHeight(font);
    // Empty text has no width but keeps the height of one line.
    if (text.empty())
        return {0.0f, static_cast<float>(h)};
    scratch_.assign(text);
    int w = 0;
    if (TTF_SizeUTF8(font, scratch_.c_str(), &w, &h) != 0) {
        return engine::FixedTextMeasurer().Measure(text, fontSize, bold);
    }
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace platform::sdl
