// Where sounds actually go. Sources keep their own state (playing, position) and tell the backend what
// happens; the backend makes it audible. Headless runs use the silent backend, which only records the
// same state; the window installs a mixing backend with AudioBackend::Set at start-up.
//
// A backend keys what it keeps by the source's handle id (AudioSource::Id()); a source that goes away
// calls Forget, so ids never go stale inside a backend.
#pragma once

#include <memory>

namespace jw {

class AudioSource;

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // Starts the source's clip from the beginning, restarting it if it is already playing. The source's
    // clip, loop flag and EffectiveVolume() are set when this is called.
    virtual void Play(const AudioSource& source) = 0;
    virtual void Stop(const AudioSource& source) = 0;
    // The source's effective volume (its volume, 0 when muted) changed while it plays.
    virtual void Volume(const AudioSource& source, float volume) = 0;
    // Once per frame for every running source, playing or not (streaming backends refill here).
    virtual void Update(const AudioSource& source) = 0;
    // The source is being destroyed: stop it and drop whatever was kept for it.
    virtual void Forget(const AudioSource& source) = 0;
    // The global volume every source is multiplied by, 0..1.
    virtual void ListenerVolume(float volume) = 0;

    // The backend in use; the silent one until another is set.
    static AudioBackend& Current();
    // Installs a backend (null: back to a silent one) and hands it the listener volume. Sources that
    // are playing keep playing in their own state; call Play again to hear them on the new backend.
    static void Set(std::unique_ptr<AudioBackend> backend);
};

}  // namespace jw
