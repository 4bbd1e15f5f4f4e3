// MaterialFloat: a float parameter's name, kept by a caller that sets it every frame
// (Material::SetFloat(MaterialFloat&, value)). The first set finds the parameter by name and keeps
// where its value is held; later sets write there without a look-up, for as long as the material it was
// found on keeps the same parameter layout. Any other material, or a parameter added, removed or turned
// into another kind, sends the next set down the by-name path again, which finds it anew.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace jw {

class MaterialFloat {
  public:
    explicit MaterialFloat(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }

  private:
    friend class Material;

    std::string name_;
    // The layout stamp of the material it was found on (see Material::LayoutStamp), and where that
    // material holds the value; no stamp is 0.
    uint64_t layout_ = 0;
    float* held_ = nullptr;
};

}  // namespace jw
