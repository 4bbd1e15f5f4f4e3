/*
 * Gives the harnesses files to hand to readers that want a path, and cuts inputs that hold several
 * parts. WriteScratch builds on ScratchDir, which makes its folder once, at the first call.
 */
#include "FuzzSupport.hpp"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace jw::fuzz {

const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/jetwash-fuzz-XXXXXX";
        // mkdtemp fills in the X's in place, so pattern holds the real name afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return std::filesystem::path(pattern);
    }();
    return dir;
}

std::filesystem::path WriteScratch(const std::string& name, const uint8_t* data, size_t size) {
    const std::filesystem::path path = ScratchDir() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

// The parts are views into input, which must outlive them. The separator must not be empty, or the
// search never advances.
std::vector<std::string_view> Split(std::string_view input, std::string_view separator) {
    std::vector<std::string_view> parts;
    for (size_t at = 0;;) {
        const size_t next = input.find(separator, at);
        parts.push_back(
            input.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos) return parts;
        at = next + separator.size();
    }
}

}  // namespace jw::fuzz
