// The sound banks of the game: named effects synthesized at start, and the background music.
#pragma once

#include <cstddef>
#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio.h"

namespace game {

// Named one-shot effects played through one source on the effects mixer.
class SoundBank : public engine::AudioSource {
public:
    void Add(std::string name, engine::ClipPtr clip);
    // Plays the effect `name`; unknown names are ignored.
    void Play(std::string_view name);
    // The merge chime for a result of `level`: Merge1 to Merge4, round again from level 5.
    void MergeSound(int level);

    [[nodiscard]] engine::ClipPtr Find(std::string_view name) const;
    // The name of the effect played last ("" before the first), for whoever checks the feedback.
    [[nodiscard]] std::string_view LastPlayed() const {
        return last_ ? *last_ : std::string_view{};
    }
    [[nodiscard]] size_t Size() const { return clips_.size(); }

    // The hive's effects: clicks, merges, collecting and spending, brood, building, the queen.
    static void FillHiveBank(SoundBank& bank);
    // The main menu's effects: tabs, tips, the dressing room, the shop, the lab and the hive list.
    static void FillMainMenuBank(SoundBank& bank);

private:
    // Looked up by string_view without building a string: effects play from per-frame code.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, engine::ClipPtr, NameHash, std::equal_to<>> clips_;
    const std::string* last_ = nullptr;
};

// Background music on the music mixer.
class MusicManager : public engine::AudioSource {
public:
    // Song1 looping from its start. A tune not yet made is made on a worker thread (it takes
    // tens of milliseconds, which start-up should not wait for) and starts once it is ready.
    void StartSong();
    // Starts the tune when its making has finished.
    void Update() override;
    // A tune still being made.
    [[nodiscard]] bool Preparing() const { return making_.valid(); }

    // Synthesized on first use and kept.
    [[nodiscard]] const engine::ClipPtr& Song1();
    [[nodiscard]] const engine::ClipPtr& Song2();

    // The tunes themselves, for whoever wants them without a source.
    [[nodiscard]] static engine::ClipPtr MakeSong1();
    [[nodiscard]] static engine::ClipPtr MakeSong2();

private:
    void PlaySong1();
    engine::ClipPtr song1_;
    engine::ClipPtr song2_;
    std::future<engine::ClipPtr> making_;
    bool startPending_ = false;
};

}  // namespace game
