// JetSounds: what the water sounds like where it lands. While the gun sprays, a hiss loops; it turns
// lower and grittier while the water scours a dirty surface (the clip changes and the pitch of the
// mix with it), and a chime rings once each time the object the gun works on snaps clean.
#pragma once

#include "platform/audio/AudioClip.hpp"
#include "platform/scene/MissingReferences.hpp"
#include "platform/scene/Registry.hpp"

namespace jw {

class AudioSource;
class JetAim;
class ObjectDirt;
class WasherGun;

class JetSounds : public Component {
  public:
    static constexpr const char* kTypeName = "JetSounds";
    static void Describe(TypeBuilder<JetSounds>& t);

    void OnFrame() override;
    void OnDisable() override;

    Ref<WasherGun> gun;
    Ref<JetAim> aim;
    Ref<AudioSource> hiss;
    Ref<AudioSource> chime;
    AudioClipPtr hissClip;   // the water in the air or on a clean surface
    AudioClipPtr scourClip;  // the water on dirt

  private:
    void Hiss(bool spraying, bool onDirt);
    void Chime(const WasherGun& g);

    MissingReferences missing_{this};
    Ref<ObjectDirt> watched_;  // the object whose snap to clean the chime waits for
    bool watchedWasDirty_ = false;
};

}  // namespace jw
