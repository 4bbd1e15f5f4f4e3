// glTF reading through tinygltf; see MeshFile.hpp. Everything tinygltf hands over is checked against
// its buffers before it is read, so a damaged file gives an error, never a read out of bounds.
#include "platform/assets/MeshFile.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <string>

#include "platform/assets/detail/FileBytes.hpp"

// The one compiled copy of tinygltf in the engine library. Meshes are all it is used for, so it is built
// without its image hooks; no other file of the library may include tiny_gltf.h with other options.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

namespace jw {
namespace {

// Embedded pictures are skipped: textures come from their own files.
bool IgnoreImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
                 void*) {
    return true;
}

// Where an accessor's elements are: the first one and the distance between them, checked to lie inside
// the buffer.
struct Elements {
    const uint8_t* first = nullptr;
    size_t stride = 0;
    size_t count = 0;
};

Result<Elements> Locate(const tinygltf::Model& model, int index, const std::string& what) {
    if (index < 0 || index >= static_cast<int>(model.accessors.size())) {
        return Error{fmt::format("{} refers to accessor {}, which does not exist", what, index)};
    }
    const tinygltf::Accessor& accessor = model.accessors[size_t(index)];
    if (accessor.sparse.isSparse)
        return Error{fmt::format("{} is a sparse accessor, which is not supported", what)};
    const int view = accessor.bufferView;
    if (view < 0 || view >= static_cast<int>(model.bufferViews.size())) {
        return Error{fmt::format("{} has no buffer view", what)};
    }
    const tinygltf::BufferView& bufferView = model.bufferViews[size_t(view)];
    if (bufferView.buffer < 0 || bufferView.buffer >= static_cast<int>(model.buffers.size())) {
        return Error{fmt::format("{}: buffer view {} refers to a missing buffer", what, view)};
    }
    const auto& data = model.buffers[size_t(bufferView.buffer)].data;
    const int componentBytes = tinygltf::GetComponentSizeInBytes(uint32_t(accessor.componentType));
    const int components = tinygltf::GetNumComponentsInType(uint32_t(accessor.type));
    if (componentBytes <= 0 || components <= 0)
        return Error{fmt::format("{} has an unknown element type", what)};
    const size_t elementSize = size_t(componentBytes) * size_t(components);
    const size_t stride = bufferView.byteStride ? bufferView.byteStride : elementSize;
    // Each test bounds the next one's terms, so none of the sums can overflow.
    const bool inside =
        bufferView.byteOffset <= data.size() &&
        bufferView.byteLength <= data.size() - bufferView.byteOffset &&
        accessor.byteOffset <= bufferView.byteLength && stride >= elementSize && stride <= 256 &&
        accessor.count <= bufferView.byteLength &&
        (accessor.count == 0 ||
         accessor.byteOffset + stride * (accessor.count - 1) + elementSize <= bufferView.byteLength);
    if (!inside) {
        return Error{fmt::format("{} lies outside its buffer ({} elements from byte {} of a {}-byte view)",
                                 what, accessor.count, accessor.byteOffset, bufferView.byteLength)};
    }
    return Elements{data.data() + bufferView.byteOffset + accessor.byteOffset, stride, accessor.count};
}

// Reads N float components per element; normalised unsigned bytes and shorts are widened, as glTF
// allows for texture coordinates.
template <int N>
Result<std::vector<glm::vec<N, float>>> ReadFloats(const tinygltf::Model& model, int index,
                                                   const std::string& what) {
    JW_TRY(elements, Locate(model, index, what));
    const tinygltf::Accessor& accessor = model.accessors[size_t(index)];
    const int type = accessor.componentType;
    const bool widened = accessor.normalized && (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                                                 type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
    if (tinygltf::GetNumComponentsInType(uint32_t(accessor.type)) != N ||
        (type != TINYGLTF_COMPONENT_TYPE_FLOAT && !widened)) {
        return Error{fmt::format("{} must hold {} floats per vertex", what, N)};
    }
    std::vector<glm::vec<N, float>> out(elements.count);
    for (size_t i = 0; i < elements.count; ++i) {
        const uint8_t* p = elements.first + i * elements.stride;
        for (int c = 0; c < N; ++c) {
            if (type == TINYGLTF_COMPONENT_TYPE_FLOAT) {
                std::memcpy(&out[i][c], p + 4 * c, 4);
            } else if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
                out[i][c] = static_cast<float>(p[c]) / 255.0f;
            } else {
                uint16_t value;
                std::memcpy(&value, p + 2 * c, 2);
                out[i][c] = static_cast<float>(value) / 65535.0f;
            }
        }
    }
    return out;
}

Result<std::vector<uint32_t>> ReadIndices(const tinygltf::Model& model, int index) {
    JW_TRY(elements, Locate(model, index, "the index accessor"));
    const tinygltf::Accessor& accessor = model.accessors[size_t(index)];
    const int size = accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
                     : accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                     : accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT   ? 4
                                                                                        : 0;
    if (size == 0 || accessor.type != TINYGLTF_TYPE_SCALAR) {
        return Error{"indices must be unsigned 8-, 16- or 32-bit scalars"};
    }
    std::vector<uint32_t> out(elements.count);
    for (size_t i = 0; i < elements.count; ++i) {
        const uint8_t* p = elements.first + i * elements.stride;
        out[i] = size == 1 ? p[0] : size == 2 ? detail::LittleEndian16(p) : detail::LittleEndian32(p);
    }
    return out;
}

const char* ModeName(int mode) {
    static const char* const kNames[] = {"points",    "lines",          "line loop",   "line strip",
                                         "triangles", "triangle strip", "triangle fan"};
    return mode >= 0 && mode < 7 ? kNames[mode] : "unknown";
}

// Area-weighted vertex normals, on the side from which each triangle is counter-clockwise.
std::vector<glm::vec3> SmoothNormals(const MeshData& mesh) {
    std::vector<glm::vec3> normals(mesh.positions.size(), glm::vec3(0));
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]];
        const glm::vec3 c = mesh.positions[mesh.indices[t + 2]];
        const glm::vec3 face = glm::cross(c - a, b - a);  // left-handed: see OrientTriangles in the baker
        for (size_t k = 0; k < 3; ++k) normals[mesh.indices[t + k]] += face;
    }
    for (glm::vec3& n : normals) {
        const float length = glm::length(n);
        n = length > 0 ? n / length : glm::vec3(0, 1, 0);
    }
    return normals;
}

