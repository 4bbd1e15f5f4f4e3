// Shared set-up for the fuzzing harnesses: the engine's types registered and the asset folders set
// once per process, logging kept off standard error, and a private temporary folder where harnesses
// of file readers write each input before handing its path to the real reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace jw::fuzz {

// Registers every type, points the asset folders at the build's, installs a memory preferences store.
void InitEngineOnce();

// A temporary folder of this process, created on first use (under $TMPDIR).
const std::filesystem::path& ScratchDir();

// Writes the bytes to `name` in the scratch folder and returns its path.
std::filesystem::path WriteScratch(const std::string& name, const uint8_t* data, size_t size);

// The input cut at each occurrence of `separator` (a line of its own in the seeds).
std::vector<std::string_view> Split(std::string_view input, std::string_view separator);

}  // namespace jw::fuzz
