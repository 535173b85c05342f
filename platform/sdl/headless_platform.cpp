/*
 * Implements the engine's platform without a window: Create finds and opens the font and builds
 * the text measurer, and the first screenshot makes the offscreen canvas that writes the PNG. Both
 * are built on one FontSet, so measured and drawn text use the same faces.
 */
#include "platform/sdl/headless_platform.h"

#include <cstdio>

#include <fmt/core.h>

#include "platform/sdl/canvas.h"
#include "platform/sdl/fonts.h"

namespace platform::sdl {

// Defined here, where the types that the header just forward-declares are complete, as their
// unique_ptr members require.
HeadlessPlatform::HeadlessPlatform() = default;

HeadlessPlatform::~HeadlessPlatform() {
    // The canvas and the measurer were built from the fonts, so the fonts go last.
    offscreen_.reset();
    measurer_.reset();
    fonts_.reset();
}

// Needs the measurer that Create makes.
const engine::TextMeasurer& HeadlessPlatform::Text() const {
    return *measurer_;
}

std::unique_ptr<HeadlessPlatform> HeadlessPlatform::Create(const BackendOptions& options,
                                                           std::string& error) {
    std::string fontPath = FindFont(options.fontPath, error);
    if (fontPath.empty())
        return nullptr;
    std::unique_ptr<HeadlessPlatform> p(new HeadlessPlatform());
    p->fonts_ = FontSet::Open(fontPath, error);
    if (p->fonts_ == nullptr)
        return nullptr;
    p->measurer_ = std::make_unique<TtfTextMeasurer>(*p->fonts_);
    return p;
}

bool HeadlessPlatform::Screenshot(const engine::DrawList& list,
                                  const engine::PictureLibrary& pictures, engine::Color clear,
                                  const std::string& path, std::string& error) {
    // A failed creation leaves this null, so the next screenshot tries again.
    if (offscreen_ == nullptr) {
        offscreen_ = OffscreenCanvas::Create(*fonts_, error);
        if (offscreen_ == nullptr)
            return false;
    }
    return offscreen_->SavePng(list, pictures, clear, path, error);
}

void HeadlessPlatform::OpenUrl(const std::string& url) {
    // A refused address is logged but left out of openedUrls_.
    if (!engine::IsOpenableUrl(url)) {
        fmt::print(stderr, "open url refused (only http, https and mailto): {}\n", url);
        return;
    }
    fmt::print(stderr, "open url: {}\n", url);
    openedUrls_.push_back(url);
}

}  // namespace platform::sdl

namespace platform {

std::unique_ptr<engine::Platform> CreateHeadlessPlatform(const BackendOptions& options,
                                                         std::string& error) {
    return sdl::HeadlessPlatform::Create(options, error);
}

}  // namespace platform
