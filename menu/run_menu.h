// The main menu's state of one run: the tab it shows, kept while other scenes are open, and the bee
// facts read. The run's GameRun owns one and installs it; MenuRun() reads the installed one.
#pragma once

#include <optional>
#include <string>

namespace game {

struct RunMenu {
    int CurrentTabIndex = 0;
    // The lab's category shown, so the lab reopens where the player left it.
    int LabSelectedIndex = 0;
    // The bee facts of the mail box, read once a run.
    std::optional<std::string> Beefacts;
};

// The main menu's state of the installed run (see Records() for a program without one).
[[nodiscard]] RunMenu& MenuRun();
// For GameRun only.
void InstallMenuRun(RunMenu* menu);

}  // namespace game
