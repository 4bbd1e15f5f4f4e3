/*
 * Plays sounds through SDL_mixer by giving each source a mixer channel. Play turns the source's
 * clip into a cached chunk, picks a channel, sets its volume, starts it and then records the link
 * on both sides: voices_ maps the source to its channel, channelOwner_ maps the channel to its
 * source. A source holds a channel only while the two agree, so a finished sound can lose its
 * channel to another source without being told. Clips are converted to the format of the open
 * device, and their chunks are freed before the device closes.
 */
#include "platform/desktop/SdlAudioBackend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioSource.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Engine.hpp"

namespace jw {

namespace {

// A starting size, not a limit: FreeChannel doubles it when every channel is busy.
constexpr int kFirstChannels = 32;

// Generation in the high 32 bits, slot in the low ones: generation 2, slot 5 gives 0x200000005. A
// slot used again under a new generation gets a new key, so it cannot pick up the old source's
// voice.
uint64_t KeyOf(const AudioSource& s) {
    return (static_cast<uint64_t>(s.Id().generation) << 32) | s.Id().slot;
}

// Samples made in code go to the mixer in its own format.
Result<std::vector<uint8_t>> Convert(const AudioClip& clip) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) return Error{"the mixer is not open"};
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.Channels()), clip.SampleRate(), format,
                          static_cast<Uint8>(channels), rate) < 0)
        return Error{SDL_GetError()};
    // The conversion works in place, so the buffer must hold the largest intermediate size, which
    // is the input times len_mult. Mono 16-bit at 22050 Hz going to stereo 16-bit at 44100 Hz ends
    // about four times as long as it began.
    const size_t bytes = clip.Samples().size() * sizeof(int16_t);
    std::vector<uint8_t> buffer(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(buffer.data(), clip.Samples().data(), bytes);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return Error{SDL_GetError()};
    buffer.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    return buffer;
}

}  // namespace

SdlAudioBackend::SdlAudioBackend(Key) {}

Result<std::unique_ptr<SdlAudioBackend>> SdlAudioBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Error{fmt::format("no audio: {}", SDL_GetError())};
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Copied before the shutdown calls below, which may replace the library's error text.
        const std::string why = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Error{fmt::format("no audio device: {}", why)};
    }
    auto backend = std::make_unique<SdlAudioBackend>(Key{});
    // Sized by what the mixer granted, so an index into channelOwner_ is a channel number. Owner 0
    // marks a channel nobody holds.
    backend->channelOwner_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Channels stop first, then the chunks they read are freed, and only then does the device
    // close.
    Mix_HaltChannel(-1);
    FreeClips();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::FreeClips() {
    for (auto& [key, clip] : clips_)
        if (clip.chunk) Mix_FreeChunk(clip.chunk);
    clips_.clear();
}

Result<SdlAudioBackend::Clip> SdlAudioBackend::Load(const AudioClipPtr& clip) {
    // Every clip already holds its decoded samples (an asset's were read when it loaded): the mixer
    // only converts them to its own format instead of reading and decoding the file a second time.
    Clip loaded{clip, nullptr, {}};
    auto samples = Convert(*clip);
    if (!samples) return Error{samples.error()};
    loaded.samples = std::move(samples.value());
    // The chunk only points at these samples and does not own them. The Clip must therefore be
    // moved, not copied: a moved vector keeps its heap buffer, so the pointer stays good.
    loaded.chunk = Mix_QuickLoad_RAW(loaded.samples.data(), static_cast<Uint32>(loaded.samples.size()));
    if (loaded.chunk == nullptr) return Error{Mix_GetError()};
    return loaded;
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClipPtr& clip) {
    auto it = clips_.find(clip.get());
    // The map key is a bare address, which a new clip can receive after an old one dies. The weak
    // pointer tells them apart; on a mismatch the old chunk is freed before erase releases the
    // samples under it.
    if (it != clips_.end() && it->second.source.lock() == clip) return it->second.chunk;
    if (it != clips_.end()) {
        if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
        clips_.erase(it);
    }
    auto loaded = Load(clip);
    if (!loaded) {
        // A failed load is not cached, so each Play tries again, but a clip name is logged once.
        if (reported_.insert(clip->Name()).second)
            Log::Error(fmt::format("sound '{}' cannot be played: {}", clip->Name(), loaded.error()));
        return nullptr;
    }
    return clips_.emplace(clip.get(), std::move(loaded.value())).first->second.chunk;
}

