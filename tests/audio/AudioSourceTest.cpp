// Audio headless: clips from WAV files, sources playing for their clip's length in unscaled time (or
// until stopped when looping), what the backend is told, and the listener volume.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

#include "platform/assets/AssetLibrary.hpp"
#include "platform/audio/AudioBackend.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/SilentAudioBackend.hpp"
#include "platform/base/AssetPaths.hpp"
#include "support/EngineFixture.hpp"

namespace jw {
namespace {

// A silent backend that also writes down every call, to show what a mixing backend would be told.
class RecordingBackend : public SilentAudioBackend {
  public:
    // Keeps a reference, not a copy, so a test reads the list directly; the vector must outlive
    // the backend.
    explicit RecordingBackend(std::vector<std::string>& calls) : calls_(calls) {}
    // Each override writes its line and then calls the silent backend, which still does the real
    // bookkeeping. Without that second call the voice a test looks up would not follow what was
    // played.
    void Play(const AudioSource& s) override {
        // Records the effective volume, the one that mute also acts on, rather than the volume
        // field.
        calls_.push_back(fmt::format("Play {} {}", s.Object()->Name(), s.EffectiveVolume()));
        SilentAudioBackend::Play(s);
    }
    void Stop(const AudioSource& s) override {
        calls_.push_back("Stop " + s.Object()->Name());
        SilentAudioBackend::Stop(s);
    }
    void Volume(const AudioSource& s, float v) override {
        calls_.push_back(fmt::format("Volume {} {}", s.Object()->Name(), v));
        SilentAudioBackend::Volume(s, v);
    }
    void Forget(const AudioSource& s) override {
        // Reads the object's name, so the source must still have its object when it is forgotten.
        calls_.push_back("Forget " + s.Object()->Name());
        SilentAudioBackend::Forget(s);
    }
    void ListenerVolume(float v) override {
        calls_.push_back(fmt::format("Listener {}", v));
        SilentAudioBackend::ListenerVolume(v);
    }

