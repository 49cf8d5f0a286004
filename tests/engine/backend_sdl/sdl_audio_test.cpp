// SDL_mixer with the dummy driver (no sound card): clips play at real-time pace and end, every
// voice has its own channel and volume, one-shots overlap, and pauses hold the play position.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <vector>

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

// Clips are streamed unless told to be converted whole; both ways must behave alike.
constexpr float kWhole = 1e9f, kStreamed = 0.0f;

TEST_F(SdlAudioTest, AClipPlaysAdvancesAndEnds) {
    for (float streamedFrom : {kWhole, kStreamed}) {
        SCOPED_TRACE(streamedFrom == kStreamed ? "streamed" : "converted whole");
        audio->SetStreamedFrom(streamedFrom);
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
    for (float streamedFrom : {kWhole, kStreamed}) {
        SCOPED_TRACE(streamedFrom == kStreamed ? "streamed" : "converted whole");
        audio->SetStreamedFrom(streamedFrom);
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
        audio->Stop(v);
    }
}

// What the device is given, from the mixer's thread.
struct Capture {
    std::mutex mutex;
    std::vector<int16_t> samples;
    static void Take(void* udata, Uint8* stream, int len) {
        auto* c = static_cast<Capture*>(udata);
        std::lock_guard lock(c->mutex);
        const auto* s = reinterpret_cast<const int16_t*>(stream);
        c->samples.insert(c->samples.end(), s, s + len / 2);
    }
    // From the first sound on.
    std::vector<int16_t> Heard() {
        std::lock_guard lock(mutex);
        auto first = std::find_if(samples.begin(), samples.end(), [](int16_t v) { return v != 0; });
        return {first, samples.end()};
    }
};

// A generator that gives a held clip's samples, as a clip made while it plays would.
struct Replay : ClipGenerator {
    AudioClipPtr from;
    size_t at = 0;
    void Restart() override { at = 0; }
    void Generate(int16_t* out, size_t count) override {
        for (size_t i = 0; i < count; ++i) out[i] = from->Pcm16At(at++);
    }
};

TEST_F(SdlAudioTest, AStreamedClipSoundsAsTheWholeConversionAndLoopsUntilToldToEnd) {
    Uint16 format = 0;
    int freq = 0, channels = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    ASSERT_EQ(format, AUDIO_S16SYS);
    AudioClipPtr clip = Tone(0.3f);
    clip->samples[100] = 3.0f;  // clipped
    clip->samples[101] = std::nanf("");
    // Streamed from its 16-bit copy, as music is held.
    auto compact = std::make_shared<AudioClip>(*clip);
    compact->KeepAs16Bit();
    ASSERT_TRUE(compact->samples.empty());
    EXPECT_EQ(compact->frames(), clip->frames());
    // Made while it plays: streamed even when other clips are converted whole.
    auto generated = std::make_shared<AudioClip>();
    generated->frequency = clip->frequency;
    generated->generatedFrames = clip->frames();
    generated->makeGenerator = [clip] {
        auto g = std::make_unique<Replay>();
        g->from = clip;
        return g;
    };
    std::vector<int16_t> heard[3];
    for (int streamed : {0, 1, 2}) {
        audio->SetStreamedFrom(streamed == 1 ? kStreamed : kWhole);
        Capture capture;
        Mix_SetPostMix(&Capture::Take, &capture);
        VoiceId v = audio->Start(streamed == 2 ? generated : streamed ? compact : clip, {}, 0);
        ASSERT_NE(v, 0u);
        EXPECT_TRUE(WaitFor([&] { return !audio->IsPlaying(v); }));
        SDL_Delay(60);
        Mix_SetPostMix(nullptr, nullptr);
        heard[streamed] = capture.Heard();
    }
    // The clip at the device rate, channel for channel.
    const size_t expected = static_cast<size_t>(0.3 * freq) * static_cast<size_t>(channels);
    ASSERT_GE(heard[0].size(), expected * 9 / 10);
    for (int streamed : {1, 2}) {
        ASSERT_GE(heard[streamed].size(), expected * 9 / 10);
        int worst = 0;
        for (size_t i = 0; i < expected * 9 / 10; ++i)
            worst = std::max(worst, std::abs(heard[0][i] - heard[streamed][i]));
        EXPECT_LE(worst, 2) << (streamed == 2 ? "generated" : "streamed");
    }

    // A streamed loop repeats the whole clip and ends at the end of the pass it is in; so does a
    // generated one started part-way.
    audio->SetStreamedFrom(kStreamed);
    for (const AudioClipPtr& looped : {clip, generated}) {
        VoiceId loop = audio->Start(looped, {.loop = true}, 0.1f);
        ASSERT_NE(loop, 0u);
        SDL_Delay(500);
        audio->Update(0.5);
        EXPECT_TRUE(audio->IsPlaying(loop));
        audio->SetParams(loop, {.loop = false});
        EXPECT_TRUE(WaitFor([&] { return !audio->IsPlaying(loop); }, 1000));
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
