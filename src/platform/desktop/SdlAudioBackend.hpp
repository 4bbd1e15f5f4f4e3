// The audible backend: SDL2_mixer plays each source's clip on a mixer channel of its own, once or
// looping, at the source's volume times the listener's. A clip is read from its file with the mixer's
// own loader (WAV or OGG), or, for a clip that has no file, converted from its samples; either way it
// is loaded once and kept while the clip exists.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/base/Result.hpp"

struct Mix_Chunk;

namespace jw {

class SdlAudioBackend : public AudioBackend {
  public:
    // Opens the audio device; the error says why there is no sound (the game then stays silent).
    static Result<std::unique_ptr<SdlAudioBackend>> Open();
    // Opens the device and makes it the game's backend; sources of the current scene that started on
    // the silent backend while it loaded start again to be heard. Without a device the game stays
    // silent and says why.
    static void StartForCurrentScene();
    struct Key {};
    explicit SdlAudioBackend(Key);
    ~SdlAudioBackend() override;

    void Play(const AudioSource& source) override;
    void Stop(const AudioSource& source) override;
    void Volume(const AudioSource& source, float volume) override;
    void Update(const AudioSource&) override {}
    void Forget(const AudioSource& source) override;
    void ListenerVolume(float volume) override;

  private:
    struct Clip {
        std::weak_ptr<AudioClip> source;
        Mix_Chunk* chunk = nullptr;    // owned; freed with Mix_FreeChunk
        std::vector<uint8_t> samples;  // the chunk's memory when it was converted here
    };
    struct Voice {
        int channel = -1;
        float volume = 1;
    };

    Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
    Result<Clip> Load(const AudioClipPtr& clip);
    // The channel this source is playing on, or -1 when it has lost it (finished and reused).
    int ChannelOf(uint64_t source) const;
    int FreeChannel();
    void SendVolume(int channel, float volume) const;
    void FreeClips();

    std::map<const AudioClip*, Clip> clips_;
    std::map<uint64_t, Voice> voices_;
    std::vector<uint64_t> channelOwner_;  // the source each channel last played for
    std::set<std::string> reported_;
    float listenerVolume_ = 1;
};

}  // namespace jw
