/*
 * Synthesizes mono clips and mixes the playing voices of registered sources into interleaved
 * stereo for the platform's queue. A source registers in Awake and leaves in OnDestroy; between
 * those, Play and PlayOneShot only set up voices, while Mix reads their samples and moves their
 * positions. The system holds plain pointers to sources, so a source must leave the list before it
 * dies. It owns the mixers, and sources only point at them. Clips are const and shared, so several
 * voices can read one clip at different positions.
 */
#include "engine/audio.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/engine.h"
#include "engine/platform.h"

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Rounds to the nearest frame: 0.25 s gives 12000. Zero, negative and non-finite lengths give 0,
// which callers treat as an empty clip or no fade.
size_t FramesFor(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f)
        return 0;
    return static_cast<size_t>(std::lround(seconds * AudioClip::kSampleRate));
}

// `phase` in [0, 1).
float Wave(Waveform wave, float phase) {
    switch (wave) {
        case Waveform::Sine:
            return std::sin(kTwoPi * phase);
        case Waveform::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Waveform::Triangle:
            // Starts at the trough: phase 0 gives -1, 0.25 gives 0, 0.5 gives 1 and 0.75 gives 0
            // again.
            return 1.0f - 4.0f * std::abs(phase - 0.5f);
        case Waveform::Saw:
            return 2.0f * phase - 1.0f;
    }
    return 0.0f;
}

// Linear fade in over `attack` and out over `release`, scaled down when they overlap.
void ApplyEnvelope(float* samples, size_t n, float attack, float release) {
    if (n == 0)
        return;
    size_t a = FramesFor(std::max(attack, 0.0f));
    size_t r = FramesFor(std::max(release, 0.0f));
    // Both fades shrink by the same factor and keep their proportion. With n = 480, a = 240 and r
    // = 2400, they become 43 and 436. Truncation keeps the sum within n, so the fades never cross.
    if (a + r > n) {
        const double k = static_cast<double>(n) / static_cast<double>(a + r);
        a = static_cast<size_t>(a * k);
        r = static_cast<size_t>(r * k);
    }
    // The first sample is multiplied by 0, and so is the last one in the loop below, which counts
    // back from the end. A fade of 0 frames skips its loop, so there is no division by zero.
    for (size_t i = 0; i < a; ++i)
        samples[i] *= static_cast<float>(i) / static_cast<float>(a);
    for (size_t i = 0; i < r; ++i)
        samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(r);
}

// Fills `out` with a wave whose frequency at fraction u of the clip is hz(u).
template <class Hz>
void Oscillate(float* out, size_t n, Waveform wave, float gain, Hz hz) {
    // Phase is summed step by step rather than computed from time, so a changing frequency bends
    // the wave without a jump. At 440 Hz each sample adds 440/48000, about 0.0092 of a cycle.
    // Dropping the whole cycles keeps it in the range Wave expects and keeps its precision in long
    // clips.
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        out[i] = gain * Wave(wave, static_cast<float>(phase));
        // u reaches exactly 1 on the last sample; a one-sample clip uses 0 because n - 1 would be
        // a zero divisor.
        const double u = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
        phase += hz(u) / AudioClip::kSampleRate;
        phase -= std::floor(phase);
    }
}

}  // namespace

// --- clips ---

std::shared_ptr<const AudioClip> AudioClip::Tone(std::string name, float hz, float seconds,
                                                 Waveform wave, float attack, float release,
                                                 float gain) {
    std::vector<float> s(FramesFor(seconds));
    // A negative or non-finite pitch becomes 0, which holds the phase at 0: silence for a sine, a
    // constant level for the other waves.
    const double f = std::isfinite(hz) ? std::max(hz, 0.0f) : 0.0;
    Oscillate(s.data(), s.size(), wave, gain, [f](double) { return f; });
    ApplyEnvelope(s.data(), s.size(), attack, release);
    return std::make_shared<const AudioClip>(std::move(name), std::move(s));
}

