// Sound: clips synthesized at start (the repo ships no sound files), sources that play them, and
// named mixers with decibel parameters. Everything is mixed on the main thread, once per frame,
// a little ahead of what the device is playing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/object.h"

namespace engine {

class Engine;
class Platform;

enum class Waveform { Sine, Square, Triangle, Saw };

// One note of a melody; hz <= 0 is a rest.
struct Note {
    float hz = 440.0f;
    float seconds = 0.25f;
};

// Mono float samples at kSampleRate.
class AudioClip {
public:
    static constexpr int kSampleRate = 48000;

    AudioClip(std::string name, std::vector<float> samples)
        : name_(std::move(name)), samples_(std::move(samples)) {}

    [[nodiscard]] const std::string& Name() const { return name_; }
    [[nodiscard]] const std::vector<float>& Samples() const { return samples_; }
    [[nodiscard]] size_t Frames() const { return samples_.size(); }
    [[nodiscard]] float Seconds() const {
        return static_cast<float>(samples_.size()) / kSampleRate;
    }

    // attack and release are linear fades in seconds, so clips start and end without a click.
    static std::shared_ptr<const AudioClip> Tone(std::string name, float hz, float seconds,
                                                 Waveform wave = Waveform::Sine,
                                                 float attack = 0.005f, float release = 0.05f,
                                                 float gain = 0.5f);
    // The pitch glides exponentially from fromHz to toHz, which is how a rise sounds even.
    static std::shared_ptr<const AudioClip> Sweep(std::string name, float fromHz, float toHz,
                                                  float seconds, Waveform wave = Waveform::Sine,
                                                  float attack = 0.005f, float release = 0.05f,
                                                  float gain = 0.5f);
    // White noise from a fixed seed: the same clip on every run.
    static std::shared_ptr<const AudioClip> Noise(std::string name, float seconds,
                                                  float attack = 0.002f, float release = 0.05f,
                                                  float gain = 0.3f, uint32_t seed = 1);
    // Notes one after another, each with its own short fades.
    static std::shared_ptr<const AudioClip> Sequence(std::string name,
                                                     const std::vector<Note>& notes,
                                                     Waveform wave = Waveform::Triangle,
                                                     float gain = 0.4f);

    // One clip of a mix: starts `at` seconds in, scaled by `gain`.
    struct Layer {
        std::shared_ptr<const AudioClip> clip;
        float at = 0.0f;
        float gain = 1.0f;
    };
    // The layers summed into one clip, as long as the last layer to end, or exactly `seconds`
    // when that is positive (what runs past it is cut, which keeps a loop's length exact).
    static std::shared_ptr<const AudioClip> Mix(std::string name, const std::vector<Layer>& layers,
                                                float seconds = 0.0f);

private:
    std::string name_;
    std::vector<float> samples_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

// A group of sources with a volume in decibels. The exposed parameter "MusicVol" is the group's
// gain; other parameters are kept for whoever reads them.
class AudioMixer {
public:
    static constexpr float kSilentDb = -80.0f;
    static constexpr float kMaxDb = 20.0f;
    static constexpr std::string_view kVolumeParameter = "MusicVol";

    explicit AudioMixer(std::string name);

    [[nodiscard]] const std::string& Name() const { return name_; }
    // Stores `dB` clamped to [kSilentDb, kMaxDb]. Non-finite values are ignored (false).
    bool SetFloat(std::string_view parameter, float dB);
    // False when the parameter was never set (MusicVol always exists, at 0 dB).
    bool GetFloat(std::string_view parameter, float& out) const;
    // Linear gain from MusicVol: 10^(dB/20), 0 at kSilentDb or below.
    [[nodiscard]] float Gain() const { return gain_; }

    [[nodiscard]] static float DecibelsToGain(float dB);

private:
    std::string name_;
    std::vector<std::pair<std::string, float>> parameters_;
    float gain_ = 1.0f;
};

// Plays clips: one main voice (Play/Stop, optionally looping) and a few overlapping one-shots.
// Sound runs in real time, whatever the game's time scale; an inactive source pauses.
class AudioSource : public Object {
public:
    static constexpr int kOneShotVoices = 4;

    ClipPtr clip;
    float volume = 1.0f;
    bool loop = false;
    AudioMixer* mixer = nullptr;  // nullptr: straight to the output

    void Awake() override;
    void OnDestroy() override;

    // From the beginning, also when already playing.
    void Play();
    // Stops the main voice and every one-shot.
    void Stop();
    // True while the main voice or any one-shot is sounding.
    [[nodiscard]] bool IsPlaying() const;
    // Plays `shot` over whatever is playing; when every voice is busy the oldest one gives way.
    void PlayOneShot(ClipPtr shot, float volumeScale = 1.0f);
    // Convenience for the game: the mixer of that name in the engine's audio system.
    void SetMixer(std::string_view mixerName);

private:
    friend class AudioSystem;
    struct Voice {
        ClipPtr clip;
        double position = 0.0;  // in clip frames
        float volume = 1.0f;
        bool playing = false;
        bool loop = false;
    };
    Voice main_;
    std::array<Voice, kOneShotVoices> shots_{};
    bool registered_ = false;
};

class AudioSystem {
public:
    // How much sound is kept queued ahead of the device.
    static constexpr double kLeadSeconds = 0.06;

    explicit AudioSystem(Engine& engine) : engine_(engine) {}
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The mixer of that name, made on first use. The reference stays valid for the engine's life.
    AudioMixer& Mixer(std::string_view name);
    [[nodiscard]] const AudioMixer* FindMixer(std::string_view name) const;

    // Tops the platform's queue up to kLeadSeconds; on a platform without sound output, moves
    // every playing source on by the frame's real time instead.
    void Mix(Platform& platform);

    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    [[nodiscard]] size_t SourceCount() const { return sources_.size(); }

private:
    void MixVoice(AudioSource::Voice& voice, float gain, double step, size_t frames);
    static void Advance(AudioSource::Voice& voice, double clipFrames);

    Engine& engine_;
    std::vector<std::unique_ptr<AudioMixer>> mixers_;
    std::vector<AudioSource*> sources_;
    std::vector<float> buffer_;  // interleaved stereo, reused
};

}  // namespace engine
