/*
 * Plays clips as voices on SDL_mixer channels, in one of two ways. A clip is either converted
 * whole to a chunk, cached and shared by its voices, or streamed: a silent chunk loops on the
 * channel and an effect overwrites each block with samples converted on the fly. Start picks the
 * way and the channel, and PlayOn starts the sound there, also for Seek and for loops that Update
 * carries on. The mixer's callbacks count the bytes played per channel, from which positions are
 * worked out. Update has to be called regularly, as it retires finished voices and frees unused
 * chunks.
 */
#include "engine/backend/sdl/sdl_audio_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

// Indexed by mixer channel, not by voice, because CountBytes is registered without user data.
// Atomic, as the mixer's callback adds to it while Played reads it.
std::array<std::atomic<uint64_t>, SdlAudioBackend::kMaxChannels> SdlAudioBackend::bytesPlayed_{};

namespace {

// Low byte first whatever the host's order, as WAV requires: 0x1234 becomes 34 12.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, static_cast<uint16_t>(v));
    Put16(b, static_cast<uint16_t>(v >> 16));
}

// 16-bit PCM WAV in memory; SDL_mixer converts it to the device format on load.
std::vector<uint8_t> ToWav(const AudioClip& clip) {
    // Beyond two channels only the first two are kept. The read index still steps by the clip's
    // own channel count: with 6 channels, frame 2 gives samples 12 and 13.
    const int ch = std::clamp(clip.channels, 1, 2);
    const size_t frames = clip.frames();
    const uint32_t dataBytes = static_cast<uint32_t>(frames * static_cast<size_t>(ch) * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36, plus the
    // samples.
    Put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, static_cast<uint16_t>(ch));
    Put32(b, static_cast<uint32_t>(clip.frequency));
    // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400.
    Put32(b, static_cast<uint32_t>(clip.frequency * ch * 2));
    Put16(b, static_cast<uint16_t>(ch * 2));
    Put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, dataBytes);
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < ch; ++c) {
            const size_t at = f * static_cast<size_t>(clip.channels) + static_cast<size_t>(c);
            Put16(b, static_cast<uint16_t>(clip.Pcm16At(at)));
        }
    return b;
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* error) {
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            if (error) *error = std::string("no audio device (") + SDL_GetError() + "); sound is off";
            return nullptr;
        }
        b->ownsAudio_ = true;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (error) *error = std::string("no audio device (") + Mix_GetError() + "); sound is off";
        if (b->ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // Cleared because returning destroys b, whose destructor would otherwise quit the
        // subsystem a second time.
        b->ownsAudio_ = false;
        return nullptr;
    }
    Uint16 format = AUDIO_S16SYS;
    int channels = 2;
    // The device may have opened with other values than asked for; offsets, positions and stream
    // conversion all go by the real ones.
    Mix_QuerySpec(&b->frequency_, &format, &channels);
    b->format_ = format;
    b->deviceChannels_ = channels;
    // 16-bit stereo gives 16 / 8 * 2 = 4. At least 1, since Played divides by it.
    b->bytesPerFrame_ = std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels);
    b->silence_.assign(static_cast<size_t>(b->bytesPerFrame_) * 1024, 0);
    // The chunk points into silence_ without copying, so that vector must not be resized while the
    // chunk is in use.
    b->silentLoop_ = Mix_QuickLoad_RAW(b->silence_.data(), static_cast<Uint32>(b->silence_.size()));
    b->channels_ = Mix_AllocateChannels(32);
    // Owner 0 marks a free channel; otherwise the entry holds the id of the voice on it.
    b->channelOwner_.assign(static_cast<size_t>(b->channels_), 0);
    return b;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Everything is halted first, so the mixer stops reading the streams and chunks freed below.
    // Partial chunks go before the cached ones, whose samples they point into.
    Mix_HaltChannel(-1);
    for (auto& [id, v] : voices_)
        if (v.partial) Mix_FreeChunk(v.partial);
    voices_.clear();
    for (auto& [clip, c] : cache_) Mix_FreeChunk(c.chunk);
    cache_.clear();
    if (silentLoop_) Mix_FreeChunk(silentLoop_);
    Mix_CloseAudio();
    if (ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Called by the mixer for each block of a channel, so the count is in bytes of the device format,
// not of the clip's.
void SdlAudioBackend::CountBytes(int channel, void*, int len, void*) {
    if (channel >= 0 && channel < kMaxChannels)
        bytesPlayed_[static_cast<size_t>(channel)] += static_cast<uint64_t>(len);
}

// udata is the voice's Stream, which therefore has to outlive the effect's registration;
// ReleaseChannel unregisters it before the voice is dropped.
void SdlAudioBackend::FillStream(int, void* stream, int len, void* udata) {
    static_cast<Stream*>(udata)->Fill(static_cast<uint8_t*>(stream), len);
}

SdlAudioBackend::Stream::~Stream() {
    if (convert) SDL_FreeAudioStream(convert);
}

// Runs either from PlayOn while the channel is idle or from Fill itself at a loop's end, so no
// Fill reads the stream from another thread meanwhile.
void SdlAudioBackend::Stream::Restart(size_t frame, bool looping) {
    SDL_AudioStreamClear(convert);
    if (generator) {
        // Made in order from the start: the frames before `frame` are made and dropped.
        generator->Restart();
        const size_t ch = static_cast<size_t>(std::clamp(clip->channels, 1, 2));
        // If block holds 4096 samples and the clip is stereo, reaching frame 5000 takes passes of
        // 2048, 2048 and 904 frames.
        for (size_t at = 0; at < frame;) {
            const size_t count = std::min(frame - at, block.size() / ch);
            generator->Generate(block.data(), count * ch);
            at += count;
        }
    }
    next = frame;
    flushed = false;
    loop = looping;
    drained = false;
}

// Moves one block of the clip into the converter. False means the clip's end or a converter error;
// Fill goes on to flush in both cases.
bool SdlAudioBackend::Stream::Feed() {
    const AudioClip& c = *clip;
    const size_t frames = c.frames();
    if (next >= frames) return false;
    // The same 16-bit samples a converted clip is made from, so both sound the same.
    const int ch = std::clamp(c.channels, 1, 2);
    const size_t count = std::min(frames - next, block.size() / static_cast<size_t>(ch));
    if (generator)
        generator->Generate(block.data(), count * static_cast<size_t>(ch));
    else
        for (size_t f = 0; f < count; ++f)
            for (int k = 0; k < ch; ++k) {
                const size_t at = (next + f) * static_cast<size_t>(c.channels) + static_cast<size_t>(k);
                block[f * static_cast<size_t>(ch) + static_cast<size_t>(k)] = c.Pcm16At(at);
            }
    next += count;
    return SDL_AudioStreamPut(convert, block.data(), static_cast<int>(count * static_cast<size_t>(ch) * 2)) ==
           0;
}

// Takes converted bytes until the block is full. When the converter has none it is fed; when the
// clip has run out it is flushed once, and the next round collects that tail. Only after the tail
// does the stream loop or drain.
void SdlAudioBackend::Stream::Fill(uint8_t* out, int len) {
    int got = 0;
    while (got < len && !drained) {
        const int n = SDL_AudioStreamGet(convert, out + got, len - got);
        if (n < 0) break;
        if (n > 0) {
            got += n;
        } else if (Feed()) {
        } else if (!flushed) {
            SDL_AudioStreamFlush(convert);  // the converter's last samples
            flushed = true;
        } else if (loop && clip->frames() > 0) {
            Restart(0, true);  // the whole clip again, as a looping channel repeats its chunk
        } else {
            drained = true;
        }
    }
    // Whatever the stream could not fill becomes silence, as after the end of a clip that does not
    // loop.
    if (got < len) std::memset(out + got, 0, static_cast<size_t>(len - got));
}

// The cache is keyed by the clip's address, which a new clip may reuse after the old one is gone;
// the expired check catches that. A changed sample count also forces a new conversion.
Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClipPtr& clip) {
    auto it = cache_.find(clip.get());
    if (it != cache_.end()) {
        if (!it->second.clip.expired() && it->second.sampleCount == clip->samples.size() + clip->pcm16.size())
            return it->second.chunk;
        Mix_FreeChunk(it->second.chunk);
        cache_.erase(it);
    }
    if (clip->frames() == 0 || clip->frequency <= 0) return nullptr;
    std::vector<uint8_t> wav = ToWav(*clip);
    // The loaded chunk has its own converted samples, so wav may go at return; the 1 makes
    // SDL_mixer close the memory reader.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) return nullptr;
    cache_[clip.get()] = {clip, chunk, clip->samples.size() + clip->pcm16.size()};
    return chunk;
}

