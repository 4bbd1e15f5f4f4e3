/*
 * Keeps the playing state of a source by the unscaled clock and reports changes to whichever
 * backend is current. Play records the start time, and the position and the end of the clip are
 * worked out from it on demand. OnFrame then settles a finished clip and forwards volume changes,
 * so setting the volume or mute does not call the backend directly.
 */
#include "platform/audio/AudioSource.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBackend.hpp"
#include "platform/log/Log.hpp"
#include "platform/time/Clock.hpp"

namespace jw {

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip);
    // A property, not a field, so that loaded values also go through the clamping setter.
    t.Property<float>(
        "volume", [](const AudioSource& s) { return s.Volume(); },
        [](AudioSource& s, float v) { s.Volume(v); });
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("mute", &AudioSource::mute);
    t.Operation("Play", &AudioSource::Play);
    t.Operation("Stop", &AudioSource::Stop);
    t.Operation("IsPlaying", &AudioSource::IsPlaying);
}

void AudioSource::Volume(float volume) {
    if (std::isnan(volume)) {
        Log::Error(fmt::format("AudioSource: volume is not a number; it stays at {}", volume_), this);
        return;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

double AudioSource::Elapsed() const {
    return Clock::Main().UnscaledTimeD() - startTime_;
}

void AudioSource::Play() {
    if (!clip) {
        Log::Error("AudioSource has no clip to play; set its clip field", this);
        return;
    }
    if (!IsRunning()) {
        Log::Warning("AudioSource.Play on a source that is not running (hidden or disabled); it stays silent",
                     this);
        return;
    }
    playing_ = true;
    startTime_ = Clock::Main().UnscaledTimeD();
    // Remembered so that OnFrame sends a volume only when it differs from the one playback started
    // with.
    sentVolume_ = EffectiveVolume();
    AudioBackend::Current().Play(*this);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    AudioBackend::Current().Stop(*this);
}

bool AudioSource::IsPlaying() const {
    if (!playing_ || !clip) return false;
    // A looping source never runs out by time; only clearing `playing_` or the clip ends it.
    return loop || Elapsed() < clip->Duration();
}

float AudioSource::Time() const {
    if (!IsPlaying()) return 0.0f;
    const double elapsed = Elapsed();
    const double duration = clip->Duration();
    // A looping 2-second clip reads 1 after 5 seconds. The duration test keeps fmod from dividing
    // by zero on an empty clip.
    return static_cast<float>(loop && duration > 0 ? std::fmod(elapsed, duration) : elapsed);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnFrame() {
    AudioBackend& backend = AudioBackend::Current();
    // `playing_` stays set after the clip's end until this runs, or for good if the source is
    // never stopped or updated. It also catches a clip cleared while playing.
    if (playing_ && !IsPlaying()) {
        // Played out: the backend's voice has ended by itself, this only settles the state.
        playing_ = false;
        backend.Stop(*this);
    }
    if (playing_ && EffectiveVolume() != sentVolume_) {
        sentVolume_ = EffectiveVolume();
        backend.Volume(*this, sentVolume_);
    }
    backend.Update(*this);
}

void AudioSource::OnDestroy() {
    AudioBackend::Current().Forget(*this);
}

}  // namespace jw