int Attribute(const tinygltf::Primitive& primitive, const char* name) {
    const auto it = primitive.attributes.find(name);
    return it == primitive.attributes.end() ? -1 : it->second;
}

// POSITION, then NORMAL and TEXCOORD_0 where present, which must have one entry per position.
Status ReadVertices(const tinygltf::Model& model, const tinygltf::Primitive& primitive, MeshData& mesh) {
    JW_TRY(positions, ReadFloats<3>(model, Attribute(primitive, "POSITION"), "POSITION"));
    mesh.positions = std::move(positions);
    const size_t count = mesh.positions.size();
    for (size_t i = 0; i < count; ++i) {
        const glm::vec3& p = mesh.positions[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            return Error{fmt::format("POSITION of vertex {} is not a finite number", i)};
        }
    }
    const auto mismatch = [&](const char* name, size_t n) {
        return Error{fmt::format("mismatched accessor counts: POSITION has {}, {} has {}", count, name, n)};
    };
    if (const int normals = Attribute(primitive, "NORMAL"); normals >= 0) {
        JW_TRY(read, ReadFloats<3>(model, normals, "NORMAL"));
        if (read.size() != count) return mismatch("NORMAL", read.size());
        mesh.normals = std::move(read);
    }
    mesh.uvs.assign(count, glm::vec2(0));
    if (const int uvs = Attribute(primitive, "TEXCOORD_0"); uvs >= 0) {
        JW_TRY(read, ReadFloats<2>(model, uvs, "TEXCOORD_0"));
        if (read.size() != count) return mismatch("TEXCOORD_0", read.size());
        mesh.uvs = std::move(read);
        for (glm::vec2& uv : mesh.uvs) uv.y = 1.0f - uv.y;  // glTF's v runs down
    }
    return Status::Ok();
}

