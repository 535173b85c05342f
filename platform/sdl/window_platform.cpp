/*
 * Runs the game in an SDL2 window: SDL events become pointer, touch and key input or application
 * events, and each draw list goes through the canvas to the screen. Create brings up video,
 * window, renderer, font, canvas and audio in that order, and returns null with `error` set when a
 * step other than audio fails. The destructor takes down whatever was reached. The paused flag
 * links the rest: events set it, and it silences the sound device and slows the frame pacing.
 * Screenshots use an off-screen canvas of their own that shares the fonts.
 */
#include "platform/sdl/window_platform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <fmt/core.h>

namespace platform::sdl {

using engine::Key;

// Letters, digits and function keys are mapped by their offset in a range, so Key must keep A to
// Z, Num0 to Num9 and F1 to F12 in order and without gaps: SDLK_c is Key::A plus 2. Any other key
// without a case becomes Unknown, which PollEvents drops.
Key KeyFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    }
    // SDL numbers the keypad from 1 to 9 with 0 after the 9, so this range starts at Num1 and
    // keypad 0 needs its own case below.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) {
        return static_cast<Key>(static_cast<int>(Key::Num1) + (k - SDLK_KP_1));
    }
    if (k >= SDLK_F1 && k <= SDLK_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    }
    switch (k) {
        // A phone's back button is the game's Escape: it closes what is open, then leaves.
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_KP_0:
            return Key::Num0;
        // "+" shares its key with "=" on most layouts.
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
            return Key::Plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return Key::Minus;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        default:
            return Key::Unknown;
    }
}

namespace {

// A variable that is set but empty counts as not set.
bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
}

// Call this right after the SDL call that failed: when a display variable is set, the message
// quotes SDL's last error, which a later SDL call may replace.
std::string NoDisplayError() {
    if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) {
        return "no display available (DISPLAY is not set): run with --headless --script FILE (see "
               "--help)";
    }
    return fmt::format("no display available ({}): run with --headless --script FILE (see --help)",
                       SDL_GetError());
}

}  // namespace

