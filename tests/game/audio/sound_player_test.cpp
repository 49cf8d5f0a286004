/*
 * Plays clips through the sound player and through single scene sources on a headless audio
 * device, then checks which clip was picked, the gain of the voice and when sound starts or stops.
 * Tests that need clips in the player register them first and only then instantiate it; its static
 * table then serves the name lookups. The volume and the on/off switch live in static user
 * settings, so one change reaches the player and scene sources alike. Tests move time on by
 * stepping the harness, which lets them check repeats and removal delays.
 */
#include "game/audio/sound_player.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/audio/audio_content.h"
#include "game/audio/custom_audio_source.h"
#include "game/audio/user_settings.h"
#include "tests/game/audio/audio_test_support.h"

using namespace engine;
using audio_test::Clip;
using audio_test::Headless;
using game::CustomAudioSource;
using game::SoundPlayer;
using game::UserSettings;

namespace {

class SoundTest : public audio_test::AudioTest {
protected:
    // Runs before each test body. Until ReadPrefs has run, the switches read off and the volumes
    // zero, so the playing tests would be silent.
    SoundTest() {
        game::RegisterAudioTemplates();
        UserSettings::ReadPrefs();
    }
    // Gives null when the template yields no object; the template must have been registered by the
    // constructor.
    SoundPlayer* StartPlayer() {
        SceneObject* obj = Resources::Instantiate(game::kSoundPlayerTemplate);
        return obj ? obj->GetComponent<SoundPlayer>() : nullptr;
    }
    // How often each name comes out of `draws` variant picks.
    static std::map<std::string, int> Picks(const std::string& name, int draws) {
        std::map<std::string, int> n;
        // A name seen for the first time starts at zero, so the size of the map is the number of
        // distinct names drawn.
        for (int i = 0; i < draws; ++i) ++n[SoundPlayer::GetRandomSound(name)];
        return n;
    }
};

}  // namespace

TEST_F(SoundTest, MissingNamePicksAVariantEvenlyAndAnUnknownOneAnyLoadedSound) {
    ClipLibrary::Register("Sounds", {Clip("hit1", 0.2f), Clip("hit2", 0.2f), Clip("click", 0.1f)});
    ASSERT_NE(StartPlayer(), nullptr);
    // 400 draws over two variants average 200 each with a standard deviation of 10, so the floor
    // of 150 practically never fails by chance.
    auto hits = Picks("hit", 400);
    EXPECT_EQ(hits.size(), 2u);
    EXPECT_GT(hits["hit1"], 150);
    EXPECT_GT(hits["hit2"], 150);
    EXPECT_EQ(SoundPlayer::FindSound("click")->name, "click");  // an exact name needs no pick

    // No clip is called boom or boom plus a number, so the pick falls back to all three clips:
    // about 100 draws each, well above the floor of 50.
    auto any = Picks("boom", 300);
    EXPECT_EQ(any.size(), 3u);
    for (auto& [name, count] : any) EXPECT_GT(count, 50) << name;
}

TEST_F(SoundTest, FirstClipOfANameWinsAndAnEmptyTableFindsNothing) {
    EXPECT_EQ(SoundPlayer::GetRandomSound("click"), "");
    EXPECT_EQ(SoundPlayer::FindSound("click"), nullptr);
    auto first = Clip("click", 0.1f), second = Clip("click", 0.3f);
    ClipLibrary::Register("Sounds", {first, second});
    SoundPlayer* player = StartPlayer();
    // The pointers are compared, since both clips carry the same name; the second one is dropped,
    // not added beside the first.
    EXPECT_EQ(SoundPlayer::FindSound("click"), first);
    EXPECT_EQ(SoundPlayer::sounds.size(), 1u);
    EXPECT_EQ(player->gameObject()->scene(), SceneManager::PersistentScene());
}

TEST_F(SoundTest, NoSoundsLoadedPlaysNothingWithoutFailing) {
    SoundPlayer* player = StartPlayer();
    auto* src = player->GetComponent<AudioSource>();
    player->Play("hit");
    player->PlayClick();
    EXPECT_EQ(src->oneShotCount(), 0);
    EXPECT_EQ(player->Play3D("hit", {0, 0, 0}), nullptr);
    h.Step();
}

TEST_F(SoundTest, PlaysAtSoundVolumeTimesTheGivenVolumeAndOverlap) {
    ClipLibrary::Register("Sounds", {Clip("click", 0.5f), Clip("win", 0.5f)});
    SoundPlayer* player = StartPlayer();
    auto* src = player->GetComponent<AudioSource>();
    UserSettings::SetSoundVolume(0.5f);
    player->Play("win", 0.5f);
    // Setting 0.5 times argument 0.5 gives a gain of 0.25. The click below passes no volume and so
    // plays at the plain setting, 0.5.
    EXPECT_FLOAT_EQ(Headless().Params(Headless().lastStarted())->gain, 0.25f);
    player->PlayClick();
    EXPECT_FLOAT_EQ(Headless().Params(Headless().lastStarted())->gain, 0.5f);
    // Both clips last 0.5 s and no frame has run between the calls, so the second sound has to
    // play over the first on the same source.
    EXPECT_EQ(src->oneShotCount(), 2);
    UserSettings::SetSoundVolume(9.0f);  // damaged: clamped where it reaches the voice
    player->Play(SoundPlayer::FindSound("win"));
    EXPECT_FLOAT_EQ(Headless().Params(Headless().lastStarted())->gain, 1.0f);
}

