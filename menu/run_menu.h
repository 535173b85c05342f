// The main menu's state of one run: the tab it shows, kept while other scenes are open. The
// run's GameRun owns one and installs it; MenuRun() reads the installed one.
#pragma once

namespace game {

struct RunMenu {
    int CurrentTabIndex = 0;
};

// The main menu's state of the installed run (see Records() for a program without one).
[[nodiscard]] RunMenu& MenuRun();
// For GameRun only.
void InstallMenuRun(RunMenu* menu);

}  // namespace game
