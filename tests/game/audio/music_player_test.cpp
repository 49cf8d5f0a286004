/*
 * Drives the music player through simulated time and checks which piece plays, how loud it is and
 * when it changes. A test fills the menu and game folders first, then creates the player from its
 * template, and a frame later a track is current. Scene loads choose the playlist, the user
 * settings give volume and silence, and the fader moves a source's volume at the start and end of
 * a piece. The clips hold silence, so the checks read clip names, playing state and computed gain
 * instead of sound.
 */
#include "game/audio/music_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio/audio_content.h"
#include "game/audio/audio_fader.h"
#include "game/audio/custom_music_source.h"
#include "game/audio/user_settings.h"
#include "tests/game/audio/audio_test_support.h"

using namespace engine;
using audio_test::Clip;
using game::AudioFader;
using game::CustomMusicSource;
using game::MusicMode;
using game::MusicPlayer;
using game::UserSettings;

namespace {

class MusicTest : public audio_test::AudioTest {
protected:
    MusicTest() {
        // The templates must be registered before a test can instantiate the player.
        game::RegisterAudioTemplates();
        std::vector<SceneDesc> scenes;
        for (const char* n : {"Boot", "Loading", "MainMenu", "menu_2", "Level1", "Level2"})
            scenes.push_back({.name = n, .build = [](Scene&) {}});
        // The scenes are empty, because the player goes by their names alone.
        SceneManager::SetBuildList(std::move(scenes));
    }

    MusicPlayer* StartPlayer() {
        SceneObject* obj = Resources::Instantiate(game::kMusicPlayerTemplate);
        return obj ? obj->GetComponent<MusicPlayer>() : nullptr;
    }
    void Load(const char* scene) {
        SceneManager::LoadScene(scene);
        // The frame lets the load and the player's reaction to it happen before the test looks.
        h.Step();
    }
    static CustomMusicSource* Track() {
        MusicPlayer* p = MusicPlayer::Instance();
        return p ? p->current_track.Get() : nullptr;
    }
    static std::string Playing() {
        CustomMusicSource* t = Track();
        // An empty name covers every kind of quiet: no player, no track, a source that has stopped
        // or one without a clip.
        return t && t->s && t->s->isPlaying() && t->s->clip() ? t->s->clip()->name : "";
    }
    // Steps until a piece other than `track` plays; the seconds that took.
    double UntilNextPiece(const CustomMusicSource* track, double limit = 200) {
        // A Ref goes empty when its object is destroyed. If the old track is gone and no new one
        // has come, both sides of the comparison below are null and the loop goes on waiting.
        const Ref<CustomMusicSource> old = const_cast<CustomMusicSource*>(track);
        double t = 0;
        while (t < limit && (Track() == old.Get() || Playing().empty())) {
            h.Step();
            t += h.dt();
        }
        // A result at or above the limit means that no other piece came, so callers check the
        // range of the time as well as the name.
        return t;
    }
};

}  // namespace

TEST(MusicModeByScene, LoadingScreensKeepTheMode) {
    struct Case {
        const char* scene;
        MusicMode mode;
    };
    // Upper and lower case count as equal, and a loading name wins over a menu name: "MenuLoader"
    // contains both and gives None. None stands for no change, so the music that is playing goes
    // on.
    for (Case c : std::vector<Case>{{"MainMenu", MusicMode::Menu},
                                    {"menu_2", MusicMode::Menu},
                                    {"Menu", MusicMode::Menu},
                                    {"Level1", MusicMode::Game},
                                    {"Loading", MusicMode::None},
                                    {"loading", MusicMode::None},
                                    {"MenuLoader", MusicMode::None}}) {
        SCOPED_TRACE(c.scene);
        EXPECT_EQ(MusicPlayer::ModeForScene(c.scene), c.mode);
    }
}

TEST_F(MusicTest, PlaylistFollowsTheScenesAndAGameSceneAfterAGameSceneKeepsThePiece) {
    // At 90 s no piece reaches its end during this test, so each change of track must come from a
    // scene load.
    ClipLibrary::Register("Music/Menu", {Clip("menu_a", 90), Clip("menu_b", 90)});
    ClipLibrary::Register("Music/Game", {Clip("game_a", 90), Clip("game_b", 90)});
    MusicPlayer* player = StartPlayer();
    ASSERT_NE(player, nullptr);
    // The persistent scene is what keeps the player alive through the loads below.
    EXPECT_EQ(player->gameObject()->scene(), SceneManager::PersistentScene());
    EXPECT_EQ(player->all_music.size(), 4u);
    h.Step();
    const std::string first = Playing();
    // Either menu piece may be picked first, so the check is on the shared prefix.
    EXPECT_EQ(first.rfind("menu_", 0), 0u) << first;

    CustomMusicSource* menuTrack = Track();
    Load("Loading");  // the menu music goes on into the loading screen
    EXPECT_EQ(Track(), menuTrack);
    EXPECT_FALSE(menuTrack->stop);

    Load("Level1");
    // The old piece is marked to stop and fades while it is still the current track. The game
    // piece does not start until that fade is over, which is why the wait below takes about 1.5 s.
    EXPECT_TRUE(menuTrack->stop);
    EXPECT_TRUE(menuTrack->IsFading());
    const double fade = UntilNextPiece(menuTrack);
    EXPECT_NEAR(fade, 1.5, 0.1);
    EXPECT_EQ(Playing().rfind("game_", 0), 0u) << Playing();
    // The new track hangs under the player, so it shares the player's life and not that of the
    // loaded scene.
    EXPECT_EQ(Track()->gameObject()->transform()->parent(), player->transform());

    CustomMusicSource* gameTrack = Track();
    Load("Loading");
    Load("Level2");
    // Two seconds outlast a fade of 1.5 s, so a switch begun by either load would have shown by
    // now.
    h.StepSeconds(2);
    EXPECT_EQ(Track(), gameTrack);
    EXPECT_FALSE(gameTrack->stop);

    Load("menu_2");
    UntilNextPiece(gameTrack);
    EXPECT_EQ(Playing().rfind("menu_", 0), 0u) << Playing();
}

