// The Ogg Vorbis encoder (see Writers.hpp), through libvorbisenc. The stream's serial number is fixed
// and the encoder reads no clock, so the same samples always give the same bytes.
#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

#include "Writers.hpp"

namespace jw::bake {
namespace {

constexpr int kSerialNumber = 0x6a657477;  // any fixed value; a file holds one stream
constexpr int kBlock = 4096;               // frames handed to the encoder at a time

void AppendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// The libvorbis objects of one encode, released in reverse order of their set-up.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;

    Encoder(int sampleRate, int channels, float quality) {
        vorbis_info_init(&info);
        if (vorbis_encode_init_vbr(&info, channels, sampleRate, quality) != 0) {
            vorbis_info_clear(&info);
            throw std::runtime_error("libvorbis refuses the sound's rate, channels or quality");
        }
        vorbis_comment_init(&comment);
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, kSerialNumber);
    }
    ~Encoder() {
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // The three header packets, flushed so that the audio starts on a page of its own.
    void WriteHeaders(std::vector<uint8_t>& out) {
        ogg_packet id, comments, codebooks;
        vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &codebooks);
        ogg_stream_packetin(&stream, &id);
        ogg_stream_packetin(&stream, &comments);
        ogg_stream_packetin(&stream, &codebooks);
        ogg_page page;
        while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);
    }

    // Encodes what the analysis has been given so far and appends every finished page.
    void Drain(std::vector<uint8_t>& out) {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream, &page) != 0) AppendPage(out, page);
            }
        }
    }
};

}  // namespace

std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& samples, int sampleRate, int channels,
                               float quality) {
    Encoder encoder(sampleRate, channels, quality);
    std::vector<uint8_t> out;
    encoder.WriteHeaders(out);
    const size_t frames = samples.size() / size_t(channels);
    for (size_t first = 0; first < frames; first += kBlock) {
        const size_t count = std::min<size_t>(kBlock, frames - first);
        float** buffer = vorbis_analysis_buffer(&encoder.dsp, static_cast<int>(count));
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] =
                    static_cast<float>(samples[(first + i) * size_t(channels) + size_t(c)]) / 32768.0f;
        vorbis_analysis_wrote(&encoder.dsp, static_cast<int>(count));
        encoder.Drain(out);
    }
    // The end of the stream: its last page carries the exact length, so decoders drop the padding.
    vorbis_analysis_wrote(&encoder.dsp, 0);
    encoder.Drain(out);
    return out;
}

}  // namespace jw::bake
