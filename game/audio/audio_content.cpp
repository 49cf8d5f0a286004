#include "game/audio/audio_content.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/core/application.h"
#include "engine/core/main_thread.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "game/audio/custom_audio_source.h"
#include "game/audio/custom_music_source.h"
#include "game/audio/music_player.h"
#include "game/audio/sound_player.h"
#include "game/content/effect_lengths.h"
#include "game/content/music.h"
#include "game/content/sound_effects.h"

namespace game {
namespace {
using Clips = std::vector<engine::AudioClipPtr>;

// One folder's clips, rendered once per run by whichever thread asks first.
enum class Kind { Sounds, MenuMusic, GameMusic };

struct Rendered {
    const char* folder;
    Kind kind;
    std::mutex mutex;
    std::optional<Clips> clips;
};

struct Content {
    Rendered sounds{"Sounds", Kind::Sounds};
    Rendered menu{"Music/Menu", Kind::MenuMusic};
    Rendered game{"Music/Game", Kind::GameMusic};

    std::mutex asyncMutex;
    std::shared_ptr<engine::AsyncOperation> op;
    std::thread worker;

    ~Content() {
        if (worker.joinable()) worker.join();
    }
};

Content& C() {
    static Content content;
    return content;
}

// The effects held by their lengths: from the build's table, else synthesised (the trimming
// reads the rendering) side by side, each recipe being pure.
Clips MakeSilentEffects(const std::vector<std::string>& names) {
    Clips made(names.size());
    bool missing = false;
    for (size_t i = 0; i < names.size(); ++i) {
        made[i] = content::BuiltSilentSoundEffect(names[i]);
        missing = missing || !made[i];
    }
    if (!missing) return made;
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < names.size(); i = next++)
            if (!made[i]) made[i] = content::MakeSilentSoundEffect(names[i]);
    };
    const size_t helpers = std::min<size_t>(std::max(std::thread::hardware_concurrency(), 1u) - 1, 7);
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    return made;
}

// Renders into `r` unless done; `report` gets this folder's share of the work, 0..1.
const Clips& Render(Rendered& r, const std::function<void(float)>& report) {
    std::lock_guard lock(r.mutex);
    if (!r.clips) {
        Clips made;
        if (r.kind == Kind::Sounds) {
            // Headless, effects are held by their lengths (timings follow them) without samples.
            const auto& names = content::SoundEffectNames();
            if (engine::Application::isHeadless()) {
                made = MakeSilentEffects(names);
                if (report) report(1.0f);
            }
            for (size_t i = 0; !engine::Application::isHeadless() && i < names.size(); ++i) {
                made.push_back(content::MakeSoundEffect(names[i]));
                if (made.back()) made.back()->KeepAs16Bit();  // only played, as music is
                if (report) report(static_cast<float>(i + 1) / static_cast<float>(names.size()));
            }
        } else {
            const auto mood = r.kind == Kind::MenuMusic ? content::MusicMood::Menu : content::MusicMood::Game;
            // Headless there is no device to hear music: compose the pieces (names and lengths,
            // which drive the playlist) without rendering their samples. With one, a piece is
            // made while it plays (megabytes a piece otherwise).
            const bool silent = engine::Application::isHeadless();
            for (int i = 0; i < content::kMusicPiecesPerMood; ++i) {
                made.push_back(silent ? content::MakeSilentMusicPiece(mood, i)
                                      : content::MakeStreamedMusicPiece(mood, i));
                if (report)
                    report(static_cast<float>(i + 1) / static_cast<float>(content::kMusicPiecesPerMood));
            }
        }
        std::erase(made, nullptr);
        r.clips = std::move(made);
    }
    return *r.clips;
}

bool IsRendered(Rendered& r) {
    std::lock_guard lock(r.mutex);
    return r.clips.has_value();
}

