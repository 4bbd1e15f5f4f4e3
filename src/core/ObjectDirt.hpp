// ObjectDirt: the dirt surface of one cleanable object. It keeps a private working copy of the object's
// base dirt mask (green = dirt), shows it through the object's own material as "_DirtMask", takes the
// washer gun's brush stamps, counts the dirt that is left and reports the cleaned share; it also drives
// the remaining-dirt glow that the shader lays over the object.
#pragma once

#include <cstdint>

#include "core/DirtStamp.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Texture.hpp"
#include "platform/scene/Registry.hpp"

namespace jw {

class ObjectDirt : public Component {
  public:
    static constexpr const char* kTypeName = "ObjectDirt";
    static void Describe(TypeBuilder<ObjectDirt>& t);

    // Set-up: the working mask, the material, the dirt total and the first glow.
    void OnFirstRun() override;
    // The glow fades every frame.
    void OnFrame() override;

    // Stamps `dirtBrush` at `textureCoord` (0..1 across the mask) over `brushSize` mask texels, if
    // `hitFace` is the face being cleaned.
    void CleanDirt(Vec2 textureCoord, const TexturePtr& dirtBrush, Vec2 brushSize, int32_t hitFace,
                   float brushOpacity);
    // Makes the whole mask clean at once.
    void ClearAllDirt();
    // The cleaned share, 0..1 (1 once practically clean). Despite the name it is not the dirt.
    float GetDirtAmount() const;
    // The dirt that is left, as a percentage of the total.
    float GetDirtAmountPercentage() const;
    // One glow flash.
    void RemainingDirtGlow();
    // One glow flash now and another half a second of game time later.
    void FirstTimeRemainingDirtGlow();

    int32_t CurrentFace() const { return currentFace_; }
    void CurrentFace(int32_t face) { currentFace_ = face; }

    TexturePtr dirtMaskTextureBase;
    MaterialPtr material;
    TexturePtr dirtMaskTexture;
    float dirtAmountTotal = 0;
    float dirtAmount = 0;
    Color remainingDirtGlowColor;
    float remainingDirtGlowAmount = 0;
    float remainingDirtGlowAmountTimeSpeed = 0;

  private:
    void ShowMask();
    static float SumGreen(const Texture& mask);
    // The sum of a base mask's green, computed once per base mask asset (and again only if it is written).
    static float TotalOf(const TexturePtr& base);

    int32_t currentFace_ = 0;
    bool warnedEarlyStamp_ = false;
    DirtStamp stamp_;
    MaterialFloat glowAmountParam_{"_remainingDirtGlowAmount"};  // set every frame, as the glow fades
};

}  // namespace jw
