// Shared fixtures for the asset tests; see AssetFixtures.hpp.
#include "AssetFixtures.hpp"

#include <unistd.h>

#include <array>
#include <atomic>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace jw::test {
namespace fs = std::filesystem;

fs::path BakedPath(const std::string& relative) {
    return fs::path(JETWASH_BAKED_ASSETS) / relative;
}

void AssetFileTest::SetUp() {
    static std::atomic<int> counter{0};
    dir_ = fs::temp_directory_path() /
           ("jetwash_assets_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
}

void AssetFileTest::TearDown() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

fs::path AssetFileTest::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const fs::path path = dir_ / name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace {

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void PutLittle32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void PutLittle16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutText(std::vector<uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PngChunk(std::vector<uint8_t>& out, const std::string& type, const std::vector<uint8_t>& data) {
    PutBig32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    PutText(out, type);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, Crc32(&out[start], out.size() - start));
}

std::vector<uint8_t> Header(uint32_t width, uint32_t height) {
    std::vector<uint8_t> header;
    PutBig32(header, width);
    PutBig32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    return header;
}

const std::vector<uint8_t> kPngSignature = {137, 80, 78, 71, 13, 10, 26, 10};

}  // namespace

std::vector<uint8_t> BuildPng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgbaTopFirst) {
    std::vector<uint8_t> raw;
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        const auto row = rgbaTopFirst.begin() + static_cast<std::ptrdiff_t>(y * width * 4);
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(width * 4));
    }
    std::vector<uint8_t> zlib = {0x78, 0x01};
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const auto length = static_cast<uint16_t>(std::min<size_t>(65535, raw.size() - at));
        zlib.push_back(at + length >= raw.size() ? 1 : 0);
        PutLittle16(zlib, length);
        PutLittle16(zlib, static_cast<uint16_t>(~length));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) a = (a + byte) % 65521, b = (b + a) % 65521;
    PutBig32(zlib, b << 16 | a);

    std::vector<uint8_t> png = kPngSignature;
    PngChunk(png, "IHDR", Header(width, height));
    PngChunk(png, "IDAT", zlib);
    PngChunk(png, "IEND", {});
    return png;
}

std::vector<uint8_t> BuildPngHeader(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = kPngSignature;
    PngChunk(png, "IHDR", Header(width, height));
    PngChunk(png, "IEND", {});
    return png;
}

namespace {

template <typename T>
nlohmann::json AppendView(std::vector<uint8_t>& bin, nlohmann::json& views, const std::vector<T>& values) {
    const size_t offset = bin.size();
    const auto* bytes = reinterpret_cast<const uint8_t*>(values.data());
    bin.insert(bin.end(), bytes, bytes + values.size() * sizeof(T));
    while (bin.size() % 4) bin.push_back(0);
    views.push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(T)}});
    return views.size() - 1;
}

}  // namespace

namespace {

// The glTF JSON of `content` and, in `bin`, its binary buffer.
nlohmann::json GltfJson(const GlbContent& content, std::vector<uint8_t>& bin) {
    nlohmann::json views = nlohmann::json::array(), accessors = nlohmann::json::array();
    nlohmann::json attributes = nlohmann::json::object();
    const auto accessor = [&](auto& values, const char* type, int components, int componentType, int count) {
        const int real = static_cast<int>(values.size()) / components;
        accessors.push_back({{"bufferView", AppendView(bin, views, values)},
                             {"componentType", componentType},
                             {"type", type},
                             {"count", count < 0 ? real : count}});
        return accessors.size() - 1;
    };
    if (content.position)
        attributes["POSITION"] = accessor(content.positions, "VEC3", 3, 5126, content.positionCount);
    if (!content.normals.empty())
        attributes["NORMAL"] = accessor(content.normals, "VEC3", 3, 5126, content.normalCount);
    if (!content.uvs.empty()) attributes["TEXCOORD_0"] = accessor(content.uvs, "VEC2", 2, 5126, -1);
    nlohmann::json primitive = {{"attributes", attributes}, {"mode", content.mode}};
    if (!content.indices.empty()) primitive["indices"] = accessor(content.indices, "SCALAR", 1, 5123, -1);

    nlohmann::json gltf = {{"asset", {{"version", "2.0"}}},
                           {"buffers", {{{"byteLength", bin.size()}}}},
                           {"bufferViews", views},
                           {"accessors", accessors}};
    if (content.mesh) gltf["meshes"] = {{{"primitives", {primitive}}}};
    if (!content.bufferUri.empty()) gltf["buffers"][0]["uri"] = content.bufferUri;
    return gltf;
}

}  // namespace

std::vector<uint8_t> BuildGlbBuffer(const GlbContent& content) {
    std::vector<uint8_t> bin;
    GltfJson(content, bin);
    return bin;
}

std::vector<uint8_t> BuildGlb(const GlbContent& content) {
    std::vector<uint8_t> bin;
    std::string json = GltfJson(content, bin).dump();
    while (json.size() % 4) json += ' ';

    std::vector<uint8_t> glb;
    PutText(glb, "glTF");
    PutLittle32(glb, 2);
    const bool external = !content.bufferUri.empty();
    PutLittle32(glb, static_cast<uint32_t>(12 + 8 + json.size() + (external ? 0 : 8 + bin.size())));
    PutLittle32(glb, static_cast<uint32_t>(json.size()));
    PutText(glb, "JSON");
    PutText(glb, json);
    if (external) return glb;
    PutLittle32(glb, static_cast<uint32_t>(bin.size()));
    PutText(glb, std::string("BIN\0", 4));
    glb.insert(glb.end(), bin.begin(), bin.end());
    return glb;
}

std::vector<uint8_t> BuildWav(const WavContent& content) {
    std::vector<uint8_t> format, data, body;
    PutLittle16(format, content.formatTag);
    PutLittle16(format, content.channels);
    PutLittle32(format, content.sampleRate);
    PutLittle32(format, content.sampleRate * content.channels * content.bits / 8);
    PutLittle16(format, static_cast<uint16_t>(content.channels * content.bits / 8));
    PutLittle16(format, content.bits);
    for (int16_t s : content.samples) PutLittle16(data, static_cast<uint16_t>(s));
    const auto chunk = [&](const std::string& id, const std::vector<uint8_t>& content) {
        PutText(body, id);
        PutLittle32(body, static_cast<uint32_t>(content.size()));
        body.insert(body.end(), content.begin(), content.end());
        if (content.size() % 2) body.push_back(0);
    };
    if (content.dataBeforeFormat) chunk("data", data);
    chunk("fmt ", format);
    if (content.extraChunk) chunk("LIST", {'I', 'N', 'F', 'O', 'x'});
    if (!content.dataBeforeFormat) chunk("data", data);

    std::vector<uint8_t> wav;
    PutText(wav, "RIFF");
    PutLittle32(wav, static_cast<uint32_t>(4 + body.size()));
    PutText(wav, "WAVE");
    wav.insert(wav.end(), body.begin(), body.end());
    return wav;
}

}  // namespace jw::test
