// What the engine needs from the machine it runs on: events and input, frame timing, drawing,
// screenshots, text metrics, sound output and a few services. Implemented by the backends in
// platform/ (a window through SDL, or headless); tests use NullPlatform.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw.h"
#include "engine/input.h"
#include "engine/math.h"

namespace engine {

// Application lifecycle notifications delivered to the game.
enum class AppEvent { Pause, Resume, Quit };

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Size in reference pixels of `text` on one line at `fontSize`.
    [[nodiscard]] virtual Vec2 Measure(std::string_view text, float fontSize, bool bold) const = 0;
};

// Approximate metrics for runs without fonts (unit tests): every glyph is 0.55 em wide.
class FixedTextMeasurer final : public TextMeasurer {
public:
    [[nodiscard]] Vec2 Measure(std::string_view text, float fontSize, bool bold) const override;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Reads pending OS events into `input` and appends lifecycle notifications to `events`.
    virtual void PollEvents(InputState& input, std::vector<AppEvent>& events) = 0;
    // Real seconds since the previous call; a headless backend answers exactly 1/60.
    virtual double NextFrameDelta() = 0;
    // Shows a finished frame. `clear` is the background colour.
    virtual void Present(const DrawList& list, const PictureLibrary& pictures, Color clear) = 0;
    // Draws `list` exactly as the window would and writes it as a PNG. False with `error` set
    // when the file cannot be written.
    virtual bool Screenshot(const DrawList& list, const PictureLibrary& pictures, Color clear,
                            const std::string& path, std::string& error) = 0;
    [[nodiscard]] virtual const TextMeasurer& Text() const = 0;
    // Interleaved stereo float samples at AudioSampleRate(); a silent backend drops them.
    virtual void QueueAudio(const float* samples, size_t frames) { (void)samples, (void)frames; }
    [[nodiscard]] virtual int AudioSampleRate() const { return 48000; }
    // Audio frames queued but not yet played, so the mixer can keep a steady lead.
    [[nodiscard]] virtual size_t QueuedAudioFrames() const { return 0; }
    [[nodiscard]] virtual bool HasAudioOutput() const { return false; }
    // Opens `url` in the user's browser (xdg-open, the address passed as one argument).
    virtual void OpenUrl(const std::string& url);
    // Keeps the screen awake while `neverSleep` is set; a no-op on desktops.
    virtual void SetScreenSleep(bool neverSleep) { (void)neverSleep; }
    // What draws the frames ("opengl, accelerated, vsync", "software"); "none" without drawing.
    [[nodiscard]] virtual std::string RendererName() const { return "none"; }
};

// A platform with no window, no sound and no input of its own: unit tests and benchmarks.
class NullPlatform : public Platform {
public:
    void PollEvents(InputState&, std::vector<AppEvent>&) override {}
    double NextFrameDelta() override { return 1.0 / 60.0; }
    void Present(const DrawList&, const PictureLibrary&, Color) override { ++presented; }
    bool Screenshot(const DrawList&, const PictureLibrary&, Color, const std::string&,
                    std::string& error) override {
        error = "screenshots need a drawing backend";
        return false;
    }
    [[nodiscard]] const TextMeasurer& Text() const override { return text_; }
    void OpenUrl(const std::string& url) override { openedUrls.push_back(url); }

    int presented = 0;
    std::vector<std::string> openedUrls;

private:
    FixedTextMeasurer text_;
};

// Starts `program` with `args` detached from this process, found on PATH, without a shell.
// Returns false when it could not be started.
bool SpawnDetached(const std::string& program, const std::vector<std::string>& args);

// True for the addresses OpenUrl hands to the browser: http:, https: and mailto: only, with no
// spaces or control characters.
[[nodiscard]] bool IsOpenableUrl(std::string_view url);

}  // namespace engine
