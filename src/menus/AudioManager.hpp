// AudioManager: the music and sound switches of a scene and the volumes they stand for. The saved
// switches are 0 for on (also when never set) and 1 for off.
//
// NOTE: with sound off, set-up silences the listener, which mutes the music as well and lasts across
// scene loads until a set-up with sound on; the sound switch itself only sets the sources' volumes.
#pragma once

#include "platform/audio/AudioSource.hpp"
#include "platform/scene/MissingReferences.hpp"
#include "platform/scene/Registry.hpp"
#include "progress/GameManager.hpp"

namespace jw {

class AudioManager : public Component {
  public:
    static constexpr const char* kTypeName = "AudioManager";
    static constexpr float kMusicVolume = 0.5f;

    static void Describe(TypeBuilder<AudioManager>& t);

    void OnFirstRun() override;

    void MusicManager();
    void SoundManager();

    Ref<SceneObject> MusicButton_On;
    Ref<SceneObject> MusicButton_Off;
    Ref<SceneObject> SoundButton_On;
    Ref<SceneObject> SoundButton_Off;
    Ref<AudioSource> musicAudioSource;
    Ref<AudioSource> soundAudioSource;
    Ref<AudioSource> waterSound;
    Ref<GameManager> mgr;

  private:
    void ShowMusic(bool on);
    void ShowSound(bool on);

    MissingReferences missing_{this};
};

}  // namespace jw
