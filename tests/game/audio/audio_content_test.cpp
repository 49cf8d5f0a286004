/*
 * Renders the game's sounds on a worker thread and checks the clips it leaves in the library, then
 * plays them through the players built from the templates. Registration comes first, then
 * preparation, which is waited for through its operation or by the blocking finish call. The
 * library is emptied around each test, but rendered clips outlive that and can be registered
 * again.
 */
#include "game/audio/audio_content.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "game/audio/custom_music_source.h"
#include "game/audio/music_player.h"
#include "game/audio/sound_player.h"
#include "game/audio/user_settings.h"
#include "tests/game/audio/audio_test_support.h"

using namespace engine;

namespace {
struct ContentTest : audio_test::AudioTest {};

// A set hides duplicates, so tests that care about them compare the list sizes as well.
std::set<std::string> Names(const std::vector<AudioClipPtr>& clips) {
    std::set<std::string> n;
    for (const auto& c : clips) n.insert(c->name);
    return n;
}
}  // namespace

// A run that ends during the loading screen waits for the worker rather than leaving it to work
// on while the program's statics are torn down.
TEST_F(ContentTest, TheEndOfARunWaitsForTheWorker) {
    game::RegisterAudioContent();
    game::PrepareAudioContentAsync();
    // Blocks until the worker is done. No frame is stepped in this test, so completion cannot
    // depend on the engine loop.
    game::FinishAudioContentWork();
    EXPECT_TRUE(game::IsAudioContentPrepared());
    game::FinishAudioContentWork();  // nothing left to wait for
}

TEST_F(ContentTest, PreparedOnAWorkerTheFoldersHoldEverySoundAndTwoPiecesPerPlaylist) {
    game::RegisterAudioContent();
    // The wait below is bounded: 12000 rounds of 10 ms give the worker at least two minutes, after
    // which the assertion fails instead of the test hanging.
    auto op = game::PrepareAudioContentAsync();
    // The worker renders in wall-clock time; the frames that wait for it are simulated.
    for (int i = 0; i < 120 * 100 && !op->isDone(); ++i) {
        h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_TRUE(game::IsAudioContentPrepared());
    // A repeated request hands back the same operation, so several callers can wait on one piece
    // of work.
    EXPECT_EQ(game::PrepareAudioContentAsync(), op);

    const auto sounds = ClipLibrary::LoadAll("Sounds");
    const auto names = Names(sounds);
    for (const char* n :
         {"click",  "swipe",  "button",   "button_good", "button_bad", "win",        "lose",       "hit1",
          "hit2",   "hit3",   "red",      "fuel",        "cosmonaut",  "countdown1", "countdown2", "stage1",
          "stage2", "stage3", "station1", "station2",    "door1",      "door2"})
        EXPECT_TRUE(names.count(n)) << n;
    for (const auto& c : sounds) {
        EXPECT_EQ(c->frequency, 44100) << c->name;
        EXPECT_GT(c->length(), 0.0f) << c->name;
    }
    for (const char* folder : {"Music/Menu", "Music/Game"}) {
        SCOPED_TRACE(folder);
        const auto pieces = ClipLibrary::LoadAll(folder);
        EXPECT_GE(pieces.size(), 2u);
        for (const auto& p : pieces) {
            EXPECT_GE(p->length(), 60.0f) << p->name;
            EXPECT_LE(p->length(), 120.0f) << p->name;
        }
    }

    // Registered again, or after the library was emptied: the same clips, once each.
    game::RegisterAudioContent();
    EXPECT_EQ(ClipLibrary::LoadAll("Sounds").size(), sounds.size());
    ClipLibrary::Clear();
    game::RegisterAudioContent();
    // The lists hold shared pointers, so equality means the very same clip objects in the same
    // order. Clips rendered anew would fail even with equal samples.
    EXPECT_EQ(ClipLibrary::LoadAll("Sounds"), sounds);
}

TEST_F(ContentTest, PlayersFromTheTemplatesPlayTheSynthesizedClips) {
    // Preparation is not requested here, so the players have to find their clips after
    // registration alone.
    game::RegisterAudioContent();
    game::UserSettings::ReadPrefs();
    auto* sp = Resources::Instantiate(game::kSoundPlayerTemplate)->GetComponent<game::SoundPlayer>();
    Resources::Instantiate(game::kMusicPlayerTemplate);
    h.Step();
    auto* src = sp->GetComponent<AudioSource>();
    // "hit" is not a clip's full name but the shared start of hit1, hit2 and hit3, from which one
    // is picked.
    sp->Play(std::string("hit"), 1);
    EXPECT_EQ(src->oneShotCount(), 1);
    // The pick is random, so the test asks for the prefix: searching backwards from position 0 can
    // match only at the start.
    EXPECT_EQ(game::SoundPlayer::GetRandomSound("hit").rfind("hit", 0), 0u);
    AudioSource* door = sp->Play3D("door2", {0, 0, 10});
    ASSERT_NE(door, nullptr);
    // A blend of 1 makes the source fully positional, as a sound placed in the scene needs.
    EXPECT_EQ(door->spatialBlend, 1.0f);

    const game::CustomMusicSource* track = game::MusicPlayer::Instance()->current_track.Get();
    ASSERT_NE(track, nullptr);
    EXPECT_TRUE(track->s->isPlaying());
    EXPECT_EQ(track->s->clip()->name.rfind("menu", 0), 0u) << track->s->clip()->name;
}
