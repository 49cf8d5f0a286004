/*
 * Steps a Harness by known amounts and compares what AudioSource reports with the voices and gains
 * held by the headless backend. Each test creates its Harness before any scene object and moves
 * time on through Step or StepSeconds, so playback positions can be predicted to within a frame or
 * two. The clips are silent, since the checks concern length, position and gain.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/headless_audio_backend.h"
#include "tests/support/harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

// Length follows from the sample count: 0.5 seconds at the default frequency of 1000 gives 500
// zero samples.
AudioClipPtr MakeClip(const std::string& name, float seconds, int frequency = 1000) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->frequency = frequency;
    c->samples.assign(static_cast<size_t>(seconds * static_cast<float>(frequency)), 0.0f);
    return c;
}

// Outside a BuildScope the component is already enabled when the clip is set, so tests using this
// helper start playback with an explicit Play.
AudioSource* MakeSource(AudioClipPtr clip) {
    auto* s = SceneObject::Create("speaker")->AddComponent<AudioSource>();
    s->SetClip(std::move(clip));
    return s;
}

// The reference cast throws std::bad_cast if another backend is installed, rather than yielding a
// null to follow.
HeadlessAudioBackend& Headless() { return dynamic_cast<HeadlessAudioBackend&>(AudioSystem::backend()); }

constexpr float kDt = 1.0f / 60.0f;

}  // namespace

TEST(AudioSource, ClipEndsAfterItsLengthInRealTimeAtAnyTimeScale) {
    // Scale 0 stops game time completely, yet the one-second clip must still be playing after 0.95
    // seconds and be over after 1.05.
    for (float scale : {1.0f, 0.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        Harness h;
        Time::SetTimeScale(scale);
        AudioSource* s = MakeSource(MakeClip("tune", 1.0f));
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        h.StepSeconds(0.5);
        EXPECT_TRUE(s->isPlaying());
        EXPECT_NEAR(s->time(), 0.5f, 1.5f * kDt);
        h.StepSeconds(0.45);
        EXPECT_TRUE(s->isPlaying());
        h.StepSeconds(0.1);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->time(), 0.0f);
    }
}

TEST(AudioSource, PositionFollowsRealTimeThroughAFrameStall) {
    // Game time is clamped per frame; the device's clock is not.
    Harness h(0.5);
    AudioSource* s = MakeSource(MakeClip("tune", 3.0f));
    s->Play();
    h.Step();  // the frame it started in
    h.Step(2);
    // The starting frame adds nothing and the next two add 0.5 each, giving 1.0. One more step
    // reaches 1.5, which is the length of 3 minus 1.5, so the two comparisons below bracket that
    // mark.
    EXPECT_NEAR(s->time(), 1.0f, 1e-4f);
    EXPECT_TRUE(s->time() < s->clip()->length() - 1.5f + 1e-3f);
    h.Step();
    EXPECT_GT(s->time(), s->clip()->length() - 1.5f - 1e-3f);
}

TEST(AudioSource, LoopingClipWrapsAndKeepsPlaying) {
    Harness h;
    AudioSource* s = MakeSource(MakeClip("loop", 0.5f));
    s->loop = true;
    s->Play();
    // The extra frame makes up for the starting one. Of the 1.25 seconds, two full rounds of 0.5
    // drop out and 0.25 remains, so 0.3 more seconds without looping pass the end.
    h.StepSeconds(1.25 + kDt);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.25f, 2 * kDt);
    s->loop = false;  // picked up while playing: ends at the clip's end
    h.StepSeconds(0.3);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSource, OneShotsOverlapAndMixWithoutTouchingTheSource) {
    Harness h;
    auto hit = MakeClip("hit", 0.3f);
    AudioSource* s = MakeSource(MakeClip("music", 5.0f));
    s->SetVolume(0.5f);
    s->Play();
    s->PlayOneShot(hit, 0.5f);
    h.StepSeconds(0.1);
    s->PlayOneShot(hit);
    EXPECT_EQ(s->oneShotCount(), 2);
    // Two one-shots plus the music voice; only the one-shots enter oneShotCount.
    EXPECT_EQ(Headless().voiceCount(), 3);
    EXPECT_EQ(s->clip()->name, "music");

    // The first hit is now 0.35 seconds old and past its 0.3, while the second is only 0.25 old.
    h.StepSeconds(0.25);  // the first one is over, the second still sounds
    EXPECT_EQ(s->oneShotCount(), 1);
    h.StepSeconds(0.2);
    EXPECT_EQ(s->oneShotCount(), 0);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Headless().voiceCount(), 1);
}

TEST(AudioSource, OneShotGainIsSourceVolumeTimesScaleAndFollowsVolumeChanges) {
    Harness h;
    AudioSource* s = MakeSource(nullptr);
    s->SetVolume(0.5f);
    s->PlayOneShot(MakeClip("hit", 1.0f), 0.5f);
    ASSERT_EQ(s->oneShotCount(), 1);
    // One-shots need no clip on the source, and isPlaying speaks for the source's own clip only.
    EXPECT_FALSE(s->isPlaying());
    const VoiceId v = Headless().lastStarted();
    ASSERT_NE(Headless().Params(v), nullptr);
    EXPECT_FLOAT_EQ(Headless().Params(v)->gain, 0.25f);
    // SetVolume reaches a running voice at once, giving 1 * 0.5. The mute field is plain data, so
    // its effect is checked only after a step.
    s->SetVolume(1);
    EXPECT_FLOAT_EQ(Headless().Params(v)->gain, 0.5f);
    s->mute = true;
    h.Step();
    EXPECT_FLOAT_EQ(Headless().Params(v)->gain, 0.0f);
}

TEST(AudioSource, PauseHoldsPositionAndResumeContinues) {
    Harness h;
    AudioSource* s = MakeSource(MakeClip("tune", 1.0f));
    s->Play();
    h.StepSeconds(0.4 + kDt);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    const float held = s->time();
    // The wait is longer than the whole clip, so a position that kept moving would show. About 0.6
    // seconds remain afterwards: 0.5 leaves it playing and 0.15 more ends it.
    h.StepSeconds(2);
    EXPECT_EQ(s->time(), held);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    h.StepSeconds(0.5);
    EXPECT_TRUE(s->isPlaying());
    h.StepSeconds(0.15);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSource, ListenerPauseHoldsEveryVoiceButKeepsThemPlaying) {
    Harness h;
    AudioSource* s = MakeSource(MakeClip("tune", 1.0f));
    s->Play();
    s->PlayOneShot(MakeClip("hit", 0.2f));
    h.StepSeconds(0.1);
    AudioListener::SetPause(true);
    const float held = s->time();
    h.StepSeconds(3);
    // Unlike Pause on the source, a listener pause leaves isPlaying true while the position stands
    // still. The 0.2-second hit also survives three seconds, then finishes once the pause is
    // lifted.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), held);
    EXPECT_EQ(s->oneShotCount(), 1);
    AudioListener::SetPause(false);
    h.StepSeconds(0.5);
    EXPECT_NEAR(s->time(), held + 0.5f, 1e-3f);
    EXPECT_EQ(s->oneShotCount(), 0);
}

TEST(AudioSource, SetTimeSeeksAndPlayStartsFromAPositionSetWhileStopped) {
    Harness h;
    AudioSource* s = MakeSource(MakeClip("tune", 2.0f));
    s->SetTime(1.5f);
    s->Play();
    EXPECT_FLOAT_EQ(s->time(), 1.5f);
    // This brings the position to about 1.8 of 2.0, so the next seek acts on a clip that is still
    // playing.
    h.StepSeconds(0.3);
    s->SetTime(0.25f);
    EXPECT_FLOAT_EQ(s->time(), 0.25f);
    s->SetTime(99);  // clamped to the end: over by the next audio step
    h.Step(2);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSource, DeactivationStopsAndActivationPlaysOnAwake) {
    Harness h;
    auto clip = MakeClip("tune", 2.0f);
    SceneObject* obj = nullptr;
    AudioSource* s = nullptr;
    {
        BuildScope build;  // fields set before OnEnable, as a scene builder does
        obj = SceneObject::Create("speaker");
        s = obj->AddComponent<AudioSource>();
        s->SetClip(clip);
    }
    // Nobody called Play: leaving the scope enabled the source with its clip already set, and
    // playOnAwake started it.
    EXPECT_TRUE(s->isPlaying());
    s->PlayOneShot(clip);
    h.StepSeconds(0.5);
    obj->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->oneShotCount(), 0);
    EXPECT_EQ(Headless().voiceCount(), 0);
    s->Play();  // inactive: nothing
    EXPECT_FALSE(s->isPlaying());
    obj->SetActive(true);
    // Reactivation starts the clip from 0 instead of resuming where deactivation cut it off.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);

    s->playOnAwake = false;
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSource, DestroyedSourceLeavesNoVoice) {
    Harness h;
    AudioSource* s = MakeSource(MakeClip("tune", 2.0f));
    s->Play();
    s->PlayOneShot(s->clip());
    h.Step();
    Destroy(s->gameObject());
    // The voices are counted only after another step, which lets the destruction take effect.
    h.Step();
    EXPECT_EQ(Headless().voiceCount(), 0);
}

TEST(AudioSource, PositionedSoundFadesWithDistanceFromTheListener) {
    Harness h;
    SceneObject::Create("ear")->AddComponent<AudioListener>();
    AudioSource* s = MakeSource(MakeClip("tune", 5.0f));
    s->spatialBlend = 1;
    s->minDistance = 1;
    s->maxDistance = 11;
    s->loop = true;
    s->Play();
    const VoiceId v = Headless().lastStarted();
    struct Case {
        glm::vec3 at;
        float gain;
    };
    // Gain falls linearly between the two distances: at 6 it is (11 - 6) / (11 - 1) = 0.5. Inside
    // minDistance it stays 1, and beyond maxDistance it is 0.
    for (const Case& c : {Case{{0, 0, -0.5f}, 1.0f}, Case{{6, 0, 0}, 0.5f}, Case{{0, 20, 0}, 0.0f}}) {
        s->transform()->SetPosition(c.at);
        h.Step();
        const VoiceParams* p = Headless().Params(v);
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->gain, c.gain, 1e-5f);
        if (c.at.x > 0) {
            EXPECT_GT(p->pan, 0.9f);  // to the listener's right
        }
    }
}