  private:
    std::vector<std::string>& calls_;
};

// 16-bit PCM: the 44-byte header and `frames` frames of silence.
std::string Wav(int sampleRate, int channels, int frames) {
    std::string out;
    auto u32 = [&](uint32_t v) {
        // Lowest byte first, as WAV wants: 8000 is 0x1F40 and comes out as 40 1F 00 00.
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](uint16_t v) {
        for (int i = 0; i < 2; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    // Two bytes a sample: 4000 mono frames make 8000 bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    // Size of the format fields that follow; the next value, 1, means plain PCM.
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame: 8000 Hz mono gives 16000 and 2.
    u32(static_cast<uint32_t>(sampleRate * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    out += "data";
    u32(dataBytes);
    out.append(dataBytes, '\0');
    return out;
}

// Runs each test on a data folder of its own holding one half-second clip, with the recording
// backend installed, and puts the process-wide state back afterwards.
class AudioTest : public test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Saved before SetRoots replaces it, for TearDown to restore.
        oldData_ = AssetPaths::DataRoot();
        // The process id keeps test programs that run at the same time out of each other's folder.
        root_ = std::filesystem::temp_directory_path() / ("jetwash-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "sounds");
        // 4000 frames at 8000 Hz last 0.5 s. The unnamed stream closes at the end of the
        // statement, so the file is complete before anything loads it.
        std::ofstream(root_ / "sounds/half_second.wav", std::ios::binary) << Wav(8000, 1, 4000);
        AssetPaths::SetRoots(root_, AssetPaths::BakedRoot());
        AssetLibrary::Main().Clear();
        AudioBackend::Set(std::make_unique<RecordingBackend>(calls));
        // Cleared after the backend is installed, because a new backend is told the listener
        // volume at once; tests then compare against a list that starts empty.
        calls.clear();
    }
    void TearDown() override {
        // The base class goes first, while the recording backend is still in place.
        EngineFixture::TearDown();
        AudioBackend::Set(nullptr);
        // The listener volume is shared by the whole process, so the last value set would carry
        // over into later tests.
        AudioListener::Volume(1);
        AssetLibrary::Main().Clear();
        AssetPaths::SetRoots(oldData_, AssetPaths::BakedRoot());
        std::filesystem::remove_all(root_);
    }

    // Loads a scene with one speaker. `fields` is pasted in as raw JSON members after the type, so
    // it must not be empty or end in a comma. The reference is good only while that scene's object
    // lives.
    AudioSource& Source(const std::string& fields) {
        LoadText(R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", )" + fields +
                 "}]}]}");
        return *Find("Speaker")->Get<AudioSource>();
    }

    std::vector<std::string> calls;

  private:
    std::filesystem::path root_;
    std::filesystem::path oldData_;
};

TEST_F(AudioTest, ClipsLoadFromWavFilesWithTheirLength) {
    auto clip = AssetLibrary::Main().LoadAudio("sounds/half_second.wav");
    ASSERT_TRUE(clip.ok()) << clip.error();
    EXPECT_EQ(clip.value()->SampleRate(), 8000);
    EXPECT_EQ(clip.value()->Channels(), 1);
    EXPECT_EQ(clip.value()->FrameCount(), 4000u);
    EXPECT_FLOAT_EQ(clip.value()->Duration(), 0.5f);
    // Length counts frames, not samples: 88200 samples in two channels are 44100 frames, one
    // second.
    EXPECT_FLOAT_EQ(AudioClip("stereo", 44100, 2, std::vector<int16_t>(44100 * 2)).Duration(), 1.0f);
    // A sample rate of 0 must give length 0, not a division by zero.
    EXPECT_EQ(AudioClip("empty", 0, 1, {}).Duration(), 0.0f);
}

TEST_F(AudioTest, PlaysOnAwakeUntilTheClipEnds) {
    // playOnAwake is not given, so this also shows that it is on by default.
    AudioSource& s = Source(R"("clip": "sounds/half_second.wav", "volume": 0.5)");
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(calls, (std::vector<std::string>{"Play Speaker 0.5"}));
    StepSeconds(0.3);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.Time(), 0.3f, 1e-3f);
    // 0.3 + 0.25 = 0.55 s, just past the 0.5 s clip.
    StepSeconds(0.25);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(s.Time(), 0.0f);
    EXPECT_EQ(calls.back(), "Stop Speaker");
}

TEST_F(AudioTest, CountsUnscaledTimeSoAFrozenGameStillEndsItsSounds) {
    AudioSource& s = Source(R"("clip": "sounds/half_second.wav")");
    // Stops scaled time altogether; a source counting that would still be at 0 after the 0.6 s
    // below.
    Clock::Main().TimeScale(0);
    StepSeconds(0.6);
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioTest, LoopsUntilStopped) {
    AudioSource& s = Source(R"("clip": "sounds/half_second.wav", "loop": true)");
    StepSeconds(1.7);
    EXPECT_TRUE(s.IsPlaying());
    // 1.7 s is three rounds of 0.5 s and 0.2 s into the fourth.
    EXPECT_NEAR(s.Time(), 0.2f, 1e-3f) << "the position wraps round the clip";
    // Called by name through the registry rather than directly, which checks that the method is
    // registered.
    ASSERT_TRUE(Registry::Main().Call(s, "Stop").ok());
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(Registry::Main().Call(s, "IsPlaying").value(), Value(false));
    // Going round sends the backend nothing: one Play and one Stop cover the whole run.
    EXPECT_EQ(calls, (std::vector<std::string>{"Play Speaker 1", "Stop Speaker"}));
}

TEST_F(AudioTest, PlayRestartsAndStopIsTold) {
    AudioSource& s = Source(R"("clip": "sounds/half_second.wav", "playOnAwake": false)");
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(calls.empty());
    s.Play();
    StepSeconds(0.4);
    s.Play();
    // 0.8 s in all, longer than the clip, but only 0.4 s since the second Play.
    StepSeconds(0.4);
    EXPECT_TRUE(s.IsPlaying()) << "the second Play started the clip over";
    // The cast to a reference throws if the current backend is not a silent one; the recording
    // backend is.
    const auto* voice = dynamic_cast<SilentAudioBackend&>(AudioBackend::Current()).Find(s.Id());
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->playing);
    EXPECT_EQ(voice->plays, 2);
}

TEST_F(AudioTest, MuteAndVolumeReachTheBackendWhilePlaying) {
    AudioSource& s = Source(R"("clip": "sounds/half_second.wav", "loop": true, "volume": 1.5)");
    EXPECT_EQ(s.Volume(), 1.0f) << "clamped to 0..1";
    s.mute = true;
    Step(1);
    s.mute = false;
    // Clamped to 0, and set in the same frame as the unmute. Volumes are compared once a frame, so
    // the backend sees 0 before and 0 after; sending the unmute at once would have added a Volume
    // of 1 to the list.
    s.Volume(-2);
    Step(1);
    s.Volume(0.25f);
    Step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"Play Speaker 1", "Volume Speaker 0", "Volume Speaker 0.25"}))
        << "unmuting at volume 0 sent nothing new";
}

