#include "core/JetSounds.hpp"

#include "core/JetAim.hpp"
#include "core/ObjectDirt.hpp"
#include "core/WasherGun.hpp"
#include "platform/audio/AudioSource.hpp"

namespace jw {

void JetSounds::Describe(TypeBuilder<JetSounds>& t) {
    t.Field("gun", &JetSounds::gun).Required();
    t.Field("aim", &JetSounds::aim);
    t.Field("hiss", &JetSounds::hiss);
    t.Field("chime", &JetSounds::chime);
    t.Field("hissClip", &JetSounds::hissClip);
    t.Field("scourClip", &JetSounds::scourClip);
}

void JetSounds::OnFrame() {
    const WasherGun* g = missing_.Need(gun, "gun");
    if (g == nullptr) return;
    const JetAim* a = aim.Get();
    Hiss(g->isPlayParticle, a != nullptr && a->DirtInReach());
    Chime(*g);
}

void JetSounds::OnDisable() {
    if (AudioSource* h = hiss.Get(); h != nullptr && h->IsPlaying()) h->Stop();
}

void JetSounds::Hiss(bool spraying, bool onDirt) {
    AudioSource* h = hiss.Get();
    if (h == nullptr) return;
    if (!spraying) {
        if (h->IsPlaying()) h->Stop();
        return;
    }
    // The clip changes only when the surface does, so the loop does not restart every frame.
    const AudioClipPtr& wanted = onDirt && scourClip ? scourClip : (hissClip ? hissClip : h->clip);
    if (wanted != h->clip) {
        h->clip = wanted;
        h->Stop();
    }
    if (!h->IsPlaying()) h->Play();
}

// An object snaps clean when its remaining dirt drops to nothing: the gun clears it whole once it is
// practically clean.
void JetSounds::Chime(const WasherGun& g) {
    ObjectDirt* dirt = g.objectDirt.Get();
    if (dirt != watched_.Get()) {
        watched_ = dirt;
        watchedWasDirty_ = dirt != nullptr && dirt->dirtAmount > 0;
        return;
    }
    if (dirt == nullptr) return;
    const bool dirty = dirt->dirtAmount > 0;
    if (watchedWasDirty_ && !dirty)
        if (AudioSource* c = chime.Get()) c->Play();
    watchedWasDirty_ = dirty;
}

}  // namespace jw
