// Sound mixing, animator states and triggers, particle bursts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/ui.h"

using namespace engine;

namespace {

// A platform with a sound device that plays 1/60 s of the queue per frame.
struct RecordingPlatform : NullPlatform {
    bool HasAudioOutput() const override { return true; }
    int AudioSampleRate() const override { return rate; }
    size_t QueuedAudioFrames() const override { return queued; }
    void PollEvents(InputState&, std::vector<AppEvent>&) override {
        // The min keeps the unsigned count from wrapping below zero when less than a frame's worth
        // is queued. One step is 800 frames at 48000 Hz and 735 at 44100 Hz.
        if (playing)
            queued -= std::min(queued, static_cast<size_t>(rate / 60));
    }
    void QueueAudio(const float* samples, size_t frames) override {
        // Stored before the new frames are added, so that queuedBefore[i] + calls[i] is the
        // queue's length right after call i.
        queuedBefore.push_back(queued);
        calls.push_back(frames);
        // A frame is one stereo pair, hence two floats for each. Only the latest block is kept, so
        // last shows what the most recent mix produced.
        last.assign(samples, samples + frames * 2);
        queued += frames;
        maxQueued = std::max(maxQueued, queued);
    }

    int rate = 48000;
    bool playing = true;
    size_t queued = 0;
    size_t maxQueued = 0;
    std::vector<size_t> calls;
    std::vector<size_t> queuedBefore;
    std::vector<float> last;
};

// Builds a clip whose samples all have one value, which makes gain, sum and clamping readable from
// any output sample. The samples are mono, one float per frame, so 0.25 s at 48000 Hz gives 12000
// of them.
ClipPtr Constant(float value, float seconds) {
    return std::make_shared<const AudioClip>(
        "dc", std::vector<float>(static_cast<size_t>(seconds * AudioClip::kSampleRate), value));
}

template <class P>
struct World {
    // Must stay above engine, since members are built in order and the engine is given a reference
    // to the platform.
    P platform;
    Engine engine{platform};
    Scene* scene = nullptr;
    World() {
        engine.RegisterScene("T", [](Scene&) {});
        engine.LoadScene("T");
        // LoadScene only asks for the scene, and this frame brings it in. It also means that one
        // frame has already run on the platform before a test begins.
        engine.Frame();
        scene = engine.ActiveScene();
    }
};

class MediaTest : public ::testing::Test {
protected:
    // Must come first, because the two members below are taken from it.
    World<NullPlatform> w;
    Engine& engine = w.engine;
    Scene* scene = w.scene;
};

// --- sound ---

TEST(AudioMixerTest, DecibelsBecomeGain) {
    struct Case {
        float dB;
        float gain;
        float stored;
    };
    // The gain is 10^(dB / 20), so -20 dB gives 0.1 and 20 dB gives 10. Values are clamped to
    // -80..20 before they are stored: 35 reads back as 20. At the bottom of the range the gain is
    // exactly 0 and not 10^-4, while -79 still gives 1.122e-4.
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f},     {-6.0206f, 0.5f, -6.0206f}, {-20.0f, 0.1f, -20.0f},
        {20.0f, 10.0f, 20.0f},  {35.0f, 10.0f, 20.0f},      {-79.0f, 1.122e-4f, -79.0f},
        {-80.0f, 0.0f, -80.0f}, {-200.0f, 0.0f, -80.0f},
    };
    for (const Case& c : cases) {
        AudioMixer m("BGM");
        EXPECT_TRUE(m.SetFloat("MusicVol", c.dB));
        // The tolerance is relative to the expected gain, so where that is 0 the mixer must return
        // exactly 0.
        EXPECT_NEAR(m.Gain(), c.gain, c.gain * 1e-3f) << c.dB;
        float got = 1234.0f;
        EXPECT_TRUE(m.GetFloat("MusicVol", got));
        EXPECT_FLOAT_EQ(got, c.stored);
    }
}