TEST_F(MusicTest, PieceFadesOutItsFadeTimeBeforeTheEndThenTheNextFadesIn) {
    ClipLibrary::Register("Music/Menu", {Clip("long_a", 120), Clip("long_b", 120)});
    UserSettings::ReadPrefs();
    UserSettings::SetMusicVolume(0.8f);
    ASSERT_NE(StartPlayer(), nullptr);
    h.Step();
    CustomMusicSource* track = Track();
    ASSERT_NE(track, nullptr);
    Ref<AudioSource> s = track->s;
    // Faded in over 1.5 s to the full volume.
    h.StepSeconds(0.75);
    // Half of the 1.5 s fade gives half of the 0.8 set by the user.
    EXPECT_NEAR(s->volume(), 0.4f, 0.03f);
    h.StepSeconds(1);
    EXPECT_FALSE(track->IsFading());
    EXPECT_FLOAT_EQ(s->volume(), 0.8f);

    ASSERT_TRUE(h.StepUntil([&] { return track->IsFading(); }, 200 * 60));
    // The fade out has to start early enough to end with the clip: 120 - 1.5 = 118.5 s. Two frames
    // of tolerance cover the frame in which the player notices.
    EXPECT_NEAR(s->time(), 118.5f, 2 * h.dt());
    const float fadeStart = s->time();
    h.StepSeconds(0.75);
    EXPECT_NEAR(s->volume(), 0.4f, 0.03f);
    // Playback runs on at normal speed during the fade, since only the volume changes.
    EXPECT_NEAR(s->time() - fadeStart, 0.75f, 2 * h.dt());

    const double rest = UntilNextPiece(track);
    // What is left of the fade after its first 0.75 s. The next piece starts when the old one has
    // gone quiet, with no overlap.
    EXPECT_NEAR(rest, 0.75, 0.1);
    EXPECT_EQ(Playing().rfind("long_", 0), 0u);
    EXPECT_TRUE(Track()->IsFading());  // the next piece fades in
    EXPECT_LT(Track()->s->volume(), 0.1f);
}

TEST_F(MusicTest, SwitchingMusicOffMutesAtOnceEvenDuringAFadeAndOnRestoresTheVolume) {
    ClipLibrary::Register("Music/Menu", Clip("tune", 90));
    UserSettings::ReadPrefs();
    UserSettings::SetMusicVolume(0.6f);
    ASSERT_NE(StartPlayer(), nullptr);
    h.Step();
    CustomMusicSource* track = Track();
    Ref<AudioSource> s = track->s;
    // A third of the way into the fade in, when the fader is still writing the volume every step.
    h.StepSeconds(0.5);
    ASSERT_TRUE(track->IsFading());
    ASSERT_GT(audio_test::Gain(*s), 0.0f);

    UserSettings::SetMusicEnabled(false);
    // Checked without stepping a frame, so the setting must reach the source directly.
    EXPECT_EQ(audio_test::Gain(*s), 0.0f);
    for (int i = 0; i < 180; ++i) {  // through the rest of the fade-in and beyond
        h.Step();
        // A fader that overrode the mute would make the music audible again within a frame, which
        // is why each frame is checked and not just the last.
        ASSERT_EQ(audio_test::Gain(*s), 0.0f) << "frame " << i;
    }
    // Switching music off mutes the source but does not stop it, so the same track can be heard
    // again later.
    EXPECT_TRUE(s->isPlaying());

    UserSettings::SetMusicEnabled(true);
    h.Step();
    // The fade finished unheard, so the music returns at its full volume and not at the level
    // where it was cut off.
    EXPECT_FLOAT_EQ(s->volume(), 0.6f);
    EXPECT_FLOAT_EQ(audio_test::Gain(*s), 0.6f);
    EXPECT_EQ(Track(), track);
}

