// The baker's file formats: PNG through zlib (PngEncoder.cpp), binary glTF through tinygltf, PCM WAV
// by hand, Ogg Vorbis through libvorbis (OggEncoder.cpp), and the manifest. Everything encodes to bytes in memory so the output can be compared and
// written in one place.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "Image.hpp"

namespace jw::bake {

// One baked file: its path under the output folder, its kind for the manifest, its bytes, and named
// numbers the manifest passes on to scene authors (a picture's size, a mesh's bounds, a gun's nozzle).
struct Asset {
    std::string path;
    std::string kind;
    std::vector<uint8_t> bytes;
    std::map<std::string, std::vector<float>> facts;
};

// Triangle mesh in the engine's conventions: left-handed y-up space, counter-clockwise front faces seen
// from outside, v going up.
struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;
};

// Rows are written top first, as PNG stores them; the image's row 0 is the bottom. Lossless: readers
// get back every 8-bit RGBA value, though the file keeps only the channels the picture needs.
std::vector<uint8_t> EncodePng(const Image& image);

// v is flipped to glTF's downward convention (v' = 1 - v) so importers that flip it back get `mesh.uvs`.
std::vector<uint8_t> EncodeGlb(const Mesh& mesh, const std::string& name);

// 16-bit PCM; `samples` are interleaved when there is more than one channel.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate, int channels);

// Ogg Vorbis at a variable bit rate; `quality` runs from -0.1 (smallest) to 1 (best), 0.4 is about
// 128 kbit/s for stereo music. Decoders give back exactly as many frames as were encoded.
std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& samples, int sampleRate, int channels,
                               float quality);

// Lists every asset with its kind and size, sorted by path.
std::vector<uint8_t> EncodeManifest(const std::vector<Asset>& assets);

}  // namespace jw::bake
