/*
 * Keeps the one backend in use for the whole process, starting with a silent one.
 */
#include "platform/audio/AudioBackend.hpp"

#include "platform/audio/AudioListener.hpp"
#include "platform/audio/SilentAudioBackend.hpp"

namespace jw {

namespace {
std::unique_ptr<AudioBackend>& Slot() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
    return backend;
}
}  // namespace

AudioBackend& AudioBackend::Current() {
    return *Slot();
}

void AudioBackend::Set(std::unique_ptr<AudioBackend> backend) {
    Slot() = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    // A new backend does not know the global volume, so it is told before sources use it.
    Slot()->ListenerVolume(AudioListener::Volume());
}

}  // namespace jw