void SetProvider(Rendered& r) {
    engine::ClipLibrary::SetProvider(r.folder, [&r] {
        // The folder as it stands (the provider is out of the library while it runs): a second
        // registration must not add the same clips again.
        const Clips present = engine::ClipLibrary::LoadAll(r.folder);
        Clips add;
        for (const auto& c : Render(r, {}))
            if (std::find(present.begin(), present.end(), c) == present.end()) add.push_back(c);
        return add;
    });
}

engine::SceneObject* MakeTrack() {
    auto* obj = engine::SceneObject::Create("MusicTrack");
    auto* src = obj->AddComponent<engine::AudioSource>();
    src->playOnAwake = false;
    src->spatialBlend = 0;
    obj->AddComponent<CustomMusicSource>();
    return obj;
}

engine::SceneObject* MakePositionedSound() {
    auto* obj = engine::SceneObject::Create("PositionedSound");
    auto* src = obj->AddComponent<engine::AudioSource>();
    // Started by Play3D; re-enabled by the sound switch it must not replay a finished sound.
    src->playOnAwake = false;
    src->spatialBlend = 1;
    src->minDistance = 5;
    src->maxDistance = 200;
    obj->AddComponent<CustomAudioSource>();
    return obj;
}

engine::SceneObject* MakeMusicPlayer() {
    auto* obj = engine::SceneObject::Create("MusicPlayer");
    obj->AddComponent<MusicPlayer>()->TrackTemplate = kMusicTrackTemplate;
    return obj;
}

engine::SceneObject* MakeSoundPlayer() {
    auto* obj = engine::SceneObject::Create("SoundPlayer");
    auto* src = obj->AddComponent<engine::AudioSource>();
    src->playOnAwake = false;
    obj->AddComponent<SoundPlayer>()->CustomSource = kPositionedSoundTemplate;
    return obj;
}
}  // namespace

void RegisterAudioContent() {
    RegisterAudioClips();
    RegisterAudioTemplates();
}

void RegisterAudioClips() {
    Content& c = C();
    for (Rendered* r : {&c.sounds, &c.menu, &c.game}) SetProvider(*r);
}

void RegisterAudioTemplates() {
    engine::Resources::RegisterTemplate(kMusicTrackTemplate, MakeTrack);
    engine::Resources::RegisterTemplate(kPositionedSoundTemplate, MakePositionedSound);
    engine::Resources::RegisterTemplate(kMusicPlayerTemplate, MakeMusicPlayer);
    engine::Resources::RegisterTemplate(kSoundPlayerTemplate, MakeSoundPlayer);
}

void PrepareAudioContent(const std::function<void(float)>& progress) {
    Content& c = C();
    // Shares of the whole: the effects are short, the music pieces long.
    struct Part {
        Rendered* r;
        float from, to;
    };
    const Part parts[] = {{&c.sounds, 0.0f, 0.2f}, {&c.menu, 0.2f, 0.6f}, {&c.game, 0.6f, 1.0f}};
    for (const Part& p : parts) {
        Render(*p.r, [&](float t) {
            if (progress) progress(p.from + (p.to - p.from) * t);
        });
    }
#if defined(__GLIBC__)
    // Rendering the effects takes MBs for a moment; give the pages back instead of keeping them
    // in this thread's arena for the rest of the run.
    malloc_trim(0);
#endif
    if (progress) progress(1.0f);
}

std::shared_ptr<engine::AsyncOperation> PrepareAudioContentAsync() {
    Content& c = C();
    std::lock_guard lock(c.asyncMutex);
    if (c.op) return c.op;
    auto op = std::make_shared<engine::AsyncOperation>();
    c.op = op;
    c.worker = std::thread([op] {
        PrepareAudioContent([&op](float p) { op->SetProgress(std::min(p, 0.99f)); });
        engine::MainThread::Post([op] {
            if (!op->isDone()) op->Finish();
        });
    });
    return op;
}

void FinishAudioContentWork() {
    Content& c = C();
    std::lock_guard lock(c.asyncMutex);
    if (c.worker.joinable()) c.worker.join();
}

bool IsAudioContentPrepared() {
    Content& c = C();
    return IsRendered(c.sounds) && IsRendered(c.menu) && IsRendered(c.game);
}

}  // namespace game