TEST(AudioMixerTest, IgnoresNonFiniteAndKnowsOnlyWhatWasSet) {
    AudioMixer m("SFX");
    float v = 1.0f;
    // MusicVol exists from the start at 0 dB, while any other name is unknown until it has been
    // set.
    EXPECT_TRUE(m.GetFloat("MusicVol", v));
    EXPECT_EQ(v, 0.0f);
    EXPECT_FALSE(m.GetFloat("Pitch", v));
    ASSERT_TRUE(m.SetFloat("MusicVol", -12.0f));
    // A refused value leaves the old one in place, so the volume is still -12 dB, a gain of
    // 10^-0.6 = 0.2512.
    for (float bad : {NAN, INFINITY, -INFINITY})
        EXPECT_FALSE(m.SetFloat("MusicVol", bad));
    EXPECT_TRUE(m.GetFloat("MusicVol", v));
    EXPECT_EQ(v, -12.0f);
    EXPECT_NEAR(m.Gain(), 0.2512f, 1e-4f);
    // Other parameters do not touch the volume.
    EXPECT_TRUE(m.SetFloat("Pitch", -3.0f));
    EXPECT_NEAR(m.Gain(), 0.2512f, 1e-4f);
}

TEST_F(MediaTest, MixersAreMadeOnceByName) {
    AudioMixer& bgm = engine.Audio().Mixer("BGM");
    AudioMixer& sfx = engine.Audio().Mixer("SFX");
    EXPECT_NE(&bgm, &sfx);
    // The same name gives the same object, even after another mixer has been made in between.
    // FindMixer only looks and returns null for a name nobody has asked Mixer for.
    EXPECT_EQ(&engine.Audio().Mixer("BGM"), &bgm);
    EXPECT_EQ(bgm.Name(), "BGM");
    EXPECT_EQ(engine.Audio().FindMixer("Voice"), nullptr);
}

TEST_F(MediaTest, SourceEndsInRealTimeOnASilentPlatform) {
    // 0.5 s is 30 frames at 60 fps, whatever the game's time scale.
    for (float scale : {1.0f, 0.0f, 4.0f}) {
        engine.Time().SetTimeScale(scale);
        auto* src = scene->Create<AudioSource>();
        src->clip = AudioClip::Tone("beep", 880.0f, 0.5f);
        src->Play();
        // 29 frames are 0.483 s, just short of the clip's end, and two more reach 0.517 s.
        // Checking on both sides of 30 leaves room for rounding.
        engine.RunFrames(29);
        EXPECT_TRUE(src->IsPlaying()) << scale;
        engine.RunFrames(2);
        EXPECT_FALSE(src->IsPlaying()) << scale;
        src->Destroy();
    }
}

