/*
 * Builds clips, computes their length and reads them from scene values by asset name through the
 * main AssetLibrary.
 */
#include "platform/audio/AudioClip.hpp"

#include "platform/assets/AssetCodec.hpp"
#include "platform/assets/AssetLibrary.hpp"

namespace jw {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {}

float AudioClip::Duration() const {
    if (sampleRate_ <= 0) return 0.0f;
    // Divided as double and narrowed last: 22050 frames at 44100 Hz give 0.5 seconds.
    return static_cast<float>(static_cast<double>(FrameCount()) / sampleRate_);
}

Status Codec<AudioClipPtr>::Read(const Value& v, AudioClipPtr& out, const ReadContext&) {
    return ReadAssetName(v, out, "an audio asset name",
                         [](std::string_view name) { return AssetLibrary::Main().LoadAudio(name); });
}

}  // namespace jw
