#include "platform/audio/AudioClip.hpp"

#include "platform/assets/AssetLibrary.hpp"

namespace jw {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {}

float AudioClip::Duration() const {
    if (sampleRate_ <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(FrameCount()) / sampleRate_);
}

Status Codec<AudioClipPtr>::Read(const Value& v, AudioClipPtr& out, const ReadContext&) {
    if (v.IsNull()) {
        out = nullptr;
        return {};
    }
    if (v.GetKind() != Value::Kind::String) return codec::Mismatch("an audio asset name", v);
    auto clip = AssetLibrary::Main().LoadAudio(v.AsString());
    if (!clip) return Error{clip.error()};
    out = std::move(clip.value());
    return {};
}

}  // namespace jw