TEST_F(MediaTest, PlayRestartsAPlayingSource) {
    auto* src = scene->Create<AudioSource>();
    src->clip = Constant(0.1f, 1.0f);
    src->Play();
    engine.RunFrames(30);
    ASSERT_TRUE(src->IsPlaying());
    src->Play();
    // 45 frames are only 0.75 s into the restarted clip. Had the second Play been ignored, the 1 s
    // clip would have ended by now. The next 16 frames bring it to 61, just past its end.
    engine.RunFrames(45);  // 1.25 s after the first Play
    EXPECT_TRUE(src->IsPlaying());
    engine.RunFrames(16);
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(MediaTest, LoopingAndOneShotsAndStop) {
    auto* src = scene->Create<AudioSource>();
    src->clip = Constant(0.1f, 0.25f);
    src->loop = true;
    src->Play();
    // Two seconds are eight passes of the 0.25 s clip, so only looping can keep it playing.
    engine.RunFrames(120);
    EXPECT_TRUE(src->IsPlaying());
    src->Stop();
    EXPECT_FALSE(src->IsPlaying());

    src->loop = false;
    // Two more shots than there are voices. The surplus must not be queued up behind the others:
    // all shots last 0.2 s, or 12 frames, and after 13 frames the source has to be silent.
    for (int i = 0; i < AudioSource::kOneShotVoices + 2; ++i)
        src->PlayOneShot(Constant(0.1f, 0.2f));
    EXPECT_TRUE(src->IsPlaying());
    engine.RunFrames(13);
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(MediaTest, SourcesLeaveTheSystemWithTheirObject) {
    // The test compares with this count and not with zero, so it holds whatever sources exist
    // already.
    const size_t before = engine.Audio().SourceCount();
    auto* src = scene->Create<AudioSource>();
    EXPECT_EQ(engine.Audio().SourceCount(), before + 1);
    src->Destroy();
    engine.Frame();
    EXPECT_EQ(engine.Audio().SourceCount(), before);
    scene->Create<AudioSource>();
    // Loading a scene again, even under the same name, ends the old scene's objects, and their
    // sources must leave with them.
    engine.LoadScene("T");
    engine.Frame();
    EXPECT_EQ(engine.Audio().SourceCount(), before);
}

TEST(AudioOutputTest, MixerGainScalesWhatIsQueued) {
    struct Case {
        float dB;
        float volume;
        float expected;  // for a clip of constant 0.5
    };
    // The output is sample × mixer gain × source volume. In the third case that is 0.5 × 0.5 × 0.5
    // = 0.125.
    for (Case c : {Case{0.0f, 1.0f, 0.5f}, Case{-6.0206f, 1.0f, 0.25f},
                   Case{-6.0206f, 0.5f, 0.125f}, Case{-80.0f, 1.0f, 0.0f}}) {
        World<RecordingPlatform> w;
        auto* src = w.scene->Create<AudioSource>();
        src->SetMixer("BGM");
        src->volume = c.volume;
        w.engine.Audio().Mixer("BGM").SetFloat("MusicVol", c.dB);
        src->clip = Constant(0.5f, 1.0f);
        src->Play();
        w.engine.Frame();
        ASSERT_FALSE(w.platform.last.empty());
        for (float s : w.platform.last)
            ASSERT_NEAR(s, c.expected, 1e-4f) << c.dB;
    }
}

TEST(AudioOutputTest, KeepsASteadyLeadAndNoMore) {
    for (int rate : {48000, 44100}) {
        World<RecordingPlatform> w;
        w.platform.rate = rate;
        // The frame run while the world was set up may have queued sound already, so the records
        // and the queue start again from empty.
        w.platform.calls.clear();
        w.platform.queuedBefore.clear();
        w.platform.queued = 0;
        w.platform.maxQueued = 0;
        auto* src = w.scene->Create<AudioSource>();
        // Ten seconds outlast the 120 frames (2 s) of the first part and leave a remainder for the
        // stalled part.
        src->clip = Constant(0.2f, 10.0f);
        src->Play();
        const size_t lead = static_cast<size_t>(rate * AudioSystem::kLeadSeconds);
        w.engine.RunFrames(120);
        ASSERT_EQ(w.platform.calls.size(), 120u) << rate;
        // The queue was empty, so the first call has to supply the whole lead. Later calls only
        // replace what the device played in one frame.
        EXPECT_EQ(w.platform.calls.front(), lead);
        // Every call fills exactly what was missing.
        for (size_t i = 0; i < w.platform.calls.size(); ++i)
            ASSERT_EQ(w.platform.calls[i] + w.platform.queuedBefore[i], lead) << rate << " " << i;
        EXPECT_EQ(w.platform.maxQueued, lead);

        // A stalled device gets nothing more, and the source does not run ahead of it.
        w.platform.playing = false;
        // These 600 frames are 10 s. With the 2 s before, a source that advanced by frame time
        // would have passed the end of its 10 s clip. It still plays because its position follows
        // the sound that was mixed.
        w.engine.RunFrames(600);
        EXPECT_EQ(w.platform.calls.size(), 120u);
        EXPECT_TRUE(src->IsPlaying());
    }
}

TEST(AudioOutputTest, ClampsTheSum) {
    World<RecordingPlatform> w;
    // The sum is 0.8 + 0.8 - 0.3 = 1.3, which is cut to 1. Clamping after each source would give 1
    // - 0.3 = 0.7, so only the final sum may be clamped.
    for (float v : {0.8f, 0.8f, -0.3f}) {
        auto* src = w.scene->Create<AudioSource>();
        src->clip = Constant(v, 1.0f);
        src->Play();
    }
    // Has no clip yet and adds nothing to the first frame.
    auto* low = w.scene->Create<AudioSource>();
    w.engine.Frame();
    ASSERT_FALSE(w.platform.last.empty());
    for (float s : w.platform.last)
        ASSERT_NEAR(s, 1.0f, 1e-6f);

    low->clip = Constant(-3.0f, 1.0f);
    low->Play();
    // The device has played a frame's worth, so a new block is mixed with low in it from its first
    // sample: 1.3 - 3 = -1.7, cut to -1.
    w.engine.Frame();
    for (float s : w.platform.last)
        ASSERT_NEAR(s, -1.0f, 1e-6f);
}

TEST(AudioClipTest, SynthesizedClipsHaveTheirLengthAndStayInRange) {
    const ClipPtr clips[] = {
        AudioClip::Tone("a", 440.0f, 0.25f, Waveform::Square),
        AudioClip::Tone("b", 440.0f, 0.25f, Waveform::Saw),
        AudioClip::Sweep("c", 200.0f, 800.0f, 0.25f, Waveform::Triangle),
        AudioClip::Noise("d", 0.25f),
        AudioClip::Sequence("e", {{440.0f, 0.1f}, {0.0f, 0.05f}, {660.0f, 0.1f}}),
    };
    for (const ClipPtr& c : clips) {
        // 0.25 s × 48000 = 12000 frames. The sequence gets there as 0.1 + 0.05 + 0.1 s, with the
        // note of frequency 0 as a rest.
        EXPECT_EQ(c->Frames(), 12000u) << c->Name();
        float peak = 0.0f;
        for (float s : c->Samples())
            peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.1f) << c->Name();
        EXPECT_LE(peak, 1.0f) << c->Name();
        // Faded at both ends: no click.
        EXPECT_NEAR(c->Samples().front(), 0.0f, 1e-3f) << c->Name();
        EXPECT_NEAR(c->Samples().back(), 0.0f, 1e-3f) << c->Name();
    }
    // The rest in the melody is silent.
    const auto& melody = clips[4]->Samples();
    // The first note takes 0.1 s, or 4800 samples, and the rest another 2400. The samples in
    // between must be exactly zero.
    for (size_t i = 4800; i < 7200; ++i)
        ASSERT_EQ(melody[i], 0.0f);
}

TEST(AudioClipTest, MixSumsLayersAtTheirOffsets) {
    const float frame = 1.0f / AudioClip::kSampleRate;
    // 0.5 from 0 to 10 frames, 0.25 × 2 from 5 to 15: overlap sums, the tail is the second layer.
    const ClipPtr a = Constant(0.5f, 10 * frame);
    const ClipPtr b = Constant(0.25f, 10 * frame);
    // Each layer is a clip, an offset in seconds and a gain. The layer with a null clip is
    // skipped, and the length is where the last layer ends: 5 + 10 = 15 frames.
    const ClipPtr mix = AudioClip::Mix("m", {{a, 0.0f, 1.0f}, {b, 5 * frame, 2.0f}, {nullptr}});
    ASSERT_EQ(mix->Frames(), 15u);
    const auto& s = mix->Samples();
    EXPECT_FLOAT_EQ(s[0], 0.5f);
    EXPECT_FLOAT_EQ(s[4], 0.5f);
    EXPECT_FLOAT_EQ(s[5], 1.0f);
    EXPECT_FLOAT_EQ(s[9], 1.0f);
    EXPECT_FLOAT_EQ(s[10], 0.5f);
    EXPECT_FLOAT_EQ(s[14], 0.5f);
    // A fixed length cuts what runs past it and pads what ends early.
    EXPECT_EQ(AudioClip::Mix("cut", {{a, 0.0f, 1.0f}, {b, 5 * frame, 2.0f}}, 8 * frame)->Frames(),
              8u);
    const ClipPtr padded = AudioClip::Mix("pad", {{a, 0.0f, 1.0f}}, 20 * frame);
    ASSERT_EQ(padded->Frames(), 20u);
    EXPECT_FLOAT_EQ(padded->Samples()[19], 0.0f);
}

// --- animation ---

struct FakeWidget : Object, AnimationTarget {
    float alpha = 1.0f;
    // Nonzero in both axes, so that a track which sets the position instead of adding to it shows
    // up in the checks.
    Vec2 anchored{100.0f, 200.0f};
    float AnimatedAlpha() const override { return alpha; }
    void SetAnimatedAlpha(float a) override { alpha = a; }
    Vec2 AnimatedPosition() const override { return anchored; }
    void SetAnimatedPosition(Vec2 p) override { anchored = p; }
};

// Makes a track of two keys, from at time 0 and to at duration, so the value at half time is the
// mean of both.
Track Line(AnimProperty p, float from, float to, float duration = 1.0f) {
    return {p, {{0.0f, from}, {duration, to}}};
}

class AnimatorTest : public MediaTest {
protected:
    void SetUp() override {
        widget = scene->Create<FakeWidget>();
        animator = scene->Create<Animator>();
        // With no SetTarget call the animator drives its parent, here the widget.
        animator->SetParent(widget);
        // A state is its length in seconds, whether it loops, and its tracks. Offset tracks are
        // added to the position the target already has.
        animator->AddState("Show", {1.0f,
                                    false,
                                    {Line(AnimProperty::Alpha, 0.0f, 1.0f),
                                     Line(AnimProperty::OffsetY, -50.0f, 0.0f),
                                     Line(AnimProperty::OffsetX, 0.0f, 20.0f)}});
        animator->AddState("Idle", {1.0f, true, {}});
        animator->AddState("Hidden", {0.5f, false, {Line(AnimProperty::Alpha, 1.0f, 0.0f, 0.5f)}});
        animator->AddState("Pop", {0.5f, false, {Line(AnimProperty::Scale, 1.0f, 1.5f, 0.5f)}});
        engine.Frame();
    }
    FakeWidget* widget = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, RecordsEveryPlayAndTrigger) {
    const int64_t f = engine.Time().FrameCount();
    animator->Play("Show");
    // An unknown state is refused but still recorded, with the state that stays in force. A
    // trigger that no transition takes is recorded as not accepted too.
    animator->Play("Nope");
    engine.Frame();
    animator->SetTrigger("Hide");
    const auto& h = animator->History();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].kind, AnimatorEvent::Kind::Play);
    EXPECT_EQ(h[0].name, "Show");
    EXPECT_TRUE(h[0].accepted);
    EXPECT_EQ(h[0].frame, f);
    EXPECT_EQ(h[1].name, "Nope");
    EXPECT_FALSE(h[1].accepted);
    EXPECT_EQ(h[1].stateAfter, "Show");
    EXPECT_EQ(h[2].kind, AnimatorEvent::Kind::Trigger);
    EXPECT_EQ(h[2].frame, f + 1);
    EXPECT_FALSE(h[2].accepted);
    EXPECT_EQ(animator->CurrentState(), "Show");
}

