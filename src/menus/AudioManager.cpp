/*
 * Applies the saved music and sound switches at set-up and flips them on request. Each flip reads
 * the saved value, writes the opposite one and then brings the volume and the on/off button pair
 * into line with it.
 */
#include "menus/AudioManager.hpp"

#include "platform/audio/AudioListener.hpp"

namespace jw {

namespace {

void Show(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get()) o->SetActive(shown);
}

void SetVolume(const Ref<AudioSource>& source, float volume) {
    if (AudioSource* s = source.Get()) s->Volume(volume);
}

}  // namespace

void AudioManager::Describe(TypeBuilder<AudioManager>& t) {
    t.Field("MusicButton_On", &AudioManager::MusicButton_On);
    t.Field("MusicButton_Off", &AudioManager::MusicButton_Off);
    t.Field("SoundButton_On", &AudioManager::SoundButton_On);
    t.Field("SoundButton_Off", &AudioManager::SoundButton_Off);
    t.Field("musicAudioSource", &AudioManager::musicAudioSource);
    t.Field("soundAudioSource", &AudioManager::soundAudioSource);
    t.Field("waterSound", &AudioManager::waterSound);
    t.Field("mgr", &AudioManager::mgr).Required();
    t.Operation("MusicManager", &AudioManager::MusicManager);
    t.Operation("SoundManager", &AudioManager::SoundManager);
}

void AudioManager::ShowMusic(bool on) {
    SetVolume(musicAudioSource, on ? kMusicVolume : 0.0f);
    Show(MusicButton_On, on);
    Show(MusicButton_Off, !on);
}

// Changes the buttons only, unlike ShowMusic, because set-up and the switch control the sound
// volume in different places: the listener in one, the two sources in the other.
void AudioManager::ShowSound(bool on) {
    Show(SoundButton_On, on);
    Show(SoundButton_Off, !on);
}

void AudioManager::OnFirstRun() {
    GameManager* m = missing_.Need(mgr, "mgr");
    if (m == nullptr) return;
    ShowMusic(m->MusicPref_int() == 0);
    const bool soundOn = m->SoundPref_int() == 0;
    AudioListener::Volume(soundOn ? 1.0f : 0.0f);
    ShowSound(soundOn);
}

void AudioManager::MusicManager() {
    GameManager* m = missing_.Need(mgr, "mgr");
    if (m == nullptr) return;
    const int32_t pref = m->MusicPref_int();
    // A saved value other than 0 or 1 is left alone and the press does nothing; set-up shows such
    // a value as off.
    if (pref != 0 && pref != 1) return;
    // The saved value is inverted: 1 means off, so a press on 1 stores 0 and turns the music on.
    const bool turnOn = pref == 1;
    m->MusicPref_int(turnOn ? 0 : 1);
    ShowMusic(turnOn);
}

void AudioManager::SoundManager() {
    GameManager* m = missing_.Need(mgr, "mgr");
    if (m == nullptr) return;
    const int32_t pref = m->SoundPref_int();
    if (pref != 0 && pref != 1) return;
    const bool turnOn = pref == 1;
    m->SoundPref_int(turnOn ? 0 : 1);
    const float volume = turnOn ? 1.0f : 0.0f;
    SetVolume(soundAudioSource, volume);
    SetVolume(waterSound, volume);
    ShowSound(turnOn);
}

}  // namespace jw
