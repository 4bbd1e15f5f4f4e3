// The headless audio backend: no sound, only the state a mixing backend would have, so tests and the
// automation driver can ask what would be heard.
#pragma once

#include <cstdint>
#include <map>

#include "platform/audio/AudioBackend.hpp"
#include "platform/base/Handle.hpp"

namespace jw {

class SilentAudioBackend : public AudioBackend {
  public:
    struct Voice {
        bool playing = false;
        bool loop = false;
        float volume = 1;
        int plays = 0;  // how many times Play started it
    };

    void Play(const AudioSource& source) override;
    void Stop(const AudioSource& source) override;
    void Volume(const AudioSource& source, float volume) override;
    void Update(const AudioSource&) override {}
    void Forget(const AudioSource& source) override;
    void ListenerVolume(float volume) override { listenerVolume_ = volume; }

    // Null when the backend has never heard of the source (or it was forgotten).
    const Voice* Find(HandleId source) const;
    float ListenerVolume() const { return listenerVolume_; }
    size_t VoiceCount() const { return voices_.size(); }

  private:
    static uint64_t Key(HandleId id) { return (static_cast<uint64_t>(id.generation) << 32) | id.slot; }

    std::map<uint64_t, Voice> voices_;
    float listenerVolume_ = 1;
};

}  // namespace jw
