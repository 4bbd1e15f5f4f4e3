// The audible backend reads the sounds the baker makes, in each of their formats (the music is Ogg
// Vorbis, the effects PCM WAV), with the mixer's own loader, on SDL's device-less audio driver.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/assets/AssetLibrary.hpp"
#include "platform/audio/AudioBackend.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/desktop/SdlAudioBackend.hpp"
#include "platform/log/Log.hpp"
#include "support/EngineFixture.hpp"

namespace jw {
namespace {

class SdlAudioBackendTest : public test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        AssetLibrary::Main().Clear();
        Log::ClearRing();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        AudioBackend::Set(nullptr);
        AssetLibrary::Main().Clear();
        ::unsetenv("SDL_AUDIODRIVER");
    }
};

TEST_F(SdlAudioBackendTest, PlaysTheBakedMusicAndEffectsFromTheirFiles) {
    auto backend = SdlAudioBackend::Open();
    ASSERT_TRUE(backend.ok()) << backend.error();
    AudioBackend::Set(std::move(backend.value()));
    LoadText(R"({"objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/music_loop.ogg", "loop": true}]},
        {"name": "Coin", "components": [{"type": "AudioSource", "clip": "sounds/coin.wav"}]}]})");
    for (const char* name : {"Music", "Coin"}) {
        Find(name)->Get<AudioSource>()->Play();
        EXPECT_TRUE(Find(name)->Get<AudioSource>()->IsPlaying()) << name;
    }
    // A file the mixer cannot read is logged as an error and the source stays unheard.
    const std::vector<std::string> errors = Log::Texts(LogLevel::Error);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace jw