TEST_F(SoundTest, SoundOffPlaysNothingAnywhere) {
    ClipLibrary::Register("Sounds", {Clip("click", 0.5f), Clip("door1", 0.5f)});
    SoundPlayer* player = StartPlayer();
    UserSettings::SetSoundEnabled(false);
    // Any voice started by the calls below would change this id. They cover playing by name, by
    // clip, as a click and at a position.
    const VoiceId before = Headless().lastStarted();
    player->Play(std::string("door1"));
    player->Play(SoundPlayer::FindSound("door1"));
    player->PlayClick();
    EXPECT_EQ(player->Play3D("door1", {1, 2, 3}), nullptr);
    EXPECT_EQ(player->Play3D(SoundPlayer::FindSound("door1"), {1, 2, 3}), nullptr);
    EXPECT_EQ(Headless().lastStarted(), before);
}

TEST_F(SoundTest, PositionedSoundPlaysWhereAskedAtTheSoundVolumeAndRemovesItself) {
    ClipLibrary::Register("Sounds", Clip("station1", 2.0f));
    SoundPlayer* player = StartPlayer();
    UserSettings::SetSoundVolume(0.4f);
    AudioSource* s = player->Play3D("station", {3, 4, 5});
    ASSERT_NE(s, nullptr);
    // The Ref tests false once the object is destroyed, so the end of the test can ask about it
    // without touching the raw source pointer.
    Ref<SceneObject> obj = s->gameObject();
    EXPECT_EQ(obj->transform()->position(), glm::vec3(3, 4, 5));
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->clip()->name, "station1");
    h.Step();
    EXPECT_FLOAT_EQ(s->volume(), 0.4f);
    // The setting is multiplied in on the source, 1.0 x 0.4, while the sound's own preferred
    // volume stays untouched.
    EXPECT_EQ(obj->GetComponent<CustomAudioSource>()->preferredVolume, 1.0f);
    // The object is due to go at 2 s + 1 s = 3 s. One frame plus 2.9 s falls just short of that,
    // and 0.2 s more passes it.
    h.StepSeconds(2.9);
    EXPECT_TRUE(obj);
    h.StepSeconds(0.2);
    EXPECT_FALSE(obj);  // 1 s after the clip's length
}

TEST_F(SoundTest, LoopKeepsReschedulingWhileSoundIsOffAndPlaysAtTheNextRepeat) {
    UserSettings::SetSoundEnabled(false);
    auto* obj = SceneObject::Create("alarm");
    AudioSource* s = nullptr;
    {
        BuildScope build;  // as a scene builds it
        s = obj->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->SetClip(Clip("red", 0.5f));
        auto* c = obj->AddComponent<CustomAudioSource>();
        c->IsAutoPlay = true;
        c->IsCustomLoop = true;
        c->LoopInterval = 3;
        c->LoopSounds = {Clip("red", 0.5f)};
    }
    h.Step();
    // Sound off disables the source itself, yet the repeat stays scheduled; without it nothing
    // would bring the loop back later.
    EXPECT_FALSE(s->enabled());
    EXPECT_TRUE(obj->GetComponent<CustomAudioSource>()->IsInvoking("Play"));
    h.StepSeconds(4);  // one repeat went by in silence
    EXPECT_FALSE(s->enabled());
    EXPECT_FALSE(s->isPlaying());

    UserSettings::SetSoundEnabled(true);
    EXPECT_TRUE(s->enabled());
    EXPECT_FALSE(s->isPlaying());  // not before the next repeat (due at 6 s)
    // About 4 s have passed and repeats fall on multiples of 3 s, so the next one is some 2 s
    // away.
    ASSERT_TRUE(h.StepUntil([&] { return s->isPlaying(); }, 3 * 60));
    EXPECT_NEAR(Time::time(), 6.0f, 0.05f);
    // The clip lasts only 0.5 s, so a source playing 3 s later must have been started afresh.
    h.StepSeconds(3);
    EXPECT_TRUE(s->isPlaying());  // and again at 9 s

    // Played again by a binding while looping: the loop restarts, it does not run twice.
    auto* c = obj->GetComponent<CustomAudioSource>();
    c->Play();
    c->Play();
    // Taken after both Play calls, so the voices they start themselves are not counted. In 9.1 s
    // one loop repeats at 3, 6 and 9 s, which makes 3 voices; two loops side by side would make 6.
    const VoiceId before = Headless().lastStarted();
    h.StepSeconds(9.1);
    EXPECT_EQ(Headless().lastStarted() - before, 3u);
}

TEST_F(SoundTest, SceneSoundFollowsTheSoundVolumeFromItsOwnVolume) {
    UserSettings::SetSoundVolume(0.5f);
    auto* obj = SceneObject::Create("engine hum");
    auto* s = obj->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->SetVolume(0.8f);
    s->SetClip(Clip("hum", 5));
    auto* c = obj->AddComponent<CustomAudioSource>();
    c->IsAutoPlay = true;
    h.Step();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->volume(), 0.4f);
    // The new volume applies without a frame in between. It is worked out from the source's
    // original 0.8, not from the current 0.4: 0.8 x 0.5 = 0.4 before, 0.8 x 1.0 = 0.8 now.
    UserSettings::SetSoundVolume(1.0f);
    EXPECT_FLOAT_EQ(s->volume(), 0.8f);
    c->Pause();
    EXPECT_FALSE(s->isPlaying());
    c->Resume();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_LT(s->time(), 0.01f);  // from the beginning
}