// Takes a channel that has no owner and is silent, or else doubles the pool up to kMaxChannels,
// say 32 to 64, and returns the first new one. -1 means none could be had.
int SdlAudioBackend::FreeChannel() {
    for (int c = 0; c < channels_; ++c)
        if (channelOwner_[static_cast<size_t>(c)] == 0 && !Mix_Playing(c)) return c;
    if (channels_ >= kMaxChannels) return -1;
    int first = channels_;
    channels_ = Mix_AllocateChannels(std::min(kMaxChannels, channels_ * 2));
    channelOwner_.resize(static_cast<size_t>(channels_), 0);
    return first < channels_ ? first : -1;
}

// Expects an idle channel already set in v. Used for a first start, a seek and the repeat of a
// loop; on false the caller has to drop the voice or mark it ended.
bool SdlAudioBackend::PlayOn(Voice& v, double offset, bool loop) {
    if (v.stream) {
        const double length = v.clip->length();
        offset = std::clamp(offset, 0.0, length);
        // The channel is idle here, so effects set now are there from its first block on.
        Mix_UnregisterAllEffects(v.channel);
        v.stream->Restart(static_cast<size_t>(offset * v.clip->frequency), loop);
        bytesPlayed_[static_cast<size_t>(v.channel)] = 0;
        // The effects run in the order registered, the stream's samples first and then the count.
        Mix_RegisterEffect(v.channel, &SdlAudioBackend::FillStream, nullptr, v.stream.get());
        Mix_RegisterEffect(v.channel, &SdlAudioBackend::CountBytes, nullptr, nullptr);
        // The silence repeats without end, so a streamed voice's finish shows in the stream's
        // drained flag, not in Mix_Playing.
        if (Mix_PlayChannel(v.channel, silentLoop_, -1) < 0) {
            Mix_UnregisterAllEffects(v.channel);
            return false;
        }
        v.startOffset = offset;
        ApplyParams(v);
        if (v.paused || masterPaused_) Mix_Pause(v.channel);
        return true;
    }
    if (v.partial) {
        Mix_FreeChunk(v.partial);
        v.partial = nullptr;
    }
    Mix_Chunk* play = v.chunk;
    const double length = v.clip->length();
    offset = std::clamp(offset, 0.0, length);
    // Cut to a whole frame before scaling to bytes, or the channels could swap: 0.5 s at 44100 Hz
    // with 4-byte frames is 22050 * 4 = 88200.
    Uint32 skip = static_cast<Uint32>(offset * frequency_) * static_cast<Uint32>(bytesPerFrame_);
    if (skip > 0) {
        // An offset at the very end leaves no samples to play, even for a loop.
        if (skip >= v.chunk->alen) return false;
        // The tail of the same samples; SDL_mixer does not own this memory.
        v.partial = Mix_QuickLoad_RAW(v.chunk->abuf + skip, v.chunk->alen - skip);
        if (!v.partial) return false;
        play = v.partial;
    }
    bytesPlayed_[static_cast<size_t>(v.channel)] = 0;
    // A looping voice started part-way plays the tail once, then the whole clip on repeat.
    if (Mix_PlayChannel(v.channel, play, loop && !v.partial ? -1 : 0) < 0) return false;
    Mix_RegisterEffect(v.channel, &SdlAudioBackend::CountBytes, nullptr, nullptr);
    v.startOffset = offset;
    ApplyParams(v);
    // A voice paused before a seek stays paused after it.
    if (v.paused || masterPaused_) Mix_Pause(v.channel);
    return true;
}