TEST_F(AnimatorTest, AppliesTracksAtHalfTime) {
    animator->Play("Show");
    // The first frame after Play shows the clip at time 0 and does not advance it, so y is 200 -
    // 50 = 150. This is why other tests run 31 frames to reach the middle of a 1 s clip.
    engine.Frame();
    EXPECT_FLOAT_EQ(widget->alpha, 0.0f);
    EXPECT_FLOAT_EQ(widget->anchored.y, 150.0f);
    engine.RunFrames(30);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(widget->alpha, 0.5f, 1e-4f);
    // At half time the offsets are -25 and +10, which gives y = 200 - 25 and x = 100 + 10.
    EXPECT_NEAR(widget->anchored.y, 175.0f, 1e-2f);
    EXPECT_NEAR(widget->anchored.x, 110.0f, 1e-2f);
    engine.RunFrames(60);
    // A clip that does not loop stops at exactly 1 and holds its last keys, so the end values are
    // compared without a tolerance.
    EXPECT_EQ(animator->NormalizedTime(), 1.0f);
    EXPECT_EQ(widget->alpha, 1.0f);
    EXPECT_EQ(widget->anchored, Vec2(120.0f, 200.0f));
}

TEST_F(AnimatorTest, AnimatesAWidgetsAlphaAndAnchoredPosition) {
    auto* panel = scene->Create<Panel>();
    panel->anchoredPosition = {10.0f, 20.0f};
    auto* a = scene->Create<Animator>();
    a->SetParent(panel);
    a->AddState("Show", {1.0f,
                         false,
                         {Line(AnimProperty::Alpha, 0.0f, 1.0f),
                          Line(AnimProperty::OffsetY, -50.0f, 0.0f)}});
    a->Play("Show");
    engine.RunFrames(31);
    EXPECT_NEAR(panel->alpha, 0.5f, 1e-4f);
    // 20 - 25 = -5. For a widget the offset goes to the anchored position, and localPosition stays
    // as it was.
    EXPECT_NEAR(panel->anchoredPosition.y, -5.0f, 1e-2f);
    EXPECT_EQ(panel->anchoredPosition.x, 10.0f);
    EXPECT_EQ(panel->localPosition, Vec3());
}

