// Reading 16-bit PCM WAV files: the silent headless audio needs their length, and tests their content.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/base/Result.hpp"

namespace jw {

// Interleaved 16-bit samples: with two channels, left and right alternate.
struct SoundData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;

    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    double DurationSeconds() const { return sampleRate > 0 ? double(Frames()) / sampleRate : 0.0; }
};

// A strict reader: RIFF/WAVE with a plain PCM fmt chunk (format 1), 16 bits, mono or stereo, and a data
// chunk holding whole frames; other chunks are skipped. Errors name the file and what is wrong.
Result<SoundData> ReadWav(const std::filesystem::path& path);

}  // namespace jw
