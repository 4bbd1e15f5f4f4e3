// Encoders for the baked formats; see Writers.hpp.
#include "Writers.hpp"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>

namespace jw::bake {
namespace {

// Appends raw values to the buffer, 4-byte aligned as glTF requires, and returns the new view's index.
template <typename T>
int AddView(tinygltf::Model& model, const std::vector<T>& values, int target) {
    auto& data = model.buffers[0].data;
    // Rounds the end up to a multiple of four: 6 bytes grow to 8, while 8 stay 8. This must happen
    // before the offset is read, or the view would start inside the padding.
    data.resize((data.size() + 3) & ~size_t(3), 0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = data.size();
    view.byteLength = values.size() * sizeof(T);
    view.target = target;
    const auto* bytes = reinterpret_cast<const uint8_t*>(values.data());
    data.insert(data.end(), bytes, bytes + view.byteLength);
    model.bufferViews.push_back(view);
    return static_cast<int>(model.bufferViews.size()) - 1;
}

// The view is used from its first byte. The count is in whole elements, so a VEC3 accessor over 10
// positions takes 10, not 30.
int AddAccessor(tinygltf::Model& model, int view, int componentType, int type, size_t count) {
    tinygltf::Accessor accessor;
    accessor.bufferView = view;
    accessor.componentType = componentType;
    accessor.type = type;
    accessor.count = count;
    model.accessors.push_back(accessor);
    return static_cast<int>(model.accessors.size()) - 1;
}

int AddIndices(tinygltf::Model& model, const Mesh& mesh) {
    // At 65535 vertices the highest index is 65534. That leaves 65535 unused, which glTF forbids
    // as a 16-bit index because it is the primitive restart value. Narrowing relies on every index
    // being below the vertex count; a larger one would silently wrap.
    if (mesh.positions.size() <= 65535) {
        const std::vector<uint16_t> narrow(mesh.indices.begin(), mesh.indices.end());
        const int view = AddView(model, narrow, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        return AddAccessor(model, view, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR,
                           narrow.size());
    }
    const int view = AddView(model, mesh.indices, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    return AddAccessor(model, view, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR,
                       mesh.indices.size());
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    // Shifting puts the low byte first whatever the host's byte order: 0x01020304 is written as 04
    // 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    // Reads exactly four characters and no terminator, so shorter tags need padding, as in "fmt ".
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// Whole numbers as integers and the rest to a micrometre, so 0.325f reads 0.325 rather than its exact
// binary value.
nlohmann::ordered_json ManifestNumber(float value) {
    // The magnitude test keeps the cast in range and sends infinities to the branch below.
    if (value == std::floor(value) && std::abs(value) < 1e9f) return static_cast<int64_t>(value);
    // Widening comes before scaling so the product keeps its precision: 0.325f is about
    // 0.32499999, which scales to 324999.99, rounds to 325000 and divides back to 0.325.
    return std::round(static_cast<double>(value) * 1e6) / 1e6;
}

}  // namespace

std::vector<uint8_t> EncodeGlb(const Mesh& mesh, const std::string& name) {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "jetwash_bake";
    // AddView appends to buffer 0, so it has to exist before the first view is added.
    model.buffers.emplace_back();

    std::vector<glm::vec2> flipped(mesh.uvs);
    for (glm::vec2& uv : flipped) uv.y = 1.0f - uv.y;

    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    const auto target = TINYGLTF_TARGET_ARRAY_BUFFER;
    const int position =
        AddAccessor(model, AddView(model, mesh.positions, target), TINYGLTF_COMPONENT_TYPE_FLOAT,
                    TINYGLTF_TYPE_VEC3, mesh.positions.size());
    // Starting from inverted infinities lets the first vertex set both bounds. glTF requires these
    // bounds on the POSITION accessor, and the mesh needs at least one vertex for them to be
    // finite.
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (const glm::vec3& p : mesh.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
    model.accessors[position].minValues = {lo.x, lo.y, lo.z};
    model.accessors[position].maxValues = {hi.x, hi.y, hi.z};
    primitive.attributes["POSITION"] = position;
    primitive.attributes["NORMAL"] =
        AddAccessor(model, AddView(model, mesh.normals, target), TINYGLTF_COMPONENT_TYPE_FLOAT,
                    TINYGLTF_TYPE_VEC3, mesh.normals.size());
    primitive.attributes["TEXCOORD_0"] =
        AddAccessor(model, AddView(model, flipped, target), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2,
                    flipped.size());
    primitive.indices = AddIndices(model, mesh);

    tinygltf::Mesh gltfMesh;
    gltfMesh.name = name;
    gltfMesh.primitives.push_back(primitive);
    model.meshes.push_back(gltfMesh);
    tinygltf::Node node;
    node.name = name;
    node.mesh = 0;
    model.nodes.push_back(node);
    tinygltf::Scene scene;
    scene.nodes.push_back(0);
    model.scenes.push_back(scene);
    model.defaultScene = 0;

    std::ostringstream stream;
    tinygltf::TinyGLTF writer;
    // The flags turn pretty printing off and binary GLB output on.
    writer.WriteGltfSceneToStream(&model, stream, false, true);
    const std::string bytes = stream.str();
    return {bytes.begin(), bytes.end()};
}

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate, int channels) {
    // RIFF sizes are 32-bit, so the sample data plus the header must stay below 4 GiB.
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 gives 36.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, static_cast<uint16_t>(channels));
    PutU32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second: 48000 Hz in stereo gives 48000 * 2 * 2 = 192000. The next field is the
    // size of one frame, 4 bytes in that case.
    PutU32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    PutU16(out, static_cast<uint16_t>(channels * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    // The cast keeps the two's complement bits, so -2 becomes 0xFFFE and is stored as FE FF.
    for (int16_t s : samples) PutU16(out, static_cast<uint16_t>(s));
    return out;
}

std::vector<uint8_t> EncodeManifest(const std::vector<Asset>& assets) {
    // Sorting pointers leaves the caller's order alone and avoids copying the encoded bytes.
    std::vector<const Asset*> sorted;
    for (const Asset& asset : assets) sorted.push_back(&asset);
    std::sort(sorted.begin(), sorted.end(), [](const Asset* a, const Asset* b) { return a->path < b->path; });
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
    for (const Asset* asset : sorted) {
        nlohmann::ordered_json entry = {
            {"path", asset->path}, {"kind", asset->kind}, {"bytes", asset->bytes.size()}};
        // The map iterates in name order and ordered_json keeps insertion order, so the same
        // assets give the same text. A fact named "path", "kind" or "bytes" would replace that
        // field.
        for (const auto& [name, values] : asset->facts) {
            nlohmann::ordered_json numbers = nlohmann::ordered_json::array();
            for (float v : values) numbers.push_back(ManifestNumber(v));
            entry[name] = std::move(numbers);
        }
        files.push_back(std::move(entry));
    }
    const nlohmann::ordered_json manifest = {{"generator", "jetwash_bake"}, {"files", files}};
    const std::string text = manifest.dump(2) + "\n";
    return {text.begin(), text.end()};
}

}  // namespace jw::bake
