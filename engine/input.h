// Input state of one frame: pointer, touches, keys and the scroll axis. Backends and scripts
// inject events between frames; the engine reads the state during the frame and clears the
// per-frame flags at its end.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/math.h"

namespace engine {

enum class Key : uint8_t {
    Unknown,
    Escape,
    Space,
    Enter,
    Backspace,
    Tab,
    Up,
    Down,
    Left,
    Right,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Plus,
    Minus,
    Delete,
    Home,
    End,
    PageUp,
    PageDown,
    Count
};

// "escape", "w", "f1", "space", "enter", "up", "plus", "1" … (lower case); nullopt if unknown.
[[nodiscard]] std::optional<Key> KeyFromName(std::string_view name);
[[nodiscard]] std::string_view KeyName(Key key);

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int64_t id = 0;
    Vec2 position;
    Vec2 delta;
    TouchPhase phase = TouchPhase::Began;
};

class InputState {
public:
    static constexpr int kMaxTouches = 10;

    // --- injection (backends, scripts, tests) ---
    void PressPointer(Vec2 screen);
    void MovePointer(Vec2 screen);
    void ReleasePointer();
    void PressKey(Key k);
    void ReleaseKey(Key k);
    // Something took this frame's press of `k` (a dialog the back key closed): the rest of the
    // frame reads it as not pressed. It stays held.
    void ConsumeKeyDown(Key k);
    void AddScroll(float v) { scroll_ += v; }
    void TouchDown(int64_t id, Vec2 screen);
    void TouchMove(int64_t id, Vec2 screen);
    void TouchUp(int64_t id, Vec2 screen, bool canceled = false);

    // Ends the frame: clears the this-frame flags and scroll, drops ended touches and turns
    // began/moved touches stationary.
    void EndFrame();

    // --- queries (screen space of the reference resolution) ---
    [[nodiscard]] Vec2 PointerPosition() const { return pointer_; }
    [[nodiscard]] Vec2 PointerDelta() const { return pointer_ - pointerAtFrameStart_; }
    [[nodiscard]] bool PointerDown() const { return pointerDown_; }  // pressed this frame
    [[nodiscard]] bool PointerHeld() const { return pointerHeld_; }
    [[nodiscard]] bool PointerUp() const { return pointerUp_; }  // released this frame
    [[nodiscard]] int TouchCount() const { return touchCount_; }
    [[nodiscard]] const Touch& GetTouch(int i) const { return touches_[i]; }
    [[nodiscard]] bool KeyDown(Key k) const { return keysDown_[static_cast<size_t>(k)]; }
    [[nodiscard]] bool KeyHeld(Key k) const { return keysHeld_[static_cast<size_t>(k)]; }
    [[nodiscard]] float Scroll() const { return scroll_; }

private:
    Touch* FindTouch(int64_t id);

    Vec2 pointer_;
    Vec2 pointerAtFrameStart_;
    bool pointerDown_ = false;
    bool pointerHeld_ = false;
    bool pointerUp_ = false;
    std::array<Touch, kMaxTouches> touches_{};
    int touchCount_ = 0;
    std::bitset<static_cast<size_t>(Key::Count)> keysDown_;
    std::bitset<static_cast<size_t>(Key::Count)> keysHeld_;
    float scroll_ = 0.0f;
};

}  // namespace engine