std::shared_ptr<const AudioClip> AudioClip::Sweep(std::string name, float fromHz, float toHz,
                                                  float seconds, Waveform wave, float attack,
                                                  float release, float gain) {
    std::vector<float> s(FramesFor(seconds));
    const double a = std::isfinite(fromHz) ? std::max(fromHz, 0.0f) : 0.0;
    const double b = std::isfinite(toHz) ? std::max(toHz, 0.0f) : 0.0;
    // The exponential glide needs both ends above zero, since it divides by one and raises the
    // ratio to a power. From 200 to 800 Hz the ratio is 4, so halfway gives 400 Hz, not 500. With
    // an end at 0 the pitch moves in a straight line instead.
    if (a > 0.0 && b > 0.0) {
        const double ratio = b / a;
        Oscillate(s.data(), s.size(), wave, gain,
                  [a, ratio](double u) { return a * std::pow(ratio, u); });
    } else {
        Oscillate(s.data(), s.size(), wave, gain, [a, b](double u) { return a + (b - a) * u; });
    }
    ApplyEnvelope(s.data(), s.size(), attack, release);
    return std::make_shared<const AudioClip>(std::move(name), std::move(s));
}

std::shared_ptr<const AudioClip> AudioClip::Noise(std::string name, float seconds, float attack,
                                                  float release, float gain, uint32_t seed) {
    std::vector<float> s(FramesFor(seconds));
    // Xorshift never leaves zero, so a zero seed would give the same sample throughout; a non-zero
    // constant replaces it.
    uint32_t x = seed ? seed : 0x9E3779B9u;
    for (float& v : s) {
        // xorshift32: cheap, and the same on every machine.
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        v = gain * (static_cast<float>(x) / 4294967295.0f * 2.0f - 1.0f);
    }
    ApplyEnvelope(s.data(), s.size(), attack, release);
    return std::make_shared<const AudioClip>(std::move(name), std::move(s));
}

std::shared_ptr<const AudioClip> AudioClip::Sequence(std::string name,
                                                     const std::vector<Note>& notes, Waveform wave,
                                                     float gain) {
    // The total is summed from lengths rounded note by note, exactly as the second loop steps
    // through them. Rounding the summed seconds instead could leave the buffer too short for the
    // last note.
    size_t total = 0;
    for (const Note& n : notes)
        total += FramesFor(n.seconds);
    std::vector<float> s(total, 0.0f);
    size_t at = 0;
    for (const Note& n : notes) {
        const size_t len = FramesFor(n.seconds);
        // A rest writes nothing: the buffer is already zero there and only `at` moves on.
        if (n.hz > 0.0f && std::isfinite(n.hz)) {
            const double f = n.hz;
            Oscillate(s.data() + at, len, wave, gain, [f](double) { return f; });
            // Short fades on every note keep the joins from clicking.
            ApplyEnvelope(s.data() + at, len, 0.005f, std::min(0.04f, n.seconds * 0.5f));
        }
        at += len;
    }
    return std::make_shared<const AudioClip>(std::move(name), std::move(s));
}

std::shared_ptr<const AudioClip> AudioClip::Mix(std::string name, const std::vector<Layer>& layers,
                                                float seconds) {
    size_t total = FramesFor(seconds);
    // Without a fixed length, the furthest layer end decides: a 24000-frame clip at 0.5 s ends at
    // frame 48000. A layer with a non-finite gain adds no sound below but still counts here.
    if (total == 0) {
        for (const Layer& l : layers)
            if (l.clip)
                total = std::max(total, FramesFor(std::max(l.at, 0.0f)) + l.clip->Frames());
    }
    std::vector<float> s(total, 0.0f);
    for (const Layer& l : layers) {
        if (!l.clip || !std::isfinite(l.gain))
            continue;
        const size_t from = FramesFor(std::max(l.at, 0.0f));
        const std::vector<float>& src = l.clip->Samples();
        // The sum is not limited here, so a mixed clip may go beyond 1; AudioSystem::Mix clamps
        // the final output.
        for (size_t i = 0; i < src.size() && from + i < total; ++i)
            s[from + i] += l.gain * src[i];
    }
    return std::make_shared<const AudioClip>(std::move(name), std::move(s));
}

// --- mixer ---

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
    // Matches the initial gain_ of 1, since 0 dB is a gain of 1.
    parameters_.emplace_back(std::string(kVolumeParameter), 0.0f);
}

