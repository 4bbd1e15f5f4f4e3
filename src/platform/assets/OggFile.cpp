// The Ogg Vorbis reader, through libvorbisfile; see OggFile.hpp.
#include "platform/assets/OggFile.hpp"

#include <fmt/format.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/assets/detail/FileBytes.hpp"

namespace jw {
namespace {

// The file's bytes as the decoder's data source (read through FileBytes for its size limit and its
// errors, so the decoder never touches the file system).
struct MemorySource {
    // Borrowed from ReadOgg, which keeps the vector alive until the decoder is cleared.
    const std::vector<uint8_t>* bytes;
    // Stays between 0 and the size of bytes; ReadFrom relies on that when it subtracts.
    size_t at = 0;
};

// Follows fread: the result counts whole items, not bytes, and 0 means the end. With 10 bytes
// left, a request for 3 items of 4 bytes copies all 10 and returns 2.
size_t ReadFrom(void* into, size_t size, size_t count, void* source) {
    auto* s = static_cast<MemorySource*>(source);
    const size_t wanted = size * count;
    const size_t n = std::min(wanted, s->bytes->size() - s->at);
    std::memcpy(into, s->bytes->data() + s->at, n);
    s->at += n;
    return size == 0 ? 0 : n / size;
}

// Follows fseek: 0 on success, -1 for a target outside the data, which leaves the position as it
// was. The position just past the last byte is allowed, since the decoder seeks to the end and
// asks TellIn for the length.
int SeekIn(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<MemorySource*>(source);
    const auto size = static_cast<ogg_int64_t>(s->bytes->size());
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->at)
                                                  : size;
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > size) return -1;
    s->at = static_cast<size_t>(to);
    return 0;
}

long TellIn(void* source) {
    return static_cast<long>(static_cast<MemorySource*>(source)->at);
}

// Walks the Ogg pages before decoding. The decoder itself stops quietly at a cut, handing back a
// shorter sound; a whole stream ends with a complete page marked as its last.
Status CheckPages(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0)
        return Error{"not an Ogg Vorbis file (it does not start with an Ogg page)"};
    bool ended = false;
    for (size_t at = 0; at < bytes.size();) {
        // A tail shorter than four bytes is compared only as far as it goes, so a file cut after
        // "Og" is reported below as truncated, not as corrupt.
        if (std::memcmp(&bytes[at], "OggS", std::min<size_t>(4, bytes.size() - at)) != 0)
            return Error{fmt::format("corrupt: no Ogg page starts at byte {}", at)};
        // A page header is 27 bytes, the last being the number of segments, followed by one size
        // byte per segment. When the header does not fit, 0 stands in and the next test reports
        // the cut.
        const size_t segments = at + 27 <= bytes.size() ? bytes[at + 26] : 0;
        size_t length = 27 + segments;
        if (at + length > bytes.size())
            return Error{fmt::format("truncated: the page at byte {} is cut inside its header", at)};
        // The size bytes add up to the page body: two segments of 255 and 10 give 27 + 2 + 265 =
        // 294 bytes. The test above has made sure that these bytes exist.
        for (size_t i = 0; i < segments; ++i) length += bytes[at + 27 + i];
        if (at + length > bytes.size()) {
            return Error{fmt::format("truncated: the page at byte {} needs {} bytes, {} are left", at, length,
                                     bytes.size() - at)};
        }
        // Overwritten by each page, so after the loop it tells whether the final page carries the
        // end-of-stream flag.
        ended = (bytes[at + 5] & 0x04) != 0;
        at += length;
    }
    if (!ended) return Error{"truncated: the stream stops before its last page"};
    return Status::Ok();
}

// Gives the reason only; ReadOgg puts the path in front.
std::string OpenError(int code) {
    switch (code) {
        case OV_ENOTVORBIS:
            return "not an Ogg Vorbis file (no Vorbis stream in it)";
        case OV_EBADHEADER:
            return "corrupt Ogg Vorbis file: its stream headers are invalid";
        case OV_EVERSION:
            return "an Ogg Vorbis version this reader does not know";
        default:
            return fmt::format("not a readable Ogg Vorbis file (libvorbisfile error {})", code);
    }
}

Result<SoundData> Decode(OggVorbis_File& file) {
    const vorbis_info* info = ov_info(&file, -1);
    if (info == nullptr) return Error{"the stream has no format header"};
    if (info->channels != 1 && info->channels != 2)
        return Error{fmt::format("{} channels, only mono and stereo are supported", info->channels)};
    // A chained stream may change its rate or channel count midway, and SoundData has room for
    // just one of each.
    if (ov_streams(&file) != 1)
        return Error{fmt::format("{} chained streams, only one is supported", ov_streams(&file))};
    SoundData sound{static_cast<int>(info->rate), info->channels, {}};
    char buffer[8192];
    for (int section = 0;;) {
        // Asks for little-endian, 2-byte, signed samples. A call may return less than the buffer
        // holds, so the loop runs until 0. Negative codes, including the one for a gap in the
        // data, end the load instead of being skipped.
        const long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got == 0) break;
        if (got < 0) {
            return Error{fmt::format("corrupt or cut-off audio data after {} frames (libvorbisfile error {})",
                                     sound.Frames(), got)};
        }
        // 4096 bytes add 2048 samples, or 1024 stereo frames. The address is taken after the
        // resize, which may move the storage.
        const size_t start = sound.samples.size();
        sound.samples.resize(start + size_t(got) / 2);
        std::memcpy(&sound.samples[start], buffer, size_t(got) / 2 * 2);
    }
    if (sound.samples.empty()) return Error{"the stream holds no samples"};
    if (sound.samples.size() % size_t(sound.channels) != 0) return Error{"the samples end inside a frame"};
    return sound;
}

}  // namespace

Result<SoundData> ReadOgg(const std::filesystem::path& path) {
    JW_TRY(bytes, detail::ReadFileBytes(path));
    if (Status pages = CheckPages(bytes); !pages)
        return Error{fmt::format("{}: {}", path.string(), pages.error())};
    MemorySource source{&bytes};
    // No close callback: the bytes belong to this function, so the decoder has nothing to close.
    const ov_callbacks callbacks{ReadFrom, SeekIn, nullptr, TellIn};
    OggVorbis_File file;
    if (const int opened = ov_open_callbacks(&source, &file, nullptr, 0, callbacks); opened != 0)
        return Error{fmt::format("{}: {}", path.string(), OpenError(opened))};
    Result<SoundData> sound = Decode(file);
    // Runs whether or not Decode succeeded, so Decode can return early without cleaning up. A
    // failed open needs no such call, as libvorbisfile clears its own state then.
    ov_clear(&file);
    if (!sound) return Error{fmt::format("{}: {}", path.string(), sound.error())};
    return sound;
}

}  // namespace jw