VoiceId SdlAudioBackend::Start(const AudioClipPtr& clip, const VoiceParams& params, float startSeconds) {
    if (!clip) return 0;
    // A generated clip has no samples to convert whole.
    if (clip->makeGenerator && clip->channels > 2) return 0;
    const bool streamed =
        silentLoop_ && (Streamed(*clip) || clip->makeGenerator) && clip->frames() > 0 && clip->frequency > 0;
    Mix_Chunk* chunk = streamed ? nullptr : ChunkFor(clip);
    int channel = chunk || streamed ? FreeChannel() : -1;
    // The channel gets its owner only once PlayOn succeeds, so the early returns below have no
    // channel to give back.
    if (channel < 0) return 0;
    Voice v;
    v.clip = clip;
    v.chunk = chunk;
    v.channel = channel;
    v.params = params;
    if (streamed) {
        v.stream = std::make_unique<Stream>();
        v.stream->clip = clip;
        if (clip->makeGenerator) v.stream->generator = clip->makeGenerator();
        if (clip->makeGenerator && !v.stream->generator) return 0;
        v.stream->convert =
            SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(std::clamp(clip->channels, 1, 2)),
                               clip->frequency, format_, static_cast<Uint8>(deviceChannels_), frequency_);
        if (!v.stream->convert) return 0;
    }
    if (!PlayOn(v, startSeconds, params.loop)) {
        if (v.partial) Mix_FreeChunk(v.partial);
        return 0;
    }
    VoiceId id = ++lastId_;
    channelOwner_[static_cast<size_t>(channel)] = id;
    // Map nodes of forgotten voices are reused to spare an allocation per sound; a node's key can
    // be changed only while it is outside the map. Moving the voice leaves its Stream at the same
    // address, which the effect already holds.
    if (spareVoices_.empty()) {
        voices_.emplace(id, std::move(v));
    } else {
        auto node = std::move(spareVoices_.back());
        spareVoices_.pop_back();
        node.key() = id;
        node.mapped() = std::move(v);
        voices_.insert(std::move(node));
    }
    return id;
}