TEST_F(AnimatorTest, AnimatesTheTransformOfAPlainObject) {
    auto* plain = scene->Create<Object>();
    plain->localPosition = {1.0f, 2.0f, 3.0f};
    plain->localScale = {2.0f, 3.0f};
    plain->localRotation = 10.0f;
    auto* a = scene->Create<Animator>();
    // SetTarget takes the place of the parent link, so the animator need not be a child of what it
    // moves.
    a->SetTarget(plain);
    a->AddState("Wobble",
                {1.0f,
                 false,
                 {Line(AnimProperty::Scale, 1.0f, 2.0f), Line(AnimProperty::Rotation, 0, 90),
                  Line(AnimProperty::OffsetX, 0.0f, 4.0f), Line(AnimProperty::Alpha, 0.0f, 1.0f)}});
    a->Play("Wobble");
    engine.RunFrames(31);
    // Scale tracks multiply the object's own scale, 2 × 1.5 = 3 and 3 × 1.5 = 4.5, while rotation
    // and offsets are added: 10 + 45 = 55 and 1 + 2 = 3. A plain object has no alpha, so that
    // track has no effect on it.
    EXPECT_NEAR(plain->localScale.x, 3.0f, 1e-3f);
    EXPECT_NEAR(plain->localScale.y, 4.5f, 1e-3f);
    EXPECT_NEAR(plain->localRotation, 55.0f, 1e-2f);
    EXPECT_NEAR(plain->localPosition.x, 3.0f, 1e-3f);
    EXPECT_EQ(plain->localPosition.y, 2.0f);
    EXPECT_EQ(plain->localPosition.z, 3.0f);
}

