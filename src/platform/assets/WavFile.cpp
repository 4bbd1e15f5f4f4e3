// The WAV reader; see WavFile.hpp.
#include "platform/assets/WavFile.hpp"

#include <fmt/format.h>

#include <cstring>
#include <optional>
#include <string>

#include "platform/assets/detail/FileBytes.hpp"

namespace jw {
namespace {

struct Format {
    int channels;
    int sampleRate;
};

// The caller has already checked that `length` bytes are readable at `p`; the test for 16 covers
// every fixed offset read below, the last being the two bytes at 14.
Result<Format> ParseFormat(const uint8_t* p, uint32_t length) {
    if (length < 16) return Error{fmt::format("the fmt chunk is {} bytes, at least 16 are needed", length)};
    const uint16_t tag = detail::LittleEndian16(p), channels = detail::LittleEndian16(p + 2);
    const uint32_t rate = detail::LittleEndian32(p + 4), byteRate = detail::LittleEndian32(p + 8);
    const uint16_t blockAlign = detail::LittleEndian16(p + 12), bits = detail::LittleEndian16(p + 14);
    if (tag != 1) return Error{fmt::format("not plain PCM (format tag {})", tag)};
    if (bits != 16) return Error{fmt::format("{}-bit samples, only 16-bit PCM is supported", bits)};
    if (channels != 1 && channels != 2) {
        return Error{fmt::format("{} channels, only mono and stereo are supported", channels)};
    }
    if (rate == 0 || rate > 384000) return Error{fmt::format("unsupported sample rate {} Hz", rate)};
    // Both fields follow from the others, so a mismatch means the header contradicts itself.
    // Stereo at 44100 Hz needs a block of 4 bytes and 176400 bytes per second.
    if (blockAlign != channels * 2 || byteRate != rate * blockAlign) {
        return Error{"the fmt chunk's block size or byte rate does not match its channels and rate"};
    }
    return Format{channels, static_cast<int>(rate)};
}

Result<SoundData> Parse(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return Error{"not a WAV file (no RIFF/WAVE header)"};
    }
    // The size field leaves out the 8 bytes holding the tag and the field itself. The sum is
    // 64-bit so that a size near 4 GiB cannot wrap to a small number and pass the test below.
    const uint64_t end = uint64_t(detail::LittleEndian32(bytes.data() + 4)) + 8;
    if (end > bytes.size()) {
        return Error{
            fmt::format("truncated: the header promises {} bytes, the file has {}", end, bytes.size())};
    }
    std::optional<Format> format;
    // Chunks start after the 12-byte RIFF/WAVE header. Fewer than 8 bytes left cannot hold a chunk
    // header, so they end the walk without an error of their own.
    for (uint64_t at = 12; at + 8 <= end;) {
        const std::string id(reinterpret_cast<const char*>(&bytes[at]), 4);
        const uint32_t length = detail::LittleEndian32(&bytes[at + 4]);
        const uint8_t* body = &bytes[at + 8];
        if (at + 8 + length > end) {
            return Error{fmt::format("truncated: the {} chunk at byte {} needs {} bytes, {} are left", id, at,
                                     length, end - at - 8)};
        }
        if (id == "fmt ") {
            Result<Format> parsed = ParseFormat(body, length);
            if (!parsed) return Error{parsed.error()};
            format = *parsed;
        } else if (id == "data") {
            // The channel count is needed to check and label the samples, so the order of these
            // two chunks matters.
            if (!format) return Error{"the data chunk comes before the fmt chunk"};
            // A stereo frame is 4 bytes: 12 bytes make 3 frames, 10 are refused. A length of 0
            // passes and gives a sound with no samples.
            if (length % (2 * uint32_t(format->channels)) != 0) {
                return Error{
                    fmt::format("the data chunk's {} bytes are not a whole number of frames", length)};
            }
            SoundData sound{format->sampleRate, format->channels, std::vector<int16_t>(length / 2)};
            for (size_t i = 0; i < sound.samples.size(); ++i) {
                sound.samples[i] = static_cast<int16_t>(detail::LittleEndian16(body + 2 * i));
            }
            // The first data chunk ends the walk; whatever follows it is not looked at.
            return sound;
        }
        // A 5-byte chunk advances 8 + 5 + 1 = 14 bytes. If the last chunk lacks its padding byte,
        // `at` lands past `end` and the loop simply stops.
        at += 8 + uint64_t(length) + (length & 1);  // chunks are padded to an even size
    }
    return Error{format ? "no data chunk" : "no fmt chunk"};
}

}  // namespace

Result<SoundData> ReadWav(const std::filesystem::path& path) {
    JW_TRY(bytes, detail::ReadFileBytes(path));
    // Parse knows nothing of the path, so its errors get it here; those from ReadFileBytes already
    // carry it.
    Result<SoundData> sound = Parse(bytes);
    if (!sound) return Error{fmt::format("{}: {}", path.string(), sound.error())};
    return sound;
}

}  // namespace jw
