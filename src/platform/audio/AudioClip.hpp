// An audio clip: 16-bit samples, interleaved by channel, at a sample rate. Clips are shared assets
// loaded by name through the AssetLibrary ("sounds/click.wav"); sources play them, backends mix them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Codec.hpp"

namespace jw {

class AudioClip {
  public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    const std::vector<int16_t>& Samples() const { return samples_; }
    // Samples per channel.
    size_t FrameCount() const { return channels_ > 0 ? samples_.size() / static_cast<size_t>(channels_) : 0; }
    // Seconds of sound; 0 for an empty clip.
    float Duration() const;

  private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<int16_t> samples_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

template <>
struct Codec<AudioClipPtr> {
    static constexpr const char* kName = "audio asset";
    static Status Read(const Value& v, AudioClipPtr& out, const ReadContext&);
    static Value Write(const AudioClipPtr& c) { return c ? Value(c->Name()) : Value(); }
};

}  // namespace jw