TEST_F(AnimatorTest, RepeatedPlayDoesNotDrift) {
    // Each clip is cut off after 7 to 11 frames, in the middle of its motion. If Play took the
    // half-moved values as the new base, the error would grow with every round and the exact
    // comparisons below would fail.
    for (int i = 0; i < 20; ++i) {
        animator->Play(i % 2 ? "Pop" : "Show");
        engine.RunFrames(7 + i % 5);
    }
    animator->Play("Pop");
    engine.Frame();
    EXPECT_EQ(widget->localScale, Vec2(1.0f, 1.0f));
    animator->Play("Show");
    engine.RunFrames(70);
    EXPECT_EQ(widget->anchored, Vec2(120.0f, 200.0f));
    animator->Play("Show");
    engine.Frame();
    EXPECT_EQ(widget->anchored, Vec2(100.0f, 150.0f));
}

TEST_F(AnimatorTest, MovesMadeByTheGameBecomeTheBase) {
    animator->Play("Show");
    engine.RunFrames(70);
    widget->anchored = {300.0f, 400.0f};
    animator->Play("Show");
    engine.Frame();
    // The clip ended at +20, 0: the game's position holds that offset.
    EXPECT_EQ(widget->anchored, Vec2(280.0f, 350.0f));
}

TEST_F(AnimatorTest, TriggersFollowTransitions) {
    animator->AddTransition("Idle", "Hide", "Hidden");
    // An empty source name matches any state.
    animator->AddTransition("", "Pop", "Pop");
    animator->AddTransition("", "Hide", "Show");  // from elsewhere, Hide shows

    animator->Play("Idle");
    // Both Hide transitions fit from Idle, and the one for Idle, which was added first, is taken.
    // The change happens inside SetTrigger without waiting for a frame, and the trigger is used
    // up.
    animator->SetTrigger("Hide");
    EXPECT_EQ(animator->CurrentState(), "Hidden");
    EXPECT_FALSE(animator->IsTriggerSet("Hide"));
    // The state is now Hidden, so only the transition from any state fits.
    animator->SetTrigger("Hide");
    EXPECT_EQ(animator->CurrentState(), "Show");
    animator->SetTrigger("Pop");
    EXPECT_EQ(animator->CurrentState(), "Pop");
    EXPECT_TRUE(animator->History().back().accepted);
}

