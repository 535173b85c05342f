// The interface state of one run: the tips' switches and the overlay's pending action, and the
// shared services of the start scene. The run's GameRun owns one and installs it; UiRun() reads
// the installed one.
#pragma once

#include <functional>

namespace game {

class SharedServices;
class TipObject;

struct RunUi {
    // Off (--no-tips, tests) shows no tip at all.
    bool ShowTips = true;
    // The time scale the overlay restores when it closes.
    float OriginalTimeScale = 1.0f;
    // Runs once the overlay has closed.
    std::function<void()> PostAction;
    // The overlay's live controller; not owned.
    TipObject* CurrentTip = nullptr;
    // Not owned; null when there is none.
    SharedServices* Shared = nullptr;
};

// The interface state of the installed run (see Records() for a program without one).
[[nodiscard]] RunUi& UiRun();
// For GameRun only.
void InstallUiRun(RunUi* ui);

}  // namespace game
