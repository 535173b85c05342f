// The sound banks of the game: named effects synthesized at start, and the background music.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio.h"

namespace game {

// Named one-shot effects played through one source on the effects mixer.
class SoundBank : public engine::AudioSource {
public:
    void Add(std::string name, engine::ClipPtr clip) { clips_[std::move(name)] = std::move(clip); }
    // Plays the effect `name`; unknown names are ignored.
    void Play(std::string_view name);
    // The main menu's effects: TipStart, TipNext, TipEnd, TabClick, OpenHive, DeleteHive,
    // Harvest, StartNew.
    static void FillMainMenuBank(SoundBank& bank);

private:
    std::unordered_map<std::string, engine::ClipPtr> clips_;
};

// Background music on the music mixer.
class MusicManager : public engine::AudioSource {
public:
    void StartSong();
};

}  // namespace game
