// The headless backend: no window and no audio device, a fixed 1/60 s step, and drawing only
// when a screenshot is asked for. Text is measured with the real font, so layout is the same
// as in the window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "platform/backend.h"

namespace platform::sdl {

// Kept out of this header so tests and the app can use the class without SDL's headers.
class FontSet;
class TtfTextMeasurer;
class OffscreenCanvas;

class HeadlessPlatform final : public engine::Platform {
public:
    static std::unique_ptr<HeadlessPlatform> Create(const BackendOptions& options,
                                                    std::string& error);
    ~HeadlessPlatform() override;
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    void PollEvents(engine::InputState&, std::vector<engine::AppEvent>&) override {}
    double NextFrameDelta() override { return 1.0 / 60.0; }
    void Present(const engine::DrawList&, const engine::PictureLibrary&, engine::Color) override {
        ++presented_;
    }
    bool Screenshot(const engine::DrawList& list, const engine::PictureLibrary& pictures,
                    engine::Color clear, const std::string& path, std::string& error) override;
    [[nodiscard]] const engine::TextMeasurer& Text() const override;
    [[nodiscard]] std::string RendererName() const override { return "software"; }
    // Recorded and logged, never launched: a test run must not open a browser.
    void OpenUrl(const std::string& url) override;

    [[nodiscard]] int PresentedFrames() const { return presented_; }
    [[nodiscard]] const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

private:
    HeadlessPlatform();

    std::unique_ptr<FontSet> fonts_;  // first: the canvas below draws with it
    std::unique_ptr<TtfTextMeasurer> measurer_;
    std::unique_ptr<OffscreenCanvas> offscreen_;  // made at the first screenshot
    int presented_ = 0;
    std::vector<std::string> openedUrls_;
};

}  // namespace platform::sdl
