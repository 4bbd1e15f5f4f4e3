// A sound emitter on a scene object: plays its clip once or looping, at a volume. The source keeps the
// authoritative state (playing, position in unscaled time, so pausing the game's time does not cut a
// click short) and tells the AudioBackend, which makes it heard or, headless, stays silent.
#pragma once

#include "platform/audio/AudioClip.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Registry.hpp"

namespace jw {

class AudioSource : public Component {
  public:
    static constexpr const char* kTypeName = "AudioSource";
    AudioClipPtr clip;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

    static void Describe(TypeBuilder<AudioSource>& t);

    // 0..1; values outside are clamped.
    float Volume() const { return volume_; }
    void Volume(float volume);
    // What the backend should play at: the volume, or 0 when muted. The listener volume is the
    // backend's to apply.
    float EffectiveVolume() const { return mute ? 0.0f : volume_; }

    // Starts the clip from the beginning (again, if it is playing).
    void Play();
    void Stop();
    // Until the clip's length has passed in unscaled time; while it is stopped, never; looping, until
    // stopped.
    bool IsPlaying() const;
    // Seconds into the clip; 0 when not playing.
    float Time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnDestroy() override;

  private:
    double Elapsed() const;

    float volume_ = 1;
    bool playing_ = false;
    double startTime_ = 0;
    float sentVolume_ = 1;  // last effective volume the backend was told
};

}  // namespace jw