std::unique_ptr<WindowPlatform> WindowPlatform::Create(const BackendOptions& options,
                                                       std::string& error) {
    // Set before the video subsystem starts: a first finger also moves the pointer, the mouse
    // makes no fake touches, and the game (not SDL) decides about the screensaver.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

    // From here on an early return destroys `p`, and its destructor releases just what has been
    // set so far, so the failure paths below need no cleanup of their own.
    std::unique_ptr<WindowPlatform> p(new WindowPlatform());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = NoDisplayError();
        return nullptr;
    }
    // Set only after the start succeeded, because the destructor answers it with the matching
    // SDL_QuitSubSystem.
    p->videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "dummy") == 0 ||
        std::strcmp(driver, "offscreen") == 0) {
        // SDL falls back to its window-less drivers when nothing else starts.
        if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) {
            error = NoDisplayError();
        } else {
            error = fmt::format(
                "no display available (SDL video driver '{}' shows no window): run with "
                "--headless",
                driver != nullptr ? driver : "none");
        }
        return nullptr;
    }

    p->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, options.windowWidth), std::max(1, options.windowHeight),
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (p->window_ == nullptr) {
        error = fmt::format(
            "no display available (cannot open a window: {}): run with --headless --script FILE "
            "(see --help)",
            SDL_GetError());
        return nullptr;
    }

    using Renderer = BackendOptions::Renderer;
    // Render targets are asked for because the canvas draws pictures into textures before copying
    // them to the screen.
    const Uint32 accelerated = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // The renderers are tried in turn: accelerated with vsync, accelerated without, software with
    // vsync, software without. Software skips the first two, Accelerated gives up with an error
    // after them, and Best may go through them all. Without vsync in the options, the second try
    // is skipped.
    if (options.renderer != Renderer::Software) {
        p->renderer_ = SDL_CreateRenderer(p->window_, -1, accelerated | vsync);
        if (p->renderer_ == nullptr && vsync != 0)
            p->renderer_ = SDL_CreateRenderer(p->window_, -1, accelerated);
        if (p->renderer_ == nullptr && options.renderer == Renderer::Accelerated) {
            error = fmt::format(
                "no accelerated renderer on this machine ({}): run without "
                "--renderer, or with --renderer software",
                SDL_GetError());
            return nullptr;
        }
    }
    if (p->renderer_ == nullptr)
        p->renderer_ = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_SOFTWARE | vsync);
    if (p->renderer_ == nullptr)
        p->renderer_ = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_SOFTWARE);
    if (p->renderer_ == nullptr) {
        error = fmt::format("cannot create a renderer: {}", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    // The flags are read back from the renderer because a fallback above may have dropped vsync.
    // NextFrameDelta paces frames by what was obtained, not by what the options asked for.
    if (SDL_GetRendererInfo(p->renderer_, &info) == 0) {
        p->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        const bool hardware = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
        p->rendererName_ = fmt::format("{}{}{}", info.name ? info.name : "unknown",
                                       hardware ? ", accelerated" : "", p->vsync_ ? ", vsync" : "");
    }
    // From here on SDL scales and letterboxes the drawing to fit the window and reports mouse
    // positions in reference pixels. The canvas and PollEvents both rely on that; finger positions
    // are not converted and go through FingerToReference.
    SDL_RenderSetLogicalSize(p->renderer_, static_cast<int>(engine::kReferenceWidth),
                             static_cast<int>(engine::kReferenceHeight));

    std::string fontPath = FindFont(options.fontPath, error);
    if (fontPath.empty())
        return nullptr;
    p->fonts_ = FontSet::Open(fontPath, error);
    if (p->fonts_ == nullptr)
        return nullptr;
    // The measurer and the canvas hold references to the font set, so it has to exist before them
    // and outlive them.
    p->measurer_ = std::make_unique<TtfTextMeasurer>(*p->fonts_);
    p->canvas_ = std::make_unique<Canvas>(p->renderer_, *p->fonts_);
    p->OpenAudio();
    return p;
}

// Users go before what they use: the canvases and the measurer before the fonts, the window's
// canvas before the renderer that owns its textures, the renderer before its window, and the video
// subsystem last. Handles are tested because Create may have stopped halfway.
WindowPlatform::~WindowPlatform() {
    offscreen_.reset();
    canvas_.reset();
    measurer_.reset();
    fonts_.reset();
    // An open device means the audio subsystem is still running; when opening fails, OpenAudio has
    // already shut the subsystem down itself.
    if (audio_ != 0) {
        SDL_CloseAudioDevice(audio_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (renderer_ != nullptr)
        SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr)
        SDL_DestroyWindow(window_);
    if (videoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void WindowPlatform::OpenAudio() {
    // No sound device is no reason not to play: the game just stays silent.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fmt::print(stderr, "audio: none ({})\n", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = nullptr;  // queue mode
    SDL_AudioSpec have{};
    // The last argument allows no change of format, so SDL converts for the hardware where needed
    // and the queue keeps taking stereo floats, as the byte counts in QueueAudio and
    // QueuedAudioFrames assume.
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio_ == 0) {
        fmt::print(stderr, "audio: none ({})\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    audioRate_ = have.freq;
    // SDL opens a device paused; without this call the queue would fill and nothing would be
    // heard.
    SDL_PauseAudioDevice(audio_, 0);
}

void WindowPlatform::QueueAudio(const float* samples, size_t frames) {
    if (audio_ == 0 || samples == nullptr || frames == 0)
        return;
    // SDL counts bytes, and a frame is one float for each of two channels: 1024 frames are 8192
    // bytes. QueuedAudioFrames divides by the same 8.
    SDL_QueueAudio(audio_, samples, static_cast<Uint32>(frames * 2 * sizeof(float)));
}

size_t WindowPlatform::QueuedAudioFrames() const {
    if (audio_ == 0)
        return 0;
    return SDL_GetQueuedAudioSize(audio_) / (2 * sizeof(float));
}

void WindowPlatform::SetScreenSleep(bool neverSleep) {
    if (neverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

engine::Vec2 WindowPlatform::FingerToReference(float nx, float ny) const {
    // Finger positions are normalised to the whole window, but the frame sits letterboxed
    // inside it: undo the same fit SDL's logical size applies.
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // A window without a size would give a scale of 0 to divide by, so the finger is mapped as if
    // the frame filled the whole window.
    if (w <= 0 || h <= 0)
        return {nx * engine::kReferenceWidth, ny * engine::kReferenceHeight};
    float fw = static_cast<float>(w);
    float fh = static_cast<float>(h);
    // The smaller ratio fits the whole frame, and the space left over is split evenly between both
    // sides. For a 1080 x 2400 window and a 1080 x 1920 frame the scale is 1 and offY is 240, so a
    // finger at ny 0.5 is at 1200 in the window and 960 in the frame. A finger on the bars gives a
    // position outside the frame.
    float scale = std::min(fw / engine::kReferenceWidth, fh / engine::kReferenceHeight);
    float offX = (fw - engine::kReferenceWidth * scale) * 0.5f;
    float offY = (fh - engine::kReferenceHeight * scale) * 0.5f;
    return {(nx * fw - offX) / scale, (ny * fh - offY) / scale};
}

// Going to the background and being minimised can both be reported for one interruption; the flag
// lets the first through, so the game gets a single Pause event.
void WindowPlatform::Pause(std::vector<engine::AppEvent>& events) {
    if (paused_)
        return;
    paused_ = true;
    // Nothing is mixed while the game is paused: what is queued would play out as a stutter.
    if (audio_ != 0) {
        SDL_PauseAudioDevice(audio_, 1);
        SDL_ClearQueuedAudio(audio_);
    }
    events.push_back(engine::AppEvent::Pause);
}

// The device starts again with the queue Pause emptied, so the sound continues with what is mixed
// from now on.
void WindowPlatform::Resume(std::vector<engine::AppEvent>& events) {
    // Restoring from maximised also says "restored": only a real pause gets a resume.
    if (!paused_)
        return;
    paused_ = false;
    if (audio_ != 0)
        SDL_PauseAudioDevice(audio_, 0);
    events.push_back(engine::AppEvent::Resume);
}

// Empties SDL's queue on each call and passes the events on in the order they came, so a press and
// its release within one frame both reach the input.
void WindowPlatform::PollEvents(engine::InputState& input, std::vector<engine::AppEvent>& events) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                events.push_back(engine::AppEvent::Quit);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                Pause(events);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                Resume(events);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    Pause(events);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED)
                    Resume(events);
                break;
            case SDL_RENDER_TARGETS_RESET:
                canvas_->Forget(false);
                break;
            case SDL_RENDER_DEVICE_RESET:
                canvas_->Forget(true);
                break;
            // Mouse coordinates arrive in reference pixels (the renderer's logical size). A
            // first finger comes through here too, as SDL_TOUCH_MOUSEID: that is the one and
            // only way touches move the pointer, the finger events below feed touches only.
            case SDL_MOUSEMOTION:
                input.MovePointer({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    input.PressPointer(
                        {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    // The pointer is moved before it is released, so the release counts where the
                    // button came up even when no motion event led there.
                    input.MovePointer(
                        {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                    input.ReleasePointer();
                }
                break;
            case SDL_MOUSEWHEEL: {
                float y = e.wheel.preciseY;
                // With flipped scrolling SDL reports the opposite sign; turning it back gives the
                // game one direction for both settings.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                    y = -y;
                input.AddScroll(y);
                break;
            }
            case SDL_FINGERDOWN:
                input.TouchDown(e.tfinger.fingerId, FingerToReference(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                input.TouchMove(e.tfinger.fingerId, FingerToReference(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                input.TouchUp(e.tfinger.fingerId, FingerToReference(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_KEYDOWN:
                // The repeats SDL sends while a key is held are dropped, so holding a key is one
                // press.
                if (e.key.repeat == 0) {
                    Key k = KeyFromSdl(e.key.keysym.sym);
                    if (k != Key::Unknown)
                        input.PressKey(k);
                }
                break;
            case SDL_KEYUP: {
                Key k = KeyFromSdl(e.key.keysym.sym);
                if (k != Key::Unknown)
                    input.ReleaseKey(k);
                break;
            }
            default:
                break;
        }
    }
}

double WindowPlatform::NextFrameDelta() {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t now = SDL_GetPerformanceCounter();
    // Zero means that no frame has been timed yet. The first one gets a nominal step, as there is
    // no earlier frame to measure from.
    if (lastFrame_ == 0) {
        lastFrame_ = now;
        return 1.0 / 60.0;
    }
    // Without vsync, sleep to 60 fps. With it, still never spin faster than 240 fps: some
    // drivers (Xvfb, remote desktops) report vsync and do not wait.
    // Paused (minimised), a frame only looks for the restore: ten a second are enough.
    const double minFrame = paused_ ? 0.1 : vsync_ ? 1.0 / 240.0 : 1.0 / 60.0;
    double elapsed = static_cast<double>(now - lastFrame_) / freq;
    if (elapsed < minFrame) {
        // SDL_Delay takes whole milliseconds, so the fraction is cut off and the loop below waits
        // out the rest. At 60 fps with 10.5 ms elapsed, about 6.17 ms remain: 6 are slept and the
        // last 0.17 or so are spun, unless the sleep itself ran over.
        auto ms = static_cast<Uint32>((minFrame - elapsed) * 1000.0);
        if (ms > 0)
            SDL_Delay(ms);
        while (static_cast<double>(SDL_GetPerformanceCounter() - lastFrame_) / freq < minFrame) {
        }
        // The time is taken again so that the step includes the wait. The same instant then
        // becomes lastFrame_, so no time falls between two frames.
        now = SDL_GetPerformanceCounter();
        elapsed = static_cast<double>(now - lastFrame_) / freq;
    }
    lastFrame_ = now;
    // A long stall (a dragged window, a debugger) must not become one giant step.
    return std::min(elapsed, 0.25);
}

void WindowPlatform::Present(const engine::DrawList& list, const engine::PictureLibrary& pictures,
                             engine::Color clear) {
    // The canvas only draws into the back buffer; the frame is seen once SDL_RenderPresent has
    // run.
    canvas_->Draw(list, pictures, clear);
    SDL_RenderPresent(renderer_);
}

bool WindowPlatform::Screenshot(const engine::DrawList& list,
                                const engine::PictureLibrary& pictures, engine::Color clear,
                                const std::string& path, std::string& error) {
    // The off-screen canvas is made at the first screenshot and kept for later ones. It has its
    // own surface at reference size, so the picture does not depend on the window's size. After a
    // failure it stays null, and the next screenshot tries again.
    if (offscreen_ == nullptr) {
        offscreen_ = OffscreenCanvas::Create(*fonts_, error);
        if (offscreen_ == nullptr)
            return false;
    }
    return offscreen_->SavePng(list, pictures, clear, path, error);
}

}  // namespace platform::sdl

namespace platform {

std::unique_ptr<engine::Platform> CreateWindowPlatform(const BackendOptions& options,
                                                       std::string& error) {
    // A failed Create passes through as a null pointer to the interface, with `error` already
    // filled in.
    return sdl::WindowPlatform::Create(options, error);
}

}  // namespace platform
