// The records of one run of the program: the loaded save game and app settings, what went wrong
// reading or writing them, the store they live in and the clock that stamps them. The run's
// GameRun owns one and installs it; Records() reads the installed one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/event.h"
#include "engine/preference_store.h"
#include "record/save_data.h"

namespace engine {
class Engine;
}  // namespace engine

namespace game {

// A stored copy that could not be read and is not yet kept aside. Without a text (its file
// could not be read at all) it is read again when its turn comes.
struct UnkeptCopy {
    std::string key;
    bool backup = false;
    std::optional<std::string> text;
};

struct RunRecords {
    // The loaded save game; empty until the first load completed.
    std::unique_ptr<SaveData> SaveGame;
    std::optional<game::AppSettings> Settings;
    std::string LoadProblem;
    std::string SettingsProblem;
    std::string SaveProblem;
    // Not owned. Without one nothing is stored and loads give new records.
    engine::PreferenceStore* Store = nullptr;
    // The unreadable copies found by the last loads, waiting to be kept aside.
    std::vector<UnkeptCopy> Unkept;
    // Not owned; null reads the machine's clock.
    engine::WallClock* Clock = nullptr;
    // Something changed the save game since it was last written: the frame's end writes it.
    bool Changed = false;
    // The writes of the save game this run made (GameLoader::WriteIfChanged).
    int64_t Writes = 0;
    // The engine whose frame ends, pauses and quits write the save game, and those hooks.
    const engine::Engine* WritingEngine = nullptr;
    engine::Subscription FrameEndHook;
    engine::Subscription LifecycleHook;
};

// The records of the installed run. Without one the program stops with a message: every
// program (the game, the tests, the tools) makes its GameRun before anything else.
[[nodiscard]] RunRecords& Records();
// The installed records, or null.
[[nodiscard]] RunRecords* InstalledRecords();
// For GameRun only.
void InstallRecords(RunRecords* records);

// Stops the program: `what` of the run was asked for while no GameRun was installed.
[[noreturn]] void NoRunInstalled(const char* what);

// Where a layer's accessor finds its part of the installed run (not the part itself: the
// GameRun owns it). `what` names the part in the message of a program without a run.
template <class Part>
class InstalledPart {
public:
    explicit constexpr InstalledPart(const char* what) : what_(what) {}
    [[nodiscard]] Part& Get() const {
        if (!part_)
            NoRunInstalled(what_);
        return *part_;
    }
    [[nodiscard]] Part* Find() const { return part_; }
    void Install(Part* part) { part_ = part; }

private:
    const char* what_;
    Part* part_ = nullptr;
};

}  // namespace game