// 0 dB gives 1, -20 dB gives 0.1 and 20 dB gives 10, the ceiling. Infinity in either direction and
// NaN give silence.
float AudioMixer::DecibelsToGain(float dB) {
    if (!std::isfinite(dB) || dB <= kSilentDb)
        return 0.0f;
    return std::pow(10.0f, std::min(dB, kMaxDb) / 20.0f);
}

bool AudioMixer::SetFloat(std::string_view parameter, float dB) {
    if (!std::isfinite(dB))
        return false;
    dB = std::clamp(dB, kSilentDb, kMaxDb);
    auto it = std::find_if(parameters_.begin(), parameters_.end(),
                           [parameter](const auto& p) { return p.first == parameter; });
    if (it == parameters_.end()) {
        parameters_.emplace_back(std::string(parameter), dB);
    } else {
        it->second = dB;
    }
    // gain_ is a cached copy of this one parameter, so both must change together or mixing would
    // use the old volume.
    if (parameter == kVolumeParameter)
        gain_ = DecibelsToGain(dB);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& out) const {
    for (const auto& [name, value] : parameters_) {
        if (name == parameter) {
            out = value;
            return true;
        }
    }
    return false;
}

// --- source ---

void AudioSource::Awake() {
    GetEngine().Audio().Register(this);
    registered_ = true;
}

void AudioSource::OnDestroy() {
    // A source destroyed before its Awake never registered, so there is nothing to take back.
    if (registered_)
        GetEngine().Audio().Unregister(this);
    registered_ = false;
}

void AudioSource::Play() {
    // The voice keeps its own reference, so assigning `clip` during playback has no effect until
    // the next Play. By contrast, `volume`, `loop` and `mixer` are read again at every Mix.
    main_.clip = clip;
    main_.position = 0.0;
    main_.volume = 1.0f;
    main_.playing = clip && clip->Frames() > 0;
}

void AudioSource::Stop() {
    main_.playing = false;
    for (Voice& v : shots_)
        v.playing = false;
}

bool AudioSource::IsPlaying() const {
    if (main_.playing)
        return true;
    return std::any_of(shots_.begin(), shots_.end(), [](const Voice& v) { return v.playing; });
}

void AudioSource::PlayOneShot(ClipPtr shot, float volumeScale) {
    if (!shot || shot->Frames() == 0)
        return;
    // The first idle voice wins. If all are busy, the one with the most frames played is replaced:
    // of positions 100, 900, 300 and 50, the second. The first voice looked at always fills the
    // slot, so it is never null after the loop.
    Voice* slot = nullptr;
    for (Voice& v : shots_) {
        if (!v.playing) {
            slot = &v;
            break;
        }
        if (!slot || v.position > slot->position)
            slot = &v;
    }
    slot->clip = std::move(shot);
    slot->position = 0.0;
    slot->volume = std::isfinite(volumeScale) ? volumeScale : 0.0f;
    slot->playing = true;
    slot->loop = false;
}

void AudioSource::SetMixer(std::string_view mixerName) {
    mixer = &GetEngine().Audio().Mixer(mixerName);
}

// --- system ---

AudioMixer& AudioSystem::Mixer(std::string_view name) {
    for (auto& m : mixers_)
        if (m->Name() == name)
            return *m;
    // Each mixer has its own allocation, so growing the vector does not move it and pointers held
    // by sources stay valid.
    mixers_.push_back(std::make_unique<AudioMixer>(std::string(name)));
    return *mixers_.back();
}

const AudioMixer* AudioSystem::FindMixer(std::string_view name) const {
    for (const auto& m : mixers_)
        if (m->Name() == name)
            return m.get();
    return nullptr;
}

void AudioSystem::Register(AudioSource* source) {
    // A source listed twice would be mixed twice per pass, doubling its level and speed.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    std::erase(sources_, source);
}

// Moves a voice without producing sound. At frame 900 of 1000, a step of 250 wraps a looping voice
// to 150 and stops any other.
void AudioSystem::Advance(AudioSource::Voice& voice, double clipFrames) {
    if (!voice.playing || !voice.clip)
        return;
    const double length = static_cast<double>(voice.clip->Frames());
    voice.position += clipFrames;
    if (voice.position < length)
        return;
    if (voice.loop && length > 0.0) {
        voice.position = std::fmod(voice.position, length);
    } else {
        voice.playing = false;
    }
}