TEST_F(AnimatorTest, ATriggerWithoutTransitionWaitsUntilOneTakesIt) {
    animator->AddTransition("Idle", "Hide", "Hidden");
    animator->Play("Show");
    animator->SetTrigger("Hide");
    EXPECT_EQ(animator->CurrentState(), "Show");
    EXPECT_TRUE(animator->IsTriggerSet("Hide"));
    engine.RunFrames(3);
    EXPECT_EQ(animator->CurrentState(), "Show");

    animator->Play("Idle");
    // The waiting trigger is looked at again when the animator updates, so entering Idle by Play
    // is enough to let it through within one frame.
    engine.Frame();
    EXPECT_EQ(animator->CurrentState(), "Hidden");
    EXPECT_FALSE(animator->IsTriggerSet("Hide"));

    // Cleared before it could be taken: nothing happens.
    animator->Play("Show");
    animator->SetTrigger("Hide");
    animator->ResetTrigger("Hide");
    animator->Play("Idle");
    engine.Frame();
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, RunsOnGameTimeUnlessToldOtherwise) {
    engine.Time().SetTimeScale(0.0f);
    for (bool unscaled : {false, true}) {
        animator->useUnscaledTime = unscaled;
        animator->Play("Show");
        engine.RunFrames(31);
        // With a time scale of 0 the clip stays at its first key, alpha 0. On unscaled time the
        // same 31 frames bring it to 0.5.
        EXPECT_NEAR(widget->alpha, unscaled ? 0.5f : 0.0f, 1e-4f) << unscaled;
    }
}

TEST_F(AnimatorTest, LoopingClipsKeepCounting) {
    animator->Play("Idle");
    engine.RunFrames(91);
    // A looping clip's time is not wrapped: 90 frames of a 1 s clip give 1.5, one full pass and a
    // half. Hidden does not loop and stops at 1.
    EXPECT_NEAR(animator->NormalizedTime(), 1.5f, 1e-3f);
    animator->Play("Hidden");
    engine.RunFrames(91);
    EXPECT_EQ(animator->NormalizedTime(), 1.0f);
}

// --- particles ---

TEST_F(MediaTest, BurstDiesAfterItsLongestLifetime) {
    BurstSettings s;
    s.lifetimeMin = 0.3f;
    s.lifetimeMax = 0.5f;
    for (bool destroyWhenDone : {false, true}) {
        auto* burst = scene->Create<ParticleBurst>();
        burst->destroyWhenDone = destroyWhenDone;
        // The burst may destroy itself, so its life is watched through the handle, which turns
        // null. The loop below asks the handle before it uses the raw pointer.
        Handle<ParticleBurst> h = burst;
        ASSERT_EQ(burst->Emit(20, {1.0f, 2.0f}, s), 20);
        engine.RunFrames(17);  // 0.283 s
        ASSERT_TRUE(h.Get());
        EXPECT_EQ(burst->AliveCount(), 20);
        int frames = 17;
        while (h.Get() && burst->AliveCount() > 0 && frames < 100) {
            engine.Frame();
            ++frames;
        }
        // Lifetimes of 0.3 to 0.5 s are 18 to 30 frames, and the upper limit leaves one more for
        // rounding.
        EXPECT_GE(frames, 19);
        EXPECT_LE(frames, 31);
        // The loop stops as soon as no particle is alive, so this also demands that the object
        // goes in the same frame as its last particle.
        EXPECT_EQ(h.Get() == nullptr, destroyWhenDone);
        if (!destroyWhenDone) {
            EXPECT_EQ(burst->AliveCount(), 0);
            burst->Destroy();
        }
    }
}

