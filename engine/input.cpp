/*
 * Turns injected pointer, touch and key events into state that a frame can poll, and maps keys to
 * and from their names. Press, move and release calls between frames set flags and accumulate
 * deltas; EndFrame then clears what belonged to that frame and keeps what is still held. Live
 * touches fill the front of touches_, up to touchCount_.
 */
#include "engine/input.h"

#include <array>

namespace engine {

namespace {

// Indexed by Key; Unknown keeps a readable name for logs but is never parsed.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    "unknown", "escape", "space", "enter",  "backspace", "tab", "up",  "down", "left", "right",
    "a",       "b",      "c",     "d",      "e",         "f",   "g",   "h",    "i",    "j",
    "k",       "l",      "m",     "n",      "o",         "p",   "q",   "r",    "s",    "t",
    "u",       "v",      "w",     "x",      "y",         "z",   "0",   "1",    "2",    "3",
    "4",       "5",      "6",     "7",      "8",         "9",   "f1",  "f2",   "f3",   "f4",
    "f5",      "f6",     "f7",    "f8",     "f9",        "f10", "f11", "f12",  "plus", "minus",
    "delete",  "home",   "end",   "pageup", "pagedown",
};
// A name missing from the table leaves its last entry empty, which fails here at compile time.
static_assert(kKeyNames.back() == "pagedown", "key names out of step with enum Key");

constexpr char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only `a` is lowered, so `b` must already be lower case, as the table's names are.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != b[i])
            return false;
    }
    return true;
}

bool Valid(Key k) {
    return k > Key::Unknown && k < Key::Count;
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    // Scripts are hand-written, so "Escape" is as good as "escape".
    for (size_t i = 1; i < kKeyNames.size(); ++i) {
        if (EqualsIgnoreCase(name, kKeyNames[i]))
            return static_cast<Key>(i);
    }
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    auto i = static_cast<size_t>(key);
    // Key::Count and anything beyond it read as "unknown" instead of indexing past the table.
    return i < kKeyNames.size() ? kKeyNames[i] : kKeyNames[0];
}

void InputState::PressPointer(Vec2 screen) {
    pointer_ = screen;
    pointerDown_ = true;
    pointerHeld_ = true;
}

void InputState::MovePointer(Vec2 screen) {
    pointer_ = screen;
}

void InputState::ReleasePointer() {
    // pointerDown_ stays set: a press and release inside one frame is still a click.
    pointerUp_ = true;
    pointerHeld_ = false;
}

void InputState::PressKey(Key k) {
    // Key::Count is one past the last bit, and bitset::set throws on it.
    if (!Valid(k))
        return;
    keysDown_.set(static_cast<size_t>(k));
    keysHeld_.set(static_cast<size_t>(k));
}

void InputState::ReleaseKey(Key k) {
    if (!Valid(k))
        return;
    // keysDown_ is left alone, so a key tapped within one frame still reads as pressed, though no
    // longer held.
    keysHeld_.reset(static_cast<size_t>(k));
}

void InputState::ConsumeKeyDown(Key k) {
    if (Valid(k))
        keysDown_.reset(static_cast<size_t>(k));
}

Touch* InputState::FindTouch(int64_t id) {
    for (int i = 0; i < touchCount_; ++i) {
        if (touches_[i].id == id)
            return &touches_[i];
    }
    return nullptr;
}

void InputState::TouchDown(int64_t id, Vec2 screen) {
    Touch* t = FindTouch(id);
    if (t == nullptr) {
        // With all slots taken the touch is ignored, and its later moves and release find no slot
        // either.
        if (touchCount_ >= kMaxTouches)
            return;
        t = &touches_[touchCount_++];
    }
    *t = Touch{id, screen, {}, TouchPhase::Began};
}

void InputState::TouchMove(int64_t id, Vec2 screen) {
    Touch* t = FindTouch(id);
    if (t == nullptr)
        return;
    // Added before position changes, so several moves in a frame sum up: x going 10, 13, 18 gives
    // 3 + 5 = 8.
    t->delta += screen - t->position;
    t->position = screen;
    // A touch that began this frame reports Began until the frame ends, or its start is lost.
    if (t->phase != TouchPhase::Began)
        t->phase = TouchPhase::Moved;
}

void InputState::TouchUp(int64_t id, Vec2 screen, bool canceled) {
    Touch* t = FindTouch(id);
    if (t == nullptr)
        return;
    t->delta += screen - t->position;
    t->position = screen;
    // The slot stays until EndFrame, so the frame can still read how the touch finished.
    t->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

void InputState::EndFrame() {
    int kept = 0;
    for (int i = 0; i < touchCount_; ++i) {
        Touch t = touches_[i];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
            continue;
        t.phase = TouchPhase::Stationary;
        t.delta = {};
        // Compacts in place, keeping order; kept never passes i, so no unread slot is overwritten.
        // With slot 1 of three ended, slot 2 moves to 1 and the count becomes 2.
        touches_[kept++] = t;
    }
    touchCount_ = kept;

    keysDown_.reset();
    pointerDown_ = false;
    pointerUp_ = false;
    scroll_ = 0.0f;
    pointerAtFrameStart_ = pointer_;
}

}  // namespace engine
