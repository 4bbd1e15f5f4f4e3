// Shared fixtures for the asset tests: a fresh temporary folder, files assembled byte by byte (so their
// faults are exactly the ones a test puts in, independent of the code under test), and the baked folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace jw::test {

// The folder the build baked into.
std::filesystem::path BakedPath(const std::string& relative);

// A temporary folder per test, removed afterwards.
class AssetFileTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Writes the bytes to a file in the temporary folder and returns its path.
    std::filesystem::path Write(const std::string& name, const std::vector<uint8_t>& bytes) const;

    std::filesystem::path dir_;
};

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);

// A PNG with stored (uncompressed) image data. `rgbaTopFirst` is in file order: the top row first.
std::vector<uint8_t> BuildPng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgbaTopFirst);
// Only a header claiming the given size, then the end marker.
std::vector<uint8_t> BuildPngHeader(uint32_t width, uint32_t height);

// A binary glTF with one triangle-list primitive; fields allow the faults the reader must catch.
struct GlbContent {
    std::vector<float> positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    std::vector<float> normals = {0, 0, -1, 0, 0, -1, 0, 0, -1};
    std::vector<float> uvs = {0, 1, 1, 1, 0, 0};
    std::vector<uint16_t> indices = {0, 1, 2};
    int mode = 4;
    bool mesh = true;
    bool position = true;
    // Counts written into the accessors; -1 writes the true count.
    int positionCount = -1;
    int normalCount = -1;
    // When set, the buffer is this external file (write it with BuildGlbBuffer) instead of the BIN chunk.
    std::string bufferUri;
};
std::vector<uint8_t> BuildGlb(const GlbContent& content);
std::vector<uint8_t> BuildGlbBuffer(const GlbContent& content);

// A RIFF/WAVE file; fields allow the faults the reader must catch.
struct WavContent {
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t sampleRate = 44100;
    uint16_t bits = 16;
    std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768};
    bool dataBeforeFormat = false;
    // An odd-sized chunk before the data, which readers must skip along with its pad byte.
    bool extraChunk = false;
};
std::vector<uint8_t> BuildWav(const WavContent& content);

}  // namespace jw::test
