#pragma once
// The audio model on SDL_mixer: every voice (a playing source or a one-shot) has its own mixer
// channel, so volumes, pauses and positions are per voice and one-shots overlap. Clips are
// converted to the device format from memory as they play. The play position counts the bytes the mixer
// actually consumed on the channel, so it holds during pauses exactly like the sound does.
//   std::string why;
//   if (auto audio = SdlAudioBackend::Open(&why)) AudioSystem::SetBackend(std::move(audio));
//   else Log::Warning(why);   // the game runs silent on the headless clock
// SDL_AUDIODRIVER=dummy opens a device that plays at real-time pace without a sound card.
// Pitch is not supported by the mixer: voices play at speed 1.
// Clips are not converted whole: converted at the device rate they would take four times their
// size or more. A voice's channel plays a short silent loop whose samples a channel effect replaces
// with the clip, converted a block at a time on the mixer's thread.
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int kMaxChannels = 256;

    // Null, with the reason, when no audio device can be opened.
    static std::unique_ptr<SdlAudioBackend> Open(std::string* error);
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl-mixer"; }
    VoiceId Start(const AudioClipPtr& clip, const VoiceParams& params, float startSeconds) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    void Seek(VoiceId voice, float seconds) override;
    bool IsPlaying(VoiceId voice) const override;
    float Position(VoiceId voice) const override;
    void SetMasterPause(bool paused) override;
    void Update(double realDt) override;

    int channelCount() const { return channels_; }
    int deviceFrequency() const { return frequency_; }
    // Voices that still sound or are held.
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    // The mixer channel of a voice, -1 when it has none.
    int ChannelOf(VoiceId voice) const;
    // Clips at least this long are streamed, shorter ones converted whole and kept while held
    // (default kStreamedSeconds: every clip is streamed).
    void SetStreamedFrom(float seconds) { streamedFrom_ = seconds; }
    static constexpr float kStreamedSeconds = 0.0f;

private:
    struct Converted {
        std::weak_ptr<AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
        size_t sampleCount = 0;  // to notice a clip whose samples were replaced
    };
    // A clip fed to the device a block at a time; read and written on the mixer's thread while its
    // channel plays, on the main thread only while it is halted.
    struct Stream {
        AudioClipPtr clip;
        std::unique_ptr<ClipGenerator> generator;  // for a clip made while it plays
        SDL_AudioStream* convert = nullptr;
        size_t next = 0;  // next clip frame to convert
        bool flushed = false;
        std::atomic<bool> loop{false};
        std::atomic<bool> drained{false};  // a clip that does not loop was played to its end
        std::array<int16_t, 2048> block{};
        ~Stream();
        void Restart(size_t frame, bool looping);
        void Fill(uint8_t* out, int len);
        bool Feed();  // converts the next block; false at the clip's end
    };
    struct Voice {
        AudioClipPtr clip;
        std::unique_ptr<Stream> stream;  // set for streamed clips (no chunk)
        Mix_Chunk* chunk = nullptr;      // the whole clip (owned by the cache)
        Mix_Chunk* partial = nullptr;    // the tail after a start offset (owned here)
        int channel = -1;
        VoiceParams params;
        double startOffset = 0;  // seconds into the clip where the channel began
        bool paused = false;
        bool ended = false;
    };
    SdlAudioBackend() = default;
    Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
    int FreeChannel();
    bool PlayOn(Voice& v, double offsetSeconds, bool loop);
    void ReleaseChannel(Voice& v);
    void ApplyParams(const Voice& v);
    double Played(const Voice& v) const;
    // Forgets a voice whose channel is released; returns the entry after it.
    std::unordered_map<VoiceId, Voice>::iterator Forget(
        std::unordered_map<VoiceId, Voice>::iterator it);  // seconds consumed on the channel since it began
    static void CountBytes(int channel, void* stream, int len, void* udata);
    static void FillStream(int channel, void* stream, int len, void* udata);
    bool Streamed(const AudioClip& clip) const { return clip.length() >= streamedFrom_; }

    int frequency_ = 44100;
    int bytesPerFrame_ = 4;
    Uint16 format_ = AUDIO_S16SYS;
    int deviceChannels_ = 2;
    float streamedFrom_ = kStreamedSeconds;
    std::vector<uint8_t> silence_;  // what a streamed voice's channel loops
    Mix_Chunk* silentLoop_ = nullptr;
    int channels_ = 0;
    bool masterPaused_ = false;
    bool ownsAudio_ = false;
    VoiceId lastId_ = 0;
    std::unordered_map<VoiceId, Voice> voices_;
    // Entries of voices that ended, kept for the next voices: a sound started in the middle of
    // play costs no allocation.
    std::vector<std::unordered_map<VoiceId, Voice>::node_type> spareVoices_;
    std::vector<VoiceId> channelOwner_;  // channel -> voice, 0 when free
    std::unordered_map<const AudioClip*, Converted> cache_;
    static std::array<std::atomic<uint64_t>, kMaxChannels> bytesPlayed_;
};

}  // namespace engine
