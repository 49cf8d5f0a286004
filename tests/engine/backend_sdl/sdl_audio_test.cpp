// SDL_mixer with the dummy driver (no sound card): clips play at real-time pace and end, every
// voice has its own channel and volume, one-shots overlap, and pauses hold the play position.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/backend/sdl/sdl_audio_backend.h"
#include "tests/support/harness.h"

using namespace engine;

namespace {

AudioClipPtr Tone(float seconds, int rate = 22050) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "tone";
    clip->frequency = rate;
    clip->channels = 1;
    clip->samples.resize(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
    return clip;
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string why;
        audio = SdlAudioBackend::Open(&why);
        ASSERT_NE(audio, nullptr) << why;
    }
    // Real time passes for the device; bounded so a stuck mixer fails instead of hanging.
    template <class Pred> bool WaitFor(Pred pred, int maxMs = 5000) {
        for (int t = 0; t < maxMs; t += 10) {
            audio->Update(0.01);
            if (pred()) return true;
            SDL_Delay(10);
        }
        return pred();
    }
    std::unique_ptr<SdlAudioBackend> audio;
};

}  // namespace

TEST_F(SdlAudioTest, AClipPlaysAdvancesAndEnds) {
    AudioClipPtr clip = Tone(0.25f);
    VoiceId v = audio->Start(clip, {}, 0);
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(audio->IsPlaying(v));
    EXPECT_TRUE(WaitFor([&] { return audio->Position(v) > 0.05f; }));
    EXPECT_LE(audio->Position(v), clip->length());
    EXPECT_TRUE(WaitFor([&] { return !audio->IsPlaying(v); }));
    EXPECT_EQ(audio->voiceCount(), 0);
    EXPECT_EQ(audio->ChannelOf(v), -1);

    // Started part-way, a clip ends sooner and reports positions from there.
    VoiceId late = audio->Start(clip, {}, 0.2f);
    ASSERT_NE(late, 0u);
    EXPECT_GE(audio->Position(late), 0.2f);
    EXPECT_TRUE(WaitFor([&] { return !audio->IsPlaying(late); }));
}

TEST_F(SdlAudioTest, EachVoiceHasItsOwnChannelAndVolume) {
    AudioClipPtr clip = Tone(2.0f);
    VoiceId a = audio->Start(clip, {.gain = 1.0f}, 0);
    VoiceId b = audio->Start(clip, {.gain = 0.25f}, 0);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    ASSERT_NE(audio->ChannelOf(a), audio->ChannelOf(b));
    EXPECT_EQ(Mix_Volume(audio->ChannelOf(a), -1), MIX_MAX_VOLUME);
    EXPECT_EQ(Mix_Volume(audio->ChannelOf(b), -1), MIX_MAX_VOLUME / 4);
    audio->SetParams(a, {.gain = 0.5f});
    EXPECT_EQ(Mix_Volume(audio->ChannelOf(a), -1), MIX_MAX_VOLUME / 2);
    // More voices than channels: the mixer grows instead of refusing.
    std::vector<VoiceId> many;
    for (int i = 0; i < 40; ++i) many.push_back(audio->Start(clip, {}, 0));
    for (VoiceId v : many) EXPECT_NE(v, 0u);
    EXPECT_GE(audio->channelCount(), 42);
    audio->StopAll();
    EXPECT_FALSE(audio->IsPlaying(a));
}

TEST_F(SdlAudioTest, PausesHoldThePosition) {
    AudioClipPtr clip = Tone(3.0f);
    VoiceId v = audio->Start(clip, {.loop = true}, 0);
    ASSERT_TRUE(WaitFor([&] { return audio->Position(v) > 0.05f; }));
    for (bool master : {false, true}) {
        SCOPED_TRACE(master ? "listener pause" : "voice pause");
        if (master)
            audio->SetMasterPause(true);
        else
            audio->SetPaused(v, true);
        SDL_Delay(30);  // let a mixing pass that was under way finish
        const float held = audio->Position(v);
        SDL_Delay(150);
        EXPECT_FLOAT_EQ(audio->Position(v), held);
        EXPECT_TRUE(audio->IsPlaying(v));  // held voices still count as playing
        if (master)
            audio->SetMasterPause(false);
        else
            audio->SetPaused(v, false);
        EXPECT_TRUE(WaitFor([&] { return audio->Position(v) > held + 0.05f; }));
    }
}

TEST(SdlAudioSystemTest, SourcesPlayOneShotsThatOverlapAndEndThroughTheMixer) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing_support::Harness h;
    std::string why;
    auto owned = SdlAudioBackend::Open(&why);
    ASSERT_NE(owned, nullptr) << why;
    SdlAudioBackend* mixer = owned.get();
    AudioSystem::SetBackend(std::move(owned));

    auto* obj = SceneObject::Create("Speaker");
    auto* src = obj->AddComponent<AudioSource>();
    src->SetClip(Tone(0.2f));
    src->SetVolume(0.5f);
    src->Play();
    src->PlayOneShot(Tone(0.3f));
    src->PlayOneShot(Tone(0.3f));
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->oneShotCount(), 2);
    EXPECT_EQ(mixer->voiceCount(), 3);

    // Everything ends by itself in real time.
    for (int i = 0; i < 500 && (src->isPlaying() || src->oneShotCount() > 0); ++i) {
        SDL_Delay(10);
        h.Step();
    }
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->oneShotCount(), 0);
    EXPECT_EQ(mixer->voiceCount(), 0);
    AudioSystem::SetBackend(nullptr);
}