TEST_F(MusicTest, PieceStartedWhileMusicIsOffIsHeldSilentAndMusicOnMovesOn) {
    // Short enough to run out during the 8 s below, which is the case under test.
    ClipLibrary::Register("Music/Menu", Clip("short", 5));
    UserSettings::ReadPrefs();
    UserSettings::SetMusicEnabled(false);
    ASSERT_NE(StartPlayer(), nullptr);
    h.Step();
    CustomMusicSource* held = Track();
    ASSERT_NE(held, nullptr);
    // This flag marks a piece that began while music was off. When it ends, no next one is
    // started.
    EXPECT_TRUE(held->Wait);
    EXPECT_EQ(audio_test::Gain(*held->s), 0.0f);
    h.StepSeconds(8);  // its clip is over: no silent chain of pieces, the held track stays
    EXPECT_EQ(Track(), held);
    EXPECT_FALSE(held->s->isPlaying());

    UserSettings::SetMusicEnabled(true);
    // The held piece is over, so a new one has to start almost at once, with no fade to wait for.
    const double wait = UntilNextPiece(held, 5);
    EXPECT_LT(wait, 0.1);
    // The list has a single clip, so the name repeats although the track is a new object.
    EXPECT_EQ(Playing(), "short");
    EXPECT_FALSE(Track()->Wait);
}

// Uses the fader on its own, without a music player, so nothing else touches the volume.
TEST_F(MusicTest, FadeAdvancesByTheFixedStepWhileTheGameIsPaused) {
    auto* obj = SceneObject::Create("speaker");
    auto* s = obj->AddComponent<AudioSource>();
    s->SetClip(Clip("tune", 10));
    s->Play();
    auto* f = obj->AddComponent<AudioFader>();
    f->From = 0;
    f->To = 1;
    f->FadeTime = 1;
    f->StopOnEnd = true;
    Time::SetTimeScale(0);
    h.Step(26);  // 25 fixed steps of 0.02 s: half way
    // 25 steps of 0.02 s are 0.5 s of a one-second fade from 0 to 1, so the volume is near 0.5.
    EXPECT_NEAR(s->volume(), 0.5f, 0.03f);
    // 30 more frames carry the fade past the 50 fixed steps it needs, so the end value is met
    // exactly.
    h.Step(30);
    EXPECT_EQ(s->volume(), 1.0f);
    EXPECT_FALSE(s->isPlaying());
    // A finished fader removes itself, which leaves the source free for the next one.
    EXPECT_EQ(obj->GetComponent<AudioFader>(), nullptr);

    auto* instant = obj->AddComponent<AudioFader>();  // no length: straight to the end value
    instant->From = 1;
    instant->To = 0.25f;
    instant->FadeTime = 0;
    h.Step(3);
    EXPECT_EQ(s->volume(), 0.25f);
    EXPECT_EQ(obj->GetComponent<AudioFader>(), nullptr);
}

TEST_F(MusicTest, EmptyOrSilentFoldersPlayNothingAndAnEmptyGameListStaysQuiet) {
    ClipLibrary::Register("Music/Menu", {Clip("tune", 30), Clip("nothing", 0)});
    MusicPlayer* player = StartPlayer();
    // The clip of length 0 has no samples and would be over as soon as it began, so it is dropped
    // when the list is built.
    EXPECT_EQ(player->menu_music.size(), 1u);  // a clip of no length is left out
    h.Step();
    EXPECT_EQ(Playing(), "tune");
    Load("Level1");  // no game music: the menu piece fades out and nothing follows
    // Long enough for the 1.5 s fade to end, after which there must be no current track at all.
    h.StepSeconds(3);
    EXPECT_EQ(Track(), nullptr);
    EXPECT_EQ(Playing(), "");
}

TEST_F(MusicTest, NoMusicAtAllIsQuietAndALaterPlayerRemovesItself) {
    MusicPlayer* player = StartPlayer();
    // Held as a Ref so that the check below can see the object go. A plain pointer would still
    // look valid.
    Ref<SceneObject> copy = Resources::Instantiate(game::kMusicPlayerTemplate);
    h.Step();
    Load("Level1");
    h.Step();
    // The first player keeps its place, and a later copy yields even though both came from the
    // same template.
    EXPECT_EQ(MusicPlayer::Instance(), player);
    EXPECT_FALSE(copy);
    EXPECT_EQ(Track(), nullptr);
    EXPECT_TRUE(player->all_music.empty());
}

TEST_F(MusicTest, VolumeFromADamagedStoreIsClampedAtTheSourceAndKept) {
    ClipLibrary::Register("Music/Menu", Clip("tune", 30));
    // Written before the player exists, so the out-of-range value is what it starts with.
    Prefs::SetFloat("music_vol", 4.0f);
    MusicPlayer* player = StartPlayer();
    player->Volume = 0.5f;
    h.Step();
    h.StepSeconds(2);
    // The source gets 4.0 * 0.5 = 2.0 cut down to 1.0. Two seconds have passed, so the fade in is
    // over and does not lower the reading.
    EXPECT_EQ(Track()->s->volume(), 1.0f);
    // The clamp applies on the way to the source, and the stored setting is not rewritten.
    EXPECT_EQ(UserSettings::MusicVolume(), 4.0f);
    UserSettings::SetMusicVolume(1.0f);
    EXPECT_FLOAT_EQ(Track()->s->volume(), 0.5f);  // the player's own factor applies
}