TEST_F(MediaTest, BurstRunsOnGameTime) {
    auto* burst = scene->Create<ParticleBurst>();
    BurstSettings s;
    s.lifetimeMin = s.lifetimeMax = 0.1f;
    burst->Emit(3, {}, s);
    engine.Time().SetTimeScale(0.0f);
    engine.RunFrames(20);
    EXPECT_EQ(burst->AliveCount(), 3);
    engine.Time().SetTimeScale(1.0f);
    // 0.1 s is 6 frames, and the seventh covers rounding. The 20 frames at time scale 0 must not
    // have used up any of the lifetime.
    engine.RunFrames(7);
    EXPECT_EQ(burst->AliveCount(), 0);
}

TEST_F(MediaTest, BurstNeverGrowsPastItsPool) {
    auto* burst = scene->Create<ParticleBurst>(8);
    BurstSettings s;
    s.lifetimeMin = s.lifetimeMax = 0.2f;
    EXPECT_EQ(burst->Emit(5, {}, s), 5);
    // Emit returns how many particles it really made. The pool of 8 has 3 places left after the
    // first 5, then none.
    EXPECT_EQ(burst->Emit(5, {}, s), 3);
    EXPECT_EQ(burst->Emit(100, {}, s), 0);
    engine.Frame();
    EXPECT_EQ(burst->AliveCount(), 8);
    const auto& cmds = engine.LastFrame().Commands();
    EXPECT_EQ(
        std::count_if(cmds.begin(), cmds.end(),
                      [](const DrawCommand& c) { return c.kind == DrawCommand::Kind::Circle; }),
        8);
    // Dead particles free their places.
    engine.RunFrames(13);
    EXPECT_EQ(burst->AliveCount(), 0);
    EXPECT_EQ(burst->Emit(10, {}, s), 8);
}

TEST_F(MediaTest, ParticlesDrawWhereTheyAreInTheWorld) {
    engine.MainCamera().position = {0.0f, 0.0f};
    engine.MainCamera().orthographicSize = 5.0f;
    auto* burst = scene->Create<ParticleBurst>();
    BurstSettings s;
    // Equal limits and no spread take the chance out of the burst, so the particle's path can be
    // worked out. Equal start and end values keep its size and colour the same at any age.
    s.speedMin = s.speedMax = 1.0f;
    s.spread = 0.0f;
    s.direction = 0.0f;  // to the right
    s.gravity = {0.0f, -2.0f};
    s.lifetimeMin = s.lifetimeMax = 10.0f;
    s.sizeStart = s.sizeEnd = 0.5f;
    s.colorStart = s.colorEnd = Color::Rgb(0xF2B632);
    burst->Emit(1, {1.0f, 1.0f}, s);
    engine.RunFrames(60);
    const auto& cmds = engine.LastFrame().Commands();
    auto it = std::find_if(cmds.begin(), cmds.end(), [](const DrawCommand& c) {
        return c.kind == DrawCommand::Kind::Circle;
    });
    ASSERT_NE(it, cmds.end());
    const Camera& cam = engine.MainCamera();
    // After one second: x moved by 1, y fell by about g/2.
    const Vec2 expected = cam.WorldToScreen({2.0f, 0.0f});
    EXPECT_NEAR(it->a.x, expected.x, 0.5f);
    // The particle moves in steps of 1/60 s, which puts it about g/2 / 60 = 0.017 units off the
    // exact fall, hence the wider tolerance in y than in x.
    EXPECT_NEAR(it->a.y, expected.y, 0.05f * cam.PixelsPerUnit());
    // The size is a diameter, so 0.5 is drawn with a radius of 0.25 units.
    EXPECT_NEAR(it->radius, 0.25f * cam.PixelsPerUnit(), 1e-3f);
    EXPECT_EQ(it->color, s.colorStart);
}

}  // namespace