// The index list (or 0, 1, 2, ... when there is none), checked to make whole triangles of real vertices.
Status ReadTriangles(const tinygltf::Model& model, const tinygltf::Primitive& primitive, MeshData& mesh) {
    const size_t count = mesh.positions.size();
    if (primitive.indices >= 0) {
        JW_TRY(indices, ReadIndices(model, primitive.indices));
        mesh.indices = std::move(indices);
    } else {
        for (size_t i = 0; i < count; ++i) mesh.indices.push_back(static_cast<uint32_t>(i));
    }
    if (mesh.indices.size() % 3 != 0) {
        return Error{fmt::format("{} indices do not make whole triangles", mesh.indices.size())};
    }
    for (size_t i = 0; i < mesh.indices.size(); ++i) {
        if (mesh.indices[i] >= count) {
            return Error{
                fmt::format("index {} (number {} in the list) is out of range: there are {} vertices",
                            mesh.indices[i], i, count)};
        }
    }
    return Status::Ok();
}

Result<MeshData> Extract(const tinygltf::Model& model) {
    if (model.meshes.empty()) return Error{"contains no mesh"};
    if (model.meshes[0].primitives.empty()) return Error{"its first mesh has no primitive"};
    const tinygltf::Primitive& primitive = model.meshes[0].primitives[0];
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) {
        return Error{fmt::format("the primitive's mode is {} ({}), only triangles are supported",
                                 primitive.mode, ModeName(primitive.mode))};
    }
    if (Attribute(primitive, "POSITION") < 0) return Error{"the primitive has no POSITION attribute"};
    MeshData mesh;
    JW_TRY_STATUS(ReadVertices(model, primitive, mesh));
    JW_TRY_STATUS(ReadTriangles(model, primitive, mesh));
    if (mesh.normals.empty()) mesh.normals = SmoothNormals(mesh);
    return mesh;
}

// External buffers are read only from inside the mesh file's own folder, and only plain files:
// a URI like "../../x" or "/x", a link out of the folder, a pipe or a device is refused by name.
bool AnyFileExists(const std::string&, void*) {
    return true;  // so that every URI reaches ReadBuffer and its error names the reason
}

std::string KeepPath(const std::string& path, void*) {
    return path;  // never expanded: a URI is a file name, not something for a shell
}

bool ReadBuffer(std::vector<unsigned char>* out, std::string* error, const std::string& file, void* root) {
    const auto& folder = *static_cast<const std::filesystem::path*>(root);
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(file, ec);
    const auto [rootEnd, fileEnd] =
        std::mismatch(folder.begin(), folder.end(), resolved.begin(), resolved.end());
    if (ec || rootEnd != folder.end()) {
        *error = "the buffer lies outside the mesh file's folder";
        return false;
    }
    Result<std::vector<uint8_t>> bytes = detail::ReadFileBytes(resolved);
    if (!bytes) {
        *error = bytes.error();
        return false;
    }
    *out = std::move(bytes).value();
    return true;
}

bool RefuseWrite(std::string* error, const std::string&, const std::vector<unsigned char>&, void*) {
    *error = "meshes are never written";
    return false;
}

}  // namespace

Result<MeshData> ReadGlb(const std::filesystem::path& path) {
    const std::string name = path.string();
    JW_TRY(bytes, detail::ReadFileBytes(path));
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "glTF", 4) != 0) {
        return Error{fmt::format("{}: not a binary glTF file (it does not start with \"glTF\")", name)};
    }
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(IgnoreImage, nullptr);
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    folder = folder.parent_path();
    loader.SetFsCallbacks({AnyFileExists, KeepPath, ReadBuffer, RefuseWrite, &folder});
    tinygltf::Model model;
    std::string error, warning;
    bool loaded = false;
    try {
        loaded =
            loader.LoadBinaryFromMemory(&model, &error, &warning, bytes.data(),
                                        static_cast<unsigned int>(bytes.size()), path.parent_path().string());
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!loaded) {
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        return Error{fmt::format("{}: unreadable glTF: {}", name, error.empty() ? "no reason given" : error)};
    }
    Result<MeshData> mesh = Extract(model);
    if (!mesh) return Error{fmt::format("{}: {}", name, mesh.error())};
    return mesh;
}

}  // namespace jw
