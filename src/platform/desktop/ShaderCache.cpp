/*
 * Builds shader programs from asset files on demand and keeps them by name. Get looks in programs_
 * first; on a miss each stage is read, its includes are expanded into one text, its version line
 * is fitted to the platform, and ShaderProgram compiles and links the pair. A failure is stored as
 * null, so Get answers with the fallback from then on without reading the files again. Building
 * calls OpenGL, so a context must be current when the cache is created and when Get meets a new
 * name.
 */
#include "platform/desktop/ShaderCache.hpp"

#include <fmt/format.h>

#include <cassert>
#include <cstdint>
#include <sstream>
#include <vector>

#include "platform/base/AssetPaths.hpp"
#include "platform/base/FileRead.hpp"
#include "platform/log/Log.hpp"

namespace jw {

namespace {

// Needs only a position at location 0 and two matrices. The text starts right at "#version", with
// no line break before it, because ForTarget looks for it at position 0.
constexpr const char* kFallbackVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPosition, 1.0); }
)";

constexpr const char* kFallbackFragment = R"(#version 330 core
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)";

// Include depth past which a file is taken to include itself.
constexpr int kMaxIncludeDepth = 8;
// Far more than any shader file needs; a larger file is not a shader.
constexpr std::uintmax_t kMaxShaderFileBytes = 1u << 20;

// One shader source serves both targets: the file's "#version" line is this target's. WebGL2 takes
// OpenGL ES 3.0 shaders, which also need default precisions; the #line keeps the file's numbering.
std::string ForTarget(std::string source) {
#ifdef __EMSCRIPTEN__
    const size_t end = source.find('\n');
    if (source.rfind("#version", 0) == 0 && end != std::string::npos)
        source.replace(0, end + 1,
                       "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                       "precision highp sampler2D;\n#line 2 0\n");
#endif
    return source;
}

Result<std::string> ReadAsset(const std::string& name) {
    JW_TRY(path, AssetPaths::Resolve(name));
    return ReadFileText(path, kMaxShaderFileBytes);
}

// Expands `#include "x"` lines. Each file becomes one GLSL source-string number (via #line) so the
// compiler's "N:line" positions can be traced back; `files` collects those numbers' names.
Result<std::string> Expand(const std::string& name, std::vector<std::string>& files, int depth) {
    // The first file has depth 0, so depths 0 to 8 are read and a file that includes itself is
    // refused at 9.
    if (depth > kMaxIncludeDepth) return Error{fmt::format("{}: includes nest deeper than {}", name, depth)};
    JW_TRY(text, ReadAsset(name));
    // Taken before the push, so it is this file's index in files: 0 for the stage file. A file
    // included twice is expanded twice, under two numbers.
    const int number = static_cast<int>(files.size());
    files.push_back(name);
    std::istringstream lines(text);
    // The stage file gets no #line, since its "#version" has to stay ahead of other directives.
    std::string out = number > 0 ? fmt::format("#line 1 {}\n", number) : std::string();
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n) {
        const size_t at = line.find("#include");
        // Only blanks may stand before the directive, so an #include inside a // comment is passed
        // through as ordinary text.
        if (at == std::string::npos || line.find_first_not_of(" \t") != at) {
            out += line + '\n';
            continue;
        }
        const size_t open = line.find('"', at);
        const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close == std::string::npos)
            return Error{fmt::format("{}:{}: #include needs a file name in quotes", name, n)};
        // The path starts from the shaders folder, not from the including file: "lighting.glsl" is
        // read as shaders/lighting.glsl.
        JW_TRY(included, Expand("shaders/" + line.substr(open + 1, close - open - 1), files, depth + 1));
        out += included;
        out += fmt::format("#line {} {}\n", n + 1, number);
    }
    return out;
}

Result<ShaderProgram::Stage> LoadStage(const std::string& name) {
    std::vector<std::string> files;
    JW_TRY(source, Expand(name, files, 0));
    std::string origin = name;
    if (files.size() > 1) {
        origin += " (source numbers:";
        for (size_t i = 0; i < files.size(); ++i) origin += fmt::format(" {} = {}", i, files[i]);
        origin += ")";
    }
    // The target's header goes on after the includes are expanded, so it replaces the stage file's
    // first line only.
    return ShaderProgram::Stage{ForTarget(std::move(source)), std::move(origin)};
}

Result<std::unique_ptr<ShaderProgram>> LoadProgram(const std::string& name) {
    JW_TRY(vertex, LoadStage(fmt::format("shaders/{}.vert", name)));
    JW_TRY(fragment, LoadStage(fmt::format("shaders/{}.frag", name)));
    return ShaderProgram::Build(name, vertex, fragment);
}

}  // namespace

ShaderCache::ShaderCache() {
    auto fallback =
        ShaderProgram::Build("fallback", {ForTarget(kFallbackVertex), "the built-in fallback vertex shader"},
                             {ForTarget(kFallbackFragment), "the built-in fallback fragment shader"});
    assert(fallback.ok() && "the built-in fallback shader must compile on every OpenGL 3.3 driver");
    if (!fallback) Log::Error("renderer: " + fallback.error());
    fallback_ = std::move(fallback.value());
}

ShaderCache::~ShaderCache() = default;

// The reference stays good as the map grows, since the programs live behind pointers, but Clear
// destroys them; only the fallback outlives it. Clear also lets a failed name be tried and
// reported again.
const ShaderProgram& ShaderCache::Get(std::string_view name) {
    auto it = programs_.find(name);
    if (it == programs_.end()) {
        auto built = LoadProgram(std::string(name));
        if (!built)
            Log::Error(
                fmt::format("shader '{}' cannot be used; its objects are drawn flat magenta until it is "
                            "fixed: {}",
                            name, built.error()));
        it = programs_.emplace(std::string(name), built ? std::move(built.value()) : nullptr).first;
    }
    return it->second ? *it->second : *fallback_;
}

}  // namespace jw