// Adds one voice to what buffer_ already holds, so the caller must have cleared `frames` stereo
// frames first. `step` is the number of clip frames per device frame.
void AudioSystem::MixVoice(AudioSource::Voice& voice, float gain, double step, size_t frames) {
    if (!voice.playing || !voice.clip)
        return;
    const std::vector<float>& s = voice.clip->Samples();
    const size_t length = s.size();
    if (length == 0) {
        voice.playing = false;
        return;
    }
    const float g = gain * voice.volume;
    float* out = buffer_.data();
    for (size_t i = 0; i < frames; ++i) {
        // Checked before the read, so i0 is always a valid index, even when a step overshoots the
        // end.
        if (voice.position >= static_cast<double>(length)) {
            if (!voice.loop) {
                voice.playing = false;
                return;
            }
            voice.position = std::fmod(voice.position, static_cast<double>(length));
        }
        // Linear interpolation covers a device that does not run at the clips' rate.
        const size_t i0 = static_cast<size_t>(voice.position);
        const float frac = static_cast<float>(voice.position - static_cast<double>(i0));
        size_t i1 = i0 + 1;
        // After the last sample a loop blends towards the first one, which keeps the seam smooth;
        // other voices hold the last value.
        if (i1 >= length)
            i1 = voice.loop ? 0 : i0;
        const float v = (s[i0] + (s[i1] - s[i0]) * frac) * g;
        out[2 * i] += v;
        out[2 * i + 1] += v;
        voice.position += step;
    }
    // Settles a voice that reached its end on the block's last frame; otherwise IsPlaying would
    // stay true until the next mix.
    if (voice.position >= static_cast<double>(length))
        Advance(voice, 0.0);
}

void AudioSystem::Mix(Platform& platform) {
    // Copied on every pass, so switching `loop` while a clip plays takes effect here. One-shots
    // keep their own flag, which is false.
    for (AudioSource* src : sources_)
        src->main_.loop = src->loop;

    if (!platform.HasAudioOutput()) {
        // Nothing is listening, but sounds must still end when they would have.
        const double clipFrames =
            static_cast<double>(engine_.Time().UnscaledDeltaTime()) * AudioClip::kSampleRate;
        // A frame of 1/60 s moves each voice about 800 clip frames. Inactive sources are skipped
        // and keep their place.
        for (AudioSource* src : sources_) {
            if (!src->ActiveInHierarchy())
                continue;
            Advance(src->main_, clipFrames);
            for (auto& v : src->shots_)
                Advance(v, clipFrames);
        }
        return;
    }

    const int rate = platform.AudioSampleRate();
    if (rate <= 0)
        return;
    // At 48000 Hz the target is 2880 frames; with 2000 still queued, 880 are mixed. If the queue
    // is already full enough, no voice moves.
    const size_t target = static_cast<size_t>(rate * kLeadSeconds);
    const size_t queued = platform.QueuedAudioFrames();
    if (queued >= target)
        return;
    const size_t frames = target - queued;
    // The buffer only grows, so its tail may hold samples of a longer earlier block. Clearing,
    // clamping and queueing therefore all stop at frames * 2.
    if (buffer_.size() < frames * 2)
        buffer_.resize(frames * 2);
    std::fill(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(frames * 2), 0.0f);

    // A 44100 Hz device gives about 1.088 clip frames per output frame, which keeps pitch and
    // duration right.
    const double step = static_cast<double>(AudioClip::kSampleRate) / rate;
    for (AudioSource* src : sources_) {
        if (!src->ActiveInHierarchy())
            continue;
        float gain = src->volume * (src->mixer ? src->mixer->Gain() : 1.0f);
        // A single NaN gain would spoil the sum for every source in the block, so that source is
        // silenced instead.
        if (!std::isfinite(gain))
            gain = 0.0f;
        MixVoice(src->main_, gain, step, frames);
        for (auto& v : src->shots_)
            MixVoice(v, gain, step, frames);
    }
    // Clamping waits until all voices are summed: 0.8 and 0.7 make 1.5, which goes out as 1.
    for (size_t i = 0; i < frames * 2; ++i)
        buffer_[i] = std::clamp(buffer_[i], -1.0f, 1.0f);
    platform.QueueAudio(buffer_.data(), frames);
}

}  // namespace engine
