/*
 * Holds the process-wide listener volume and passes each accepted change to the current backend.
 */
#include "platform/audio/AudioListener.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBackend.hpp"
#include "platform/log/Log.hpp"

namespace jw {

namespace {
float& Global() {
    static float volume = 1.0f;
    return volume;
}
}  // namespace

float AudioListener::Volume() {
    return Global();
}

void AudioListener::Volume(float volume) {
    // Tested first because std::clamp would let a NaN through and it would reach the backend.
    if (std::isnan(volume)) {
        Log::Error("AudioListener: volume is not a number; it stays at " + fmt::format("{}", Global()));
        return;
    }
    Global() = std::clamp(volume, 0.0f, 1.0f);
    AudioBackend::Current().ListenerVolume(Global());
}

}  // namespace jw
