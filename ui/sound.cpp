#include "ui/sound.h"

namespace game {

void SoundBank::Play(std::string_view name) {
    auto it = clips_.find(std::string(name));
    if (it != clips_.end())
        PlayOneShot(it->second);
}

void SoundBank::FillMainMenuBank(SoundBank& bank) {
    using engine::AudioClip;
    using engine::Waveform;
    bank.Add("TipStart", AudioClip::Sweep("TipStart", 440, 880, 0.18f, Waveform::Sine));
    bank.Add("TipNext", AudioClip::Tone("TipNext", 660, 0.08f, Waveform::Triangle));
    bank.Add("TipEnd", AudioClip::Sweep("TipEnd", 880, 440, 0.2f, Waveform::Sine));
    bank.Add("TabClick",
             AudioClip::Tone("TabClick", 1200, 0.03f, Waveform::Square, 0.001f, 0.02f, 0.25f));
    bank.Add("OpenHive", AudioClip::Sweep("OpenHive", 300, 600, 0.25f, Waveform::Triangle));
    bank.Add("DeleteHive", AudioClip::Noise("DeleteHive", 0.25f));
    bank.Add("Harvest", AudioClip::Sequence("Harvest", {{523, 0.08f}, {659, 0.08f}, {784, 0.14f}}));
    bank.Add("StartNew", AudioClip::Sequence("StartNew", {{392, 0.1f}, {523, 0.16f}}));
}

void MusicManager::StartSong() {
    if (!clip) {
        // A slow, calm loop: the hum of a warm afternoon by the hives.
        clip = engine::AudioClip::Sequence("Meadow",
                                           {{262, 0.5f},
                                            {330, 0.5f},
                                            {392, 0.5f},
                                            {330, 0.5f},
                                            {294, 0.5f},
                                            {349, 0.5f},
                                            {440, 0.5f},
                                            {349, 0.5f},
                                            {262, 1.0f},
                                            {0, 0.5f}},
                                           engine::Waveform::Triangle, 0.15f);
    }
    loop = true;
    Play();
}

}  // namespace game