// Also returns the channel of a sound that has ended, as long as no other source has taken it;
// halting it then does no harm.
int SdlAudioBackend::ChannelOf(uint64_t source) const {
    auto it = voices_.find(source);
    if (it == voices_.end() || it->second.channel < 0) return -1;
    const auto c = static_cast<size_t>(it->second.channel);
    return c < channelOwner_.size() && channelOwner_[c] == source ? it->second.channel : -1;
}

// Takes the first idle channel. With all 32 busy it asks for 64 and returns 32, the first new one,
// or -1 if the mixer grants another number. Ownership is left for Play to record.
int SdlAudioBackend::FreeChannel() {
    for (size_t c = 0; c < channelOwner_.size(); ++c)
        if (!Mix_Playing(static_cast<int>(c))) return static_cast<int>(c);
    const size_t more = channelOwner_.size() * 2;
    channelOwner_.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(more))), 0);
    return channelOwner_.size() == more ? static_cast<int>(more / 2) : -1;
}

// Source 0.5 with listener 0.5 gives 0.25, sent as 32 of the mixer's 128. The clamp keeps products
// above 1 at full volume.
void SdlAudioBackend::SendVolume(int channel, float volume) const {
    Mix_Volume(channel, static_cast<int>(
                            std::lround(std::clamp(volume * listenerVolume_, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::Play(const AudioSource& source) {
    if (!source.clip) return;
    Mix_Chunk* chunk = ChunkFor(source.clip);
    if (chunk == nullptr) return;
    const uint64_t key = KeyOf(source);
    int channel = ChannelOf(key);
    // A source restarts on the channel it already holds, so it is never heard twice at once.
    if (channel >= 0) Mix_HaltChannel(channel);
    if (channel < 0) channel = FreeChannel();
    if (channel < 0) return;
    // Set before playing, since the channel still carries the volume of its last sound.
    SendVolume(channel, source.EffectiveVolume());
    if (Mix_PlayChannel(channel, chunk, source.loop ? -1 : 0) < 0) return;
    channelOwner_[static_cast<size_t>(channel)] = key;
    voices_[key] = {channel, source.EffectiveVolume()};
}

void SdlAudioBackend::Stop(const AudioSource& source) {
    const int channel = ChannelOf(KeyOf(source));
    if (channel >= 0) Mix_HaltChannel(channel);
}

// The voice keeps the volume without the listener's factor, so ListenerVolume can work out the
// product afresh.
void SdlAudioBackend::Volume(const AudioSource& source, float volume) {
    const uint64_t key = KeyOf(source);
    if (auto it = voices_.find(key); it != voices_.end()) it->second.volume = volume;
    if (const int channel = ChannelOf(key); channel >= 0) SendVolume(channel, volume);
}

void SdlAudioBackend::Forget(const AudioSource& source) {
    const uint64_t key = KeyOf(source);
    if (const int channel = ChannelOf(key); channel >= 0) {
        Mix_HaltChannel(channel);
        // Without this the channel would still name a source that is gone.
        channelOwner_[static_cast<size_t>(channel)] = 0;
    }
    voices_.erase(key);
}

void SdlAudioBackend::ListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    for (const auto& [key, voice] : voices_)
        if (const int channel = ChannelOf(key); channel >= 0) SendVolume(channel, voice.volume);
}

void SdlAudioBackend::StartForCurrentScene() {
    auto audio = Open();
    if (!audio) {
        Log::Warning(fmt::format("the game plays without sound: {}", audio.error()));
        return;
    }
    // Installed before the restarts below, so that they are heard on this backend. When Open
    // fails, the backend already in place stays.
    AudioBackend::Set(std::move(audio.value()));
    if (Scene* scene = Engine::Main().CurrentScene()) {
        const std::vector<AudioSource*> sources = scene->Running<AudioSource>();
        for (AudioSource* source : sources)
            if (source->IsRunning() && source->IsPlaying()) source->Play();
    }
}

}  // namespace jw
