// The shader programs by material shader name, built on first use from assets/shaders/<name>.vert and
// <name>.frag. A shader whose file is missing or does not compile is reported once, with the file and
// the compiler's log, and from then on its objects are drawn with the fallback: flat magenta, so the
// fault is plain to see while the game goes on.
//
// Shader files may pull in shared code with a line `#include "file.glsl"` (from the same folder).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/desktop/ShaderProgram.hpp"

namespace jw {

class ShaderCache {
  public:
    // Builds the fallback at once: it is compiled from text in the program, never from a file.
    ShaderCache();
    ~ShaderCache();

    // The named program, or the fallback when that one cannot be had.
    const ShaderProgram& Get(std::string_view name);
    const ShaderProgram& Fallback() const { return *fallback_; }
    bool IsFallback(const ShaderProgram& p) const { return &p == fallback_.get(); }
    // Forgets every program, so the next use reads the files again.
    void Clear() { programs_.clear(); }

  private:
    std::unique_ptr<ShaderProgram> fallback_;
    std::map<std::string, std::unique_ptr<ShaderProgram>, std::less<>> programs_;  // null: failed
};

}  // namespace jw