// Expects the channel to be released already, since clearing the voice destroys its stream.
// Returns the following entry so that Update can go on iterating.
std::unordered_map<VoiceId, SdlAudioBackend::Voice>::iterator SdlAudioBackend::Forget(
    std::unordered_map<VoiceId, Voice>::iterator it) {
    auto next = std::next(it);
    auto node = voices_.extract(it);
    node.mapped() = Voice{};  // lets go of the clip and the stream now
    spareVoices_.push_back(std::move(node));
    return next;
}

// The halt comes first, because the channel may still be playing the partial chunk freed below.
void SdlAudioBackend::ReleaseChannel(Voice& v) {
    if (v.channel >= 0) {
        Mix_HaltChannel(v.channel);
        // From here on the mixer no longer reads the stream.
        if (v.stream) Mix_UnregisterAllEffects(v.channel);
        channelOwner_[static_cast<size_t>(v.channel)] = 0;
    }
    if (v.partial) Mix_FreeChunk(v.partial);
    v.partial = nullptr;
    v.channel = -1;
}

void SdlAudioBackend::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    ReleaseChannel(it->second);
    Forget(it);
}

void SdlAudioBackend::StopAll() {
    // Every channel is released before the clear, which destroys the streams.
    for (auto& [id, v] : voices_) ReleaseChannel(v);
    voices_.clear();
}

void SdlAudioBackend::SetPaused(VoiceId voice, bool paused) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.ended) return;
    // Remembered even under a master pause, so that SetMasterPause(false) resumes only voices not
    // paused on their own.
    it->second.paused = paused;
    if (paused)
        Mix_Pause(it->second.channel);
    else if (!masterPaused_)
        Mix_Resume(it->second.channel);
}

