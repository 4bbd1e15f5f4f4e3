// Reading Ogg Vorbis files (the long sounds, the music): decoded whole into the same 16-bit samples a
// WAV file gives, so clips, the silent headless audio and tests treat both alike.
#pragma once

#include <filesystem>

#include "platform/assets/WavFile.hpp"
#include "platform/base/Result.hpp"

namespace jw {

// One logical Vorbis stream, mono or stereo, decoded to the end; the length is exactly the encoded
// one. Errors name the file and what is wrong (not Ogg Vorbis, corrupt or cut-off data, no samples).
Result<SoundData> ReadOgg(const std::filesystem::path& path);

}  // namespace jw
