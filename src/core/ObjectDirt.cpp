/*
 * Keeps a working copy of a dirt mask for one object, with a running count of the dirt left in it.
 * The first run clones the base mask, binds the clone to the renderer's material and sums the
 * base's green channel into both total and counter. From then on stamps edit the clone and lower
 * the counter together, while the share queries compare counter with total and never read texels.
 * A separate glow value is raised in pulses and fades every frame.
 */
#include "core/ObjectDirt.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/log/Log.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/time/Clock.hpp"

namespace jw {

namespace {

constexpr const char* kDirtMask = "_DirtMask";
constexpr const char* kGlowColor = "_remainingDirtGlowColor";
constexpr float kCleanShare = 0.99f;
constexpr float kGlowSnap = 0.01f;

bool NearlyOne(float share) {
    return std::abs(share - 1.0f) <= 1e-6f * std::max(std::abs(share), 1.0f);
}

}  // namespace

void ObjectDirt::Describe(TypeBuilder<ObjectDirt>& t) {
    t.Field("dirtMaskTextureBase", &ObjectDirt::dirtMaskTextureBase).Required();
    t.Field("material", &ObjectDirt::material);
    t.Field("dirtMaskTexture", &ObjectDirt::dirtMaskTexture);
    t.Field("dirtAmountTotal", &ObjectDirt::dirtAmountTotal);
    t.Field("dirtAmount", &ObjectDirt::dirtAmount);
    t.Property<int32_t>(
        "CurrentFace", [](const ObjectDirt& d) { return d.CurrentFace(); },
        [](ObjectDirt& d, int32_t face) { d.CurrentFace(face); });
    t.Field("remainingDirtGlowColor", &ObjectDirt::remainingDirtGlowColor);
    t.Field("remainingDirtGlowAmount", &ObjectDirt::remainingDirtGlowAmount);
    t.Field("remainingDirtGlowAmountTimeSpeed", &ObjectDirt::remainingDirtGlowAmountTimeSpeed);
    t.Operation("ClearAllDirt", &ObjectDirt::ClearAllDirt);
    t.Operation("GetDirtAmount", &ObjectDirt::GetDirtAmount);
    t.Operation("GetDirtAmountPercentage", &ObjectDirt::GetDirtAmountPercentage);
    t.Operation("RemainingDirtGlow", &ObjectDirt::RemainingDirtGlow);
    t.Operation("FirstTimeRemainingDirtGlow", &ObjectDirt::FirstTimeRemainingDirtGlow);
}

void ObjectDirt::OnFirstRun() {
    const Texture* base = dirtMaskTextureBase.get();
    if (base == nullptr) {
        Log::Error("ObjectDirt.dirtMaskTextureBase is not set; this object cannot be cleaned", this);
        return;
    }
    if (!base->Readable()) {
        Log::Error(
            fmt::format("ObjectDirt.dirtMaskTextureBase '{}' is not readable; this object cannot be cleaned",
                        base->Name()),
            this);
        return;
    }
    // The shared base and the working copy both keep only what varies: for a mask, its green plane.
    dirtMaskTextureBase->MakeCompact();
    // Stamps write into this clone, so objects sharing one base asset don't clean each other and
    // the base keeps its full dirt for TotalOf.
    dirtMaskTexture = base->Clone(base->Name() + " (working copy)");
    dirtMaskTexture->Readable(true);
    dirtMaskTexture->Mipmaps(false);  // a stamp must never rebuild a mip chain
    dirtMaskTexture->Apply();
    if (auto* renderer = Get<MeshRenderer>()) {
        material = renderer->GetMaterial();
        material->SetTexture(kDirtMask, dirtMaskTexture);
    } else {
        Log::Error("ObjectDirt: its object has no MeshRenderer, so the dirt cannot be shown", this);
    }
    // Summed from the shared base, not the clone, because the cache in TotalOf is keyed by the
    // texture object and a fresh clone would miss every time.
    dirtAmountTotal = TotalOf(dirtMaskTextureBase);
    dirtAmount = dirtAmountTotal;
    Log::Info(fmt::format("dirtAmount{}", dirtAmountTotal), this);
    if (dirtAmountTotal == 0)
        Log::Warning(
            fmt::format("ObjectDirt: the base mask '{}' of '{}' holds no dirt; the object counts as clean",
                        base->Name(), Object()->Path()),
            this);
    FirstTimeRemainingDirtGlow();
}

float ObjectDirt::SumGreen(const Texture& mask) {
    // Pixel order, from 0, in single precision: the counter's later values depend on it.
    float total = 0;
    const size_t texels = static_cast<size_t>(mask.Width()) * static_cast<size_t>(mask.Height());
    if (!mask.Compact()) {
        const std::vector<uint8_t>& bytes = mask.Bytes();
        // Four bytes per texel with green second, so the greens sit at 1, 5, 9 and so on.
        for (size_t i = 1; i < bytes.size(); i += 4) total += Texture::FromByte(bytes[i]);
    } else if (const uint8_t* greens = mask.Plane(1)) {
        for (size_t i = 0; i < texels; ++i) total += Texture::FromByte(greens[i]);
    } else {
        const float green = Texture::FromByte(mask.ChannelValue(1));
        // A uniform green is still added texel by texel: one multiplication could round
        // differently from the repeated additions the other layouts make.
        for (size_t i = 0; i < texels; ++i) total += green;
    }
    return total;
}

float ObjectDirt::TotalOf(const TexturePtr& base) {
    // Objects that share a base mask share its sum: a level of fifty cars sums each mask asset once.
    struct Sum {
        std::weak_ptr<Texture> texture;
        uint64_t revision = 0;
        float total = 0;
    };
    static std::unordered_map<const Texture*, Sum> sums;
    auto it = sums.find(base.get());
    // An address can be reused after a texture is freed, so the weak pointer must still lead to
    // this very base; a changed revision also forces a new sum.
    if (it != sums.end() && it->second.texture.lock() == base && it->second.revision == base->Revision())
        return it->second.total;
    // Runs only on a miss and drops entries of dead textures. It may invalidate the iterator
    // above, so the store below looks the key up afresh.
    std::erase_if(sums, [](const auto& entry) { return entry.second.texture.expired(); });
    const float total = SumGreen(*base);
    sums[base.get()] = Sum{base, base->Revision(), total};
    return total;
}

void ObjectDirt::OnFrame() {
    // The share of the glow lost this frame: speed 2 and a 0.1 s frame give 0.2, taking 1 to 0.8
    // and then 0.64. Clamping to 1 keeps a long frame from pushing the glow below zero.
    const float t = std::clamp(Clock::Main().DeltaTime() * remainingDirtGlowAmountTimeSpeed, 0.0f, 1.0f);
    float glow = remainingDirtGlowAmount + (0.0f - remainingDirtGlowAmount) * t;
    // A proportional fade only creeps towards zero, so the tail is cut off here.
    if (glow < kGlowSnap) glow = 0;
    remainingDirtGlowAmount = std::clamp(glow, 0.0f, 1.0f);
    if (material) material->SetFloat(glowAmountParam_, remainingDirtGlowAmount);
}

void ObjectDirt::CleanDirt(Vec2 textureCoord, const TexturePtr& dirtBrush, Vec2 brushSize, int32_t hitFace,
                           float brushOpacity) {
    // Hits on a face other than the current one are dropped silently, before any other check.
    if (hitFace != currentFace_) return;
    if (!dirtMaskTexture) {
        // A gun that sprays from the moment the scene loads gets here before this object's first frame.
        if (!warnedEarlyStamp_)
            Log::Warning(
                "ObjectDirt: stamps before the dirt surface is set up (at its first frame) are ignored",
                this);
        warnedEarlyStamp_ = true;
        return;
    }
    if (!dirtBrush || !dirtBrush->Readable()) {
        Log::Error(fmt::format("ObjectDirt: the brush '{}' is missing or not readable; nothing was cleaned",
                               dirtBrush ? dirtBrush->Name() : ""),
                   this);
        return;
    }
    // DirtStamp needs a finite coordinate, since it truncates it to a texel index and NaN or
    // infinity has no integer value.
    if (!std::isfinite(textureCoord.x) || !std::isfinite(textureCoord.y)) {
        Log::Error(fmt::format("ObjectDirt: the stamp's texture coordinate ({}, {}) is not a number; nothing "
                               "was cleaned",
                               textureCoord.x, textureCoord.y),
                   this);
        return;
    }
    // The counter is passed by reference and lowered inside. A stamp that cleaned nothing returns
    // false, which spares applying the mask again.
    if (stamp_.Apply(*dirtMaskTexture, *dirtBrush, textureCoord, brushSize, brushOpacity, dirtAmount))
        ShowMask();
}

void ObjectDirt::ClearAllDirt() {
    if (!dirtMaskTexture) {
        Log::Error("ObjectDirt: ClearAllDirt before the dirt surface was set up; nothing was cleared", this);
        return;
    }
    // Every texel (0, 0, 0, 0), written as the whole mask (a compact mask then keeps no plane at all).
    dirtMaskTexture->Fill(Color{0, 0, 0, 0});
    ShowMask();
    // Set outright rather than subtracted, so no rounding remainder from earlier stamps survives
    // and GetDirtAmount gives exactly 1.
    dirtAmount = 0;
}

// Returns the share already cleaned, from 0 to 1, whereas GetDirtAmountPercentage returns what is
// left, in percent. With a total of 200 and 50 remaining they give 0.75 and 25.
float ObjectDirt::GetDirtAmount() const {
    if (!dirtMaskTexture) return 0;      // not set up yet: nothing has been cleaned
    if (dirtAmountTotal == 0) return 1;  // no dirt at all (warned at set-up)
    const float share = 1.0f - dirtAmount / dirtAmountTotal;
    // Above 99 percent the object reports fully clean: 8 left of 1000 is 0.992 and returns 1,
    // though the counter stays at 8 until something lowers it.
    if (share > kCleanShare || NearlyOne(share)) return 1;
    return share;
}

float ObjectDirt::GetDirtAmountPercentage() const {
    if (dirtAmountTotal == 0) return 0;  // nothing was there, so nothing is left
    return dirtAmount / dirtAmountTotal * 100.0f;
}

void ObjectDirt::RemainingDirtGlow() {
    if (material) material->SetColor(kGlowColor, remainingDirtGlowColor);
    // Adds to whatever glow is left, so pulses close together can pass 1 until OnFrame clamps the
    // sum.
    remainingDirtGlowAmount += 1.0f;
    if (dirtMaskTexture) ShowMask();
}

void ObjectDirt::FirstTimeRemainingDirtGlow() {
    RemainingDirtGlow();
    // The second pulse, half a second later, is requested by name, so renaming the method means
    // changing this string too.
    CallLater("RemainingDirtGlow", 0.5f);
}

// Needs the working copy to exist; callers check that first. The edits are applied before the
// texture is bound to the material again.
void ObjectDirt::ShowMask() {
    dirtMaskTexture->Apply();
    if (material) material->SetTexture(kDirtMask, dirtMaskTexture);
}

}  // namespace jw
