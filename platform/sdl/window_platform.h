// The window backend: a resizable SDL window whose renderer draws the 1080 x 1920 reference
// frame letterboxed to fit, with mouse, touch, keys, lifecycle events and queued audio.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "platform/backend.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/fonts.h"

namespace platform::sdl {

// The game's key for an SDL key; Unknown for one the game does not read.
[[nodiscard]] engine::Key KeyFromSdl(SDL_Keycode key);

// Holds raw SDL handles beside owning pointers, which is why copying is deleted: two copies would
// release the same window, renderer and audio device.
class WindowPlatform final : public engine::Platform {
public:
    static std::unique_ptr<WindowPlatform> Create(const BackendOptions& options,
                                                  std::string& error);
    // The SDL handles are plain pointers and ids that nothing frees on its own, whereas the
    // unique_ptr members are destroyed only after this body has run.
    ~WindowPlatform() override;
    WindowPlatform(const WindowPlatform&) = delete;
    WindowPlatform& operator=(const WindowPlatform&) = delete;

    void PollEvents(engine::InputState& input, std::vector<engine::AppEvent>& events) override;
    double NextFrameDelta() override;
    void Present(const engine::DrawList& list, const engine::PictureLibrary& pictures,
                 engine::Color clear) override;
    bool Screenshot(const engine::DrawList& list, const engine::PictureLibrary& pictures,
                    engine::Color clear, const std::string& path, std::string& error) override;
    // Dereferences measurer_ unchecked, so it must not be called before measurer_ is set.
    [[nodiscard]] const engine::TextMeasurer& Text() const override { return *measurer_; }
    void QueueAudio(const float* samples, size_t frames) override;
    // Gives 48000 until a different rate is stored, even with no device open, so a caller never
    // sees zero from the initial state.
    [[nodiscard]] int AudioSampleRate() const override { return audioRate_; }
    [[nodiscard]] size_t QueuedAudioFrames() const override;
    void SetScreenSleep(bool neverSleep) override;

    [[nodiscard]] bool VsyncActive() const { return vsync_; }
    [[nodiscard]] std::string RendererName() const override { return rendererName_; }
    // SDL never hands out 0 as an opened device's id, so 0 stands for no audio.
    [[nodiscard]] bool HasAudio() const { return audio_ != 0; }
    [[nodiscard]] bool HasAudioOutput() const override { return HasAudio(); }

private:
    WindowPlatform() = default;
    void OpenAudio();
    // SDL reports touch positions as fractions of the window, 0 to 1, and not in pixels like the
    // mouse.
    [[nodiscard]] engine::Vec2 FingerToReference(float nx, float ny) const;
    void Pause(std::vector<engine::AppEvent>& events);
    void Resume(std::vector<engine::AppEvent>& events);

    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_AudioDeviceID audio_ = 0;
    int audioRate_ = 48000;
    bool vsync_ = false;
    std::string rendererName_ = "unknown";
    bool paused_ = false;
    uint64_t lastFrame_ = 0;

    // Destroyed in reverse order of declaration, so both canvases go before the measurer and the
    // fonts; keep that order when adding members.
    std::unique_ptr<FontSet> fonts_;
    std::unique_ptr<TtfTextMeasurer> measurer_;
    std::unique_ptr<Canvas> canvas_;
    std::unique_ptr<OffscreenCanvas> offscreen_;  // made at the first screenshot
};

}  // namespace platform::sdl