// A gain of 0.5 gives volume 64 of 128. Pan only lowers the far side: 0.5 gives left 128 and right
// 255.
void SdlAudioBackend::ApplyParams(const Voice& v) {
    Mix_Volume(v.channel,
               static_cast<int>(std::lround(std::clamp(v.params.gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    float pan = std::clamp(v.params.pan, -1.0f, 1.0f);
    auto left = static_cast<Uint8>(std::lround(255 * (pan > 0 ? 1 - pan : 1)));
    auto right = static_cast<Uint8>(std::lround(255 * (pan < 0 ? 1 + pan : 1)));
    Mix_SetPanning(v.channel, left, right);
}

void SdlAudioBackend::SetParams(VoiceId voice, const VoiceParams& params) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.ended) return;
    Voice& v = it->second;
    // Only turning a loop off needs work on a chunk voice. One turned on later is picked up by
    // Update when the channel falls silent.
    const bool wasLoop = v.params.loop;
    v.params = params;
    ApplyParams(v);
    if (v.stream) {
        v.stream->loop = params.loop;  // a pass under way still plays to its end
    } else if (wasLoop && !params.loop && !v.partial) {
        // The channel repeats forever: let it end at the end of the current pass.
        double length = v.clip->length();
        // In a 2 s clip started at 0 with 5 s played, into is 1, so the channel expires after 1000
        // ms. At least 1 ms, as 0 would cancel the expiry.
        double into = length > 0 ? std::fmod(Played(v) + v.startOffset, length) : 0;
        Mix_ExpireChannel(v.channel, std::max(1, static_cast<int>((length - into) * 1000.0)));
    }
}

void SdlAudioBackend::Seek(VoiceId voice, float seconds) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.ended) return;
    Voice& v = it->second;
    // PlayOn needs the channel idle, and halting also ends the mixer's reads of the stream or
    // partial chunk.
    Mix_HaltChannel(v.channel);
    if (!PlayOn(v, seconds, v.params.loop)) {
        v.ended = true;
        channelOwner_[static_cast<size_t>(v.channel)] = 0;
    }
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() || it->second.ended ? -1 : it->second.channel;
}

// Seconds since the last PlayOn, which resets the count: 176400 bytes / 4 / 44100 is 1 s.
double SdlAudioBackend::Played(const Voice& v) const {
    if (v.channel < 0) return 0;
    return static_cast<double>(bytesPlayed_[static_cast<size_t>(v.channel)].load()) / bytesPerFrame_ /
           frequency_;
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.ended) return false;
    if (it->second.stream) return !it->second.stream->drained;
    // A loop part-way is restarted by Update; until then it still counts as playing.
    return it->second.params.loop || Mix_Playing(it->second.channel);
}

float SdlAudioBackend::Position(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.ended) return 0;
    const Voice& v = it->second;
    double length = v.clip->length();
    // For a 3 s clip started at 2 with 2.5 s played this is 4.5: a loop reports 1.5, a single pass
    // stops at 3.
    double pos = v.startOffset + Played(v);
    if (v.params.loop && length > 0) return static_cast<float>(std::fmod(pos, length));
    return static_cast<float>(std::min(pos, length));
}

void SdlAudioBackend::SetMasterPause(bool paused) {
    masterPaused_ = paused;
    for (auto& [id, v] : voices_) {
        if (v.ended) continue;
        if (paused)
            Mix_Pause(v.channel);
        else if (!v.paused)
            Mix_Resume(v.channel);
    }
}

// Voices are handled before the cache, so a chunk whose last voice has just ended can be freed in
// the same call.
void SdlAudioBackend::Update(double) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.ended && (v.stream ? v.stream->drained.load() : !Mix_Playing(v.channel))) {
            // The tail of a loop started part-way is done: go on with the whole clip.
            if (!v.stream && v.params.loop && PlayOn(v, 0, true)) {
                ++it;
                continue;
            }
            v.ended = true;
        }
        if (v.ended) {
            // Ended voices are forgotten; their ids read as stopped from now on.
            ReleaseChannel(v);
            it = Forget(it);
            continue;
        }
        ++it;
    }
    // Converted clips nobody holds any more.
    for (auto it = cache_.begin(); it != cache_.end();) {
        bool used = false;
        // Streamed voices have a null chunk and match no cache entry.
        for (auto& [id, v] : voices_) used = used || v.chunk == it->second.chunk;
        if (it->second.clip.expired() && !used) {
            Mix_FreeChunk(it->second.chunk);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