TEST_F(AudioTest, HidingStopsAndDestroyingForgets) {
    AudioSource& s = Source(R"("clip": "sounds/half_second.wav", "loop": true)");
    Find("Speaker")->SetActive(false);
    EXPECT_FALSE(s.IsPlaying());
    Find("Speaker")->SetActive(true);
    EXPECT_TRUE(s.IsPlaying()) << "plays on awake again";
    Find("Speaker")->Destroy();
    // The step lets the destruction take effect, so that Stop and then Forget are in the list when
    // it is read.
    Step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"Play Speaker 1", "Stop Speaker", "Play Speaker 1",
                                               "Stop Speaker", "Forget Speaker"}));
}

TEST_F(AudioTest, PlayingNothingIsRefusedWithTheFix) {
    AudioSource& s = Source(R"("loop": true)");
    s.Play();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(Log::Contains("AudioSource has no clip to play; set its clip field"));
    // The refusal comes before the backend is told, so no Play is recorded.
    EXPECT_TRUE(calls.empty());
}

TEST_F(AudioTest, ASceneNamingAMissingClipIsRefused) {
    // The whole scene fails to load, with the asset named, rather than leaving a source without
    // its clip.
    const std::string error = LoadError(
        R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", "clip": "sounds/none.wav"}]}]})");
    EXPECT_NE(error.find("asset 'sounds/none.wav' was not found"), std::string::npos) << error;
}

TEST_F(AudioTest, ListenerVolumeIsClampedAndHandedToTheBackend) {
    struct Case {
        float set;
        float want;
    };
    // NaN needs its own case: every comparison with it is false, so an ordinary clamp would let it
    // through.
    for (const Case c : {Case{0.3f, 0.3f}, Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{std::nanf(""), 0.0f}}) {
        SCOPED_TRACE(c.set);
        AudioListener::Volume(c.set);
        EXPECT_EQ(AudioListener::Volume(), c.want);
        // The listener and the backend are checked apart, so a clamp applied to only one of them
        // would show.
        EXPECT_EQ(dynamic_cast<SilentAudioBackend&>(AudioBackend::Current()).ListenerVolume(), c.want);
    }
    // A backend installed later starts at the listener's volume.
    AudioListener::Volume(0.6f);
    // Replaces the recording backend; the new one must hold 0.6 without another call to Volume.
    AudioBackend::Set(nullptr);
    EXPECT_EQ(dynamic_cast<SilentAudioBackend&>(AudioBackend::Current()).ListenerVolume(), 0.6f);
}

}  // namespace
}  // namespace jw
