#include "ui/sound.h"

#include <chrono>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "actions/merge_actions.h"

namespace game {

namespace {

using engine::AudioClip;
using engine::ClipPtr;
using engine::Waveform;
using Layer = AudioClip::Layer;

// Equal temperament from MIDI note numbers: 60 is middle C.
float Hz(int midi) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// A struck note: a quick rise, a long fall, and a quiet octave above for a bell's shine.
ClipPtr Bell(float hz, float seconds, float gain) {
    return AudioClip::Mix(
        "", {{AudioClip::Tone("", hz, seconds, Waveform::Sine, 0.004f, seconds * 0.85f, gain)},
             {AudioClip::Tone("", hz * 2.0f, seconds * 0.6f, Waveform::Sine, 0.004f, seconds * 0.5f,
                              gain * 0.25f)}});
}

// Notes struck one after another, each ringing on under the next. Rings that pile up would make
// a long chime louder than a short one, so the whole is brought to the peak `peak`.
ClipPtr Chime(std::string name, std::initializer_list<int> notes, float step, float ring,
              float peak) {
    std::vector<Layer> layers;
    float at = 0.0f;
    for (int midi : notes) {
        layers.push_back({Bell(Hz(midi), ring, 1.0f), at, 1.0f});
        at += step;
    }
    const ClipPtr mixed = AudioClip::Mix("", layers);
    float top = 0.0f;
    for (float v : mixed->Samples())
        top = std::max(top, std::abs(v));
    return AudioClip::Mix(std::move(name), {{mixed, 0.0f, top > 0.0f ? peak / top : 0.0f}});
}

// A soft glide: fades in and out over a good part of its length so it never snaps.
ClipPtr Glide(std::string name, float fromHz, float toHz, float seconds, float gain,
              Waveform wave = Waveform::Sine) {
    return AudioClip::Sweep(std::move(name), fromHz, toHz, seconds, wave, seconds * 0.15f,
                            seconds * 0.5f, gain);
}

// A short rounded tick for buttons.
ClipPtr Tick(std::string name, float hz, float seconds, float gain,
             Waveform wave = Waveform::Sine) {
    return AudioClip::Tone(std::move(name), hz, seconds, wave, 0.002f, seconds * 0.7f, gain);
}

// A glide with a hush of noise under it: things swept away.
ClipPtr Brush(std::string name, float fromHz, float toHz, float seconds, float gain) {
    return AudioClip::Mix(
        std::move(name),
        {{Glide("", fromHz, toHz, seconds, gain, Waveform::Triangle)},
         {AudioClip::Noise("", seconds * 0.6f, 0.02f, seconds * 0.4f, gain * 0.18f, 7)}});
}

struct Recipe {
    std::string_view name;
    ClipPtr (*make)(std::string name);
};

// Merge1 to Merge4 are major chords on C, D, E and G, so a higher level rings higher. Collecting
// chimes upward and spending steps down, each resource in its own register: bread low, wax in
// the middle, honey above it, nectar high.
const Recipe kHiveRecipes[] = {
    {"Click", [](std::string n) { return Tick(std::move(n), 1400, 0.035f, 0.16f); }},
    {"Merge",
     [](std::string n) {
         return Chime(std::move(n), {72, 79}, 0.06f, 0.28f, 0.2f);
     }},
    {"Merge1",
     [](std::string n) {
         return Chime(std::move(n), {72, 76, 79}, 0.055f, 0.26f, 0.18f);
     }},
    {"Merge2",
     [](std::string n) {
         return Chime(std::move(n), {74, 78, 81}, 0.055f, 0.26f, 0.18f);
     }},
    {"Merge3",
     [](std::string n) {
         return Chime(std::move(n), {76, 80, 83}, 0.055f, 0.26f, 0.17f);
     }},
    {"Merge4",
     [](std::string n) {
         return Chime(std::move(n), {79, 83, 86, 91}, 0.05f, 0.3f, 0.16f);
     }},
    {"ItemCollect", [](std::string n) { return Glide(std::move(n), 880, 1320, 0.12f, 0.16f); }},
    {"ItemCollectWax",
     [](std::string n) {
         return Chime(std::move(n), {79, 84}, 0.05f, 0.2f, 0.17f);
     }},
    {"ItemCollectNectar",
     [](std::string n) {
         return Chime(std::move(n), {88, 93}, 0.04f, 0.16f, 0.13f);
     }},
    {"ItemCollectBread",
     [](std::string n) {
         return Chime(std::move(n), {67, 72}, 0.06f, 0.22f, 0.2f);
     }},
    {"ItemCollectHoney",
     [](std::string n) {
         return Chime(std::move(n), {77, 81, 84}, 0.05f, 0.25f, 0.16f);
     }},
    {"ItemSpendWax",
     [](std::string n) {
         return Chime(std::move(n), {79, 72}, 0.07f, 0.18f, 0.15f);
     }},
    {"ItemSpendNectar",
     [](std::string n) {
         return Chime(std::move(n), {88, 81}, 0.06f, 0.15f, 0.12f);
     }},
    {"ItemSpendBread",
     [](std::string n) {
         return Chime(std::move(n), {67, 60}, 0.07f, 0.2f, 0.18f);
     }},
    {"ItemSpendHoney",
     [](std::string n) {
         return Chime(std::move(n), {84, 81, 77}, 0.06f, 0.2f, 0.14f);
     }},
    {"HatchLarvae",
     [](std::string n) {
         return AudioClip::Mix(std::move(n), {{Glide("", 330, 880, 0.22f, 0.16f)},
                                              {Bell(Hz(84), 0.18f, 0.12f), 0.17f}});
     }},
    {"BuildStart",
     [](std::string n) {
         // Two soft knocks, like a tool set down on wax.
         return AudioClip::Mix(std::move(n),
                               {{Tick("", 220, 0.07f, 0.22f, Waveform::Triangle)},
                                {Tick("", 262, 0.07f, 0.2f, Waveform::Triangle), 0.11f}});
     }},
    {"BuildEnd",
     [](std::string n) {
         return Chime(std::move(n), {72, 76, 79, 84}, 0.07f, 0.3f, 0.15f);
     }},
    {"BuildBeeStart",
     [](std::string n) { return Glide(std::move(n), 196, 294, 0.2f, 0.2f, Waveform::Triangle); }},
    {"LevelUpBee",
     [](std::string n) {
         return Chime(std::move(n), {72, 76, 79, 84, 88}, 0.05f, 0.3f, 0.14f);
     }},
    {"FastForward",
     [](std::string n) {
         return AudioClip::Mix(std::move(n), {{Glide("", 330, 1320, 0.3f, 0.15f)},
                                              {Glide("", 495, 1980, 0.25f, 0.07f), 0.05f}});
     }},
    {"ActionButtonClick",
     [](std::string n) { return Tick(std::move(n), 660, 0.06f, 0.2f, Waveform::Triangle); }},
    {"QueenLayEgg", [](std::string n) { return Glide(std::move(n), 620, 330, 0.14f, 0.2f); }},
    {"TrashItem", [](std::string n) { return Brush(std::move(n), 520, 160, 0.3f, 0.2f); }},
    {"BeeAwake", [](std::string n) { return Glide(std::move(n), 392, 784, 0.2f, 0.16f); }},
    {"BeeSleep", [](std::string n) { return Glide(std::move(n), 660, 330, 0.32f, 0.15f); }},
};

const Recipe kMainMenuRecipes[] = {
    {"TabClick", [](std::string n) { return Tick(std::move(n), 1200, 0.035f, 0.16f); }},
    {"BackClick",
     [](std::string n) {
         return AudioClip::Mix(
             std::move(n), {{Tick("", 900, 0.04f, 0.15f)}, {Tick("", 600, 0.05f, 0.15f), 0.05f}});
     }},
    {"TipStart",
     [](std::string n) {
         return Chime(std::move(n), {67, 72}, 0.08f, 0.26f, 0.17f);
     }},
    {"TipNext", [](std::string n) { return Tick(std::move(n), 660, 0.08f, 0.16f); }},
    {"TipEnd",
     [](std::string n) {
         return Chime(std::move(n), {72, 67}, 0.08f, 0.28f, 0.17f);
     }},
    {"DressSelect", [](std::string n) { return Chime(std::move(n), {84}, 0.0f, 0.14f, 0.14f); }},
    {"DressUse",
     [](std::string n) {
         return Chime(std::move(n), {76, 79, 84}, 0.06f, 0.26f, 0.16f);
     }},
    {"DressUnlock",
     [](std::string n) {
         return Chime(std::move(n), {72, 76, 79, 84, 88, 91}, 0.05f, 0.32f, 0.13f);
     }},
    {"ShopOpen",
     [](std::string n) {
         return Chime(std::move(n), {79, 84}, 0.07f, 0.24f, 0.16f);
     }},
    {"CategoryClicked",
     [](std::string n) { return Tick(std::move(n), 880, 0.05f, 0.16f, Waveform::Triangle); }},
    {"UpgradePurchased",
     [](std::string n) {
         return Chime(std::move(n), {72, 79}, 0.07f, 0.24f, 0.17f);
     }},
    {"UpgradeCompleted",
     [](std::string n) {
         return Chime(std::move(n), {72, 76, 79, 84}, 0.06f, 0.32f, 0.15f);
     }},
    {"StartNew",
     [](std::string n) {
         return Chime(std::move(n), {67, 72, 76}, 0.07f, 0.26f, 0.16f);
     }},
    {"OpenHive",
     [](std::string n) { return Glide(std::move(n), 294, 587, 0.25f, 0.18f, Waveform::Triangle); }},
    {"Harvest",
     [](std::string n) {
         return Chime(std::move(n), {72, 76, 79}, 0.08f, 0.3f, 0.17f);
     }},
    {"DeleteHive", [](std::string n) { return Brush(std::move(n), 392, 131, 0.32f, 0.2f); }},
};

template <size_t N>
void Fill(SoundBank& bank, const Recipe (&recipes)[N]) {
    for (const Recipe& r : recipes)
        bank.Add(std::string(r.name), r.make(std::string(r.name)));
}

// --- music ---

// One note of a tune in beats; note 0 is a rest.
struct Beat {
    int midi = 0;
    float beats = 1.0f;
};

// Lays `line` out from the start, each note its own clip so it can ring and fade by itself.
void AddLine(std::vector<Layer>& layers, std::initializer_list<Beat> line, float beatSeconds,
             Waveform wave, float gain, float release) {
    float at = 0.0f;
    for (const Beat& b : line) {
        const float seconds = b.beats * beatSeconds;
        if (b.midi > 0)
            layers.push_back(
                {AudioClip::Tone("", Hz(b.midi), seconds, wave, 0.02f, seconds * release, gain), at,
                 1.0f});
        at += seconds;
    }
}

}  // namespace

void SoundBank::Add(std::string name, engine::ClipPtr clip) {
    clips_.insert_or_assign(std::move(name), std::move(clip));
}

engine::ClipPtr SoundBank::Find(std::string_view name) const {
    auto it = clips_.find(name);
    return it != clips_.end() ? it->second : nullptr;
}

void SoundBank::Play(std::string_view name) {
    auto it = clips_.find(name);
    if (it == clips_.end())
        return;
    last_ = &it->first;
    PlayOneShot(it->second);
}

void SoundBank::MergeSound(int level) {
    const std::string_view name = MergeSoundName(level);
    if (!name.empty())
        Play(name);
}

void SoundBank::FillHiveBank(SoundBank& bank) {
    Fill(bank, kHiveRecipes);
}

void SoundBank::FillMainMenuBank(SoundBank& bank) {
    Fill(bank, kMainMenuRecipes);
}

// Sixteen bars in C major at 96 beats a minute: a phrase, the phrase varied, a brighter middle
// and the phrase home again, ending on C with a beat of quiet so the loop comes round on time.
engine::ClipPtr MusicManager::MakeSong1() {
    constexpr float kBeat = 60.0f / 96.0f;
    constexpr int kBars = 16;
    std::vector<Layer> layers;
    AddLine(layers,
            {// C  Am  F  G
             {64, 1},
             {67, 1},
             {72, 1.5f},
             {71, 0.5f},  //
             {69, 1.5f},
             {67, 0.5f},
             {64, 2},  //
             {65, 1},
             {69, 1},
             {72, 1},
             {69, 1},  //
             {71, 1},
             {69, 1},
             {67, 2},  //
                       // C  Am  F  G, reaching higher
             {64, 1},
             {67, 1},
             {72, 1},
             {76, 1},  //
             {74, 1.5f},
             {72, 0.5f},
             {69, 2},  //
             {65, 1},
             {69, 1},
             {72, 1.5f},
             {74, 0.5f},  //
             {71, 2},
             {67, 2},  //
                       // F  G  Em  Am
             {72, 1},
             {77, 1},
             {76, 1},
             {72, 1},  //
             {74, 1.5f},
             {71, 0.5f},
             {67, 2},  //
             {76, 1},
             {71, 1},
             {67, 1},
             {71, 1},  //
             {72, 1.5f},
             {71, 0.5f},
             {69, 2},  //
                       // F  G  C-G  C
             {69, 1},
             {65, 1},
             {69, 1},
             {72, 1},  //
             {71, 1},
             {74, 1},
             {67, 1},
             {71, 1},  //
             {72, 1.5f},
             {76, 0.5f},
             {74, 1},
             {71, 1},  //
             {72, 3},
             {0, 1}},
            kBeat, Waveform::Triangle, 0.13f, 0.55f);
    AddLine(layers, {{48, 2}, {55, 2}, {45, 2}, {52, 2}, {41, 2}, {48, 2}, {43, 2}, {50, 2},  //
                     {48, 2}, {55, 2}, {45, 2}, {52, 2}, {41, 2}, {48, 2}, {43, 2}, {50, 2},  //
                     {41, 2}, {48, 2}, {43, 2}, {50, 2}, {40, 2}, {47, 2}, {45, 2}, {52, 2},  //
                     {41, 2}, {48, 2}, {43, 2}, {50, 2}, {48, 2}, {43, 2}, {48, 3}, {0, 1}},
            kBeat, Waveform::Sine, 0.1f, 0.5f);
    return AudioClip::Mix("Song1", layers, kBars * 4 * kBeat);
}

// A slower waltz in G major: sixteen bars of three beats at 84 a minute.
engine::ClipPtr MusicManager::MakeSong2() {
    constexpr float kBeat = 60.0f / 84.0f;
    constexpr int kBars = 16;
    std::vector<Layer> layers;
    AddLine(layers,
            {// G  C  D  G
             {71, 2},
             {74, 1},
             {72, 2},
             {76, 1},
             {74, 1.5f},
             {72, 0.5f},
             {69, 1},
             {67, 3},
             // Em  C  D  G
             {71, 1},
             {74, 1},
             {79, 1},
             {76, 2},
             {72, 1},
             {74, 1},
             {72, 1},
             {69, 1},
             {71, 3},
             // C  G  Am  D
             {76, 2},
             {79, 1},
             {74, 2},
             {71, 1},
             {72, 1},
             {76, 1},
             {72, 1},
             {69, 2},
             {66, 1},
             // G  C  D  G
             {67, 1},
             {71, 1},
             {74, 1},
             {76, 1},
             {74, 1},
             {72, 1},
             {69, 1.5f},
             {71, 0.5f},
             {69, 1},
             {67, 2},
             {0, 1}},
            kBeat, Waveform::Sine, 0.14f, 0.6f);
    AddLine(layers,
            {{43, 3},
             {48, 3},
             {50, 3},
             {43, 3},
             {40, 3},
             {48, 3},
             {50, 3},
             {43, 3},  //
             {48, 3},
             {43, 3},
             {45, 3},
             {50, 3},
             {43, 3},
             {48, 3},
             {50, 3},
             {43, 2},
             {0, 1}},
            kBeat, Waveform::Triangle, 0.09f, 0.5f);
    return AudioClip::Mix("Song2", layers, kBars * 3 * kBeat);
}

const engine::ClipPtr& MusicManager::Song1() {
    if (!song1_)
        song1_ = making_.valid() ? making_.get() : MakeSong1();
    return song1_;
}

const engine::ClipPtr& MusicManager::Song2() {
    if (!song2_)
        song2_ = MakeSong2();
    return song2_;
}

void MusicManager::StartSong() {
    if (song1_ || making_.valid()) {
        if (song1_)
            PlaySong1();
        return;
    }
    startPending_ = true;
    making_ = std::async(std::launch::async, &MusicManager::MakeSong1);
}

void MusicManager::Update() {
    if (making_.valid() && making_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        song1_ = making_.get();
    if (startPending_ && song1_) {
        startPending_ = false;
        PlaySong1();
    }
}

void MusicManager::PlaySong1() {
    clip = song1_;
    loop = true;
    Play();
}

}  // namespace game
