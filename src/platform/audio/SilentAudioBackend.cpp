/*
 * Records per source what a real backend would be playing, in a map keyed by handle id. Only Play
 * creates an entry and only Forget removes one.
 */
#include "platform/audio/SilentAudioBackend.hpp"

#include "platform/audio/AudioSource.hpp"

namespace jw {

void SilentAudioBackend::Play(const AudioSource& source) {
    // Finds the old entry or makes one, so `plays` keeps counting across restarts and stops.
    Voice& v = voices_[Key(source.Id())];
    v.playing = true;
    v.loop = source.loop;
    v.volume = source.EffectiveVolume();
    ++v.plays;
}

void SilentAudioBackend::Stop(const AudioSource& source) {
    auto it = voices_.find(Key(source.Id()));
    if (it != voices_.end()) it->second.playing = false;
}

void SilentAudioBackend::Volume(const AudioSource& source, float volume) {
    auto it = voices_.find(Key(source.Id()));
    if (it != voices_.end()) it->second.volume = volume;
}

void SilentAudioBackend::Forget(const AudioSource& source) {
    voices_.erase(Key(source.Id()));
}

// The pointer stays valid until that source is forgotten, since map entries do not move.
const SilentAudioBackend::Voice* SilentAudioBackend::Find(HandleId source) const {
    auto it = voices_.find(Key(source));
    return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace jw
