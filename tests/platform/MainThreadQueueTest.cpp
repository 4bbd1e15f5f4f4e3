// Calls handed over from other threads run on the main thread, inside a frame, after the routines.
#include <gmock/gmock.h>

#include <thread>

#include "Probe.hpp"
#include "platform/scene/MainThreadQueue.hpp"
#include "support/EngineFixture.hpp"

namespace jw::test {
namespace {

using ::testing::ElementsAre;

class Handover : public EngineFixture {
  public:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterProbeTypes();
        LoadText(R"({"objects": [{"name": "P", "components": [{"type": "Probe", "tag": "p"}]}]})");
        Step();
        Journal().clear();
    }
};

TEST_F(Handover, CallsFromAnotherThreadRunInTheNextFrameOnTheMainThread) {
    const std::thread::id main = std::this_thread::get_id();
    std::thread::id ranOn;
    std::thread worker([&] {
        MainThreadQueue::Main().Post([&] {
            ranOn = std::this_thread::get_id();
            Journal().push_back("posted");
            // A call posted while the queue runs waits for the next frame.
            MainThreadQueue::Main().Post([] { Journal().push_back("posted later"); });
        });
    });
    worker.join();
    EXPECT_TRUE(Journal().empty()) << "nothing runs outside a frame";
    Step();
    EXPECT_EQ(ranOn, main);
    EXPECT_THAT(Journal(), ElementsAre("p:Frame", "posted"));
    Step();
    EXPECT_THAT(Journal(), ElementsAre("p:Frame", "posted", "p:Frame", "posted later"));
}

}  // namespace
}  // namespace jw::test
