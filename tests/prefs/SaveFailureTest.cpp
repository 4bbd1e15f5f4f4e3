// Saves that fail (a full disk, played by the test file layer): nothing is lost, the failure is
// reported to whoever asks, the values wait in memory and are written once writing works again, and
// the player is told once by a notice that does not stop play.
#include <gmock/gmock.h>

#include "PrefsTestSupport.hpp"
#include "platform/log/Log.hpp"
#include "platform/prefs/SaveProblemNotice.hpp"
#include "platform/prefs/SqlitePreferencesStore.hpp"
#include "platform/ui/Text.hpp"
#include "support/EngineFixture.hpp"
#include "support/FaultVfs.hpp"

namespace jw {
namespace {

using ::testing::HasSubstr;

class SaveFailure : public ::testing::Test {
  protected:
    // Reset runs on both sides of a test, because vfs_ refers to a layer the fixture does not own
    // and a failed ASSERT can end a test with FailWrites still on.
    void SetUp() override { vfs_.Reset(); }
    void TearDown() override { vfs_.Reset(); }

    std::unique_ptr<SqlitePreferencesStore> Open() {
        auto store = SqlitePreferencesStore::Open(dir_.path());
        EXPECT_TRUE(store.ok()) << (store.ok() ? "" : store.error());
        // A failed open gives a null pointer after the EXPECT above has recorded the error.
        return store.ok() ? std::move(store).value() : nullptr;
    }

    test::FaultVfs& vfs_ = test::FaultVfs::Install();
    test::TempDir dir_;
};

TEST_F(SaveFailure, ValuesWaitInMemoryAndAreSavedWhenTheDiskHasRoomAgain) {
    auto store = Open();
    store->SetInt("coins", 1);
    store->SetInt("gone", 7);
    // Both values must be saved before the fault begins, so that "gone" is a saved key whose
    // deletion has to wait.
    ASSERT_TRUE(store->SaveStatus());
    const uint64_t mark = Log::Next();
    vfs_.FailWrites(true);
    // Each pass adds one new key, so the count in the message is i + 1: "1 value(s) are kept" at i
    // = 0 and "300 value(s) are kept" at i = 299.
    for (int i = 0; i < 300; ++i) {
        store->SetInt("level_" + std::to_string(i), i);
        const Status saved = store->SaveStatus();
        ASSERT_FALSE(saved.ok()) << i;
        EXPECT_THAT(saved.error(), HasSubstr("progress cannot be saved right now"));
        EXPECT_THAT(saved.error(), HasSubstr(std::to_string(i + 1) + " value(s) are kept"));
    }
    store->SetFloat("speed", 2.5f);
    store->DeleteKey("gone");
    // The game reads what it wrote, whatever the file holds.
    EXPECT_EQ(store->GetInt("level_299"), 299);
    EXPECT_EQ(store->GetFloat("speed"), 2.5f);
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->All().size(), 302u);  // coins, speed and the levels
    EXPECT_EQ(test::ErrorsSince(mark).size(), 1u) << "one error line, not one per write";
    // A retry that fails must keep the waiting values, since the retry below still has to write
    // them.
    EXPECT_FALSE(store->RetryUnsaved().ok());

    vfs_.FailWrites(false);
    EXPECT_TRUE(store->RetryUnsaved());
    // Destroying the store discards what it held in memory, so the checks after the reopening see
    // what reached the file.
    store.reset();
    store = Open();
    EXPECT_EQ(store->GetInt("coins"), 1);
    EXPECT_EQ(store->GetInt("level_0"), 0);
    EXPECT_EQ(store->GetInt("level_299"), 299);
    EXPECT_EQ(store->GetFloat("speed"), 2.5f);
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_TRUE(store->CheckIntegrity());
}

TEST_F(SaveFailure, TheNextWriteAndDeleteAllCarryTheWaitingValues) {
    auto store = Open();
    store->SetInt("old", 1);
    vfs_.FailWrites(true);
    store->SetInt("waiting", 5);
    // DeleteAll has to cover both the saved "old" and the unsaved "waiting"; "after" comes later
    // and must survive it. Replaying the steps out of order would leave a different set than
    // "after" and "last".
    store->DeleteAll();
    store->SetInt("after", 6);
    EXPECT_FALSE(store->HasKey("old"));
    vfs_.FailWrites(false);
    store->SetInt("last", 7);  // writes the waiting ones first
    EXPECT_TRUE(store->SaveStatus());
    store.reset();
    store = Open();
    EXPECT_EQ(store->All(),
              (std::vector<PrefEntry>{{"after", PrefType::Int, 6, 0.0f}, {"last", PrefType::Int, 7, 0.0f}}));
}

TEST_F(SaveFailure, ClosingWhileTheDiskIsFullLeavesTheFileAsItWas) {
    auto store = Open();
    store->SetInt("coins", 1);
    vfs_.FailWrites(true);
    // From here the file holds 1 and memory holds 2; the reopened store is expected to give 1.
    store->SetInt("coins", 2);
    // The mark is taken after the failed SetInt, so that errors[0] is the line about closing and
    // not the one about the write.
    const uint64_t mark = Log::Next();
    store.reset();
    const auto errors = test::ErrorsSince(mark);
    ASSERT_FALSE(errors.empty());
    EXPECT_THAT(errors[0], HasSubstr("1 value(s) could not be saved before closing"));
    vfs_.FailWrites(false);
    store = Open();
    EXPECT_EQ(store->GetInt("coins"), 1);
    EXPECT_TRUE(store->CheckIntegrity());
}

// The notice, in a headless engine with the real store underneath.
class SaveNoticeTest : public test::EngineFixture {
  protected:
    // The store is made current before the notice joins the engine, so the notice has a store to
    // ask from its first step.
    void SetUp() override {
        EngineFixture::SetUp();
        vfs_.Reset();
        auto opened = SqlitePreferencesStore::Open(dir_.path());
        ASSERT_TRUE(opened.ok());
        store_ = std::move(opened).value();
        PreferencesStore::SetCurrent(store_.get());
        Engine::Main().AddSystem(&notice_);
        LoadText(R"({"objects": [{"name": "Player"}]})");
    }
    // The notice leaves the engine before the engine is torn down. The current store is cleared
    // before store_ is freed, so that no dangling pointer stays behind.
    void TearDown() override {
        Engine::Main().RemoveSystem(&notice_);
        EngineFixture::TearDown();
        PreferencesStore::SetCurrent(nullptr);
        store_.reset();
        vfs_.Reset();
    }
    // Looked up afresh on each call, because the object comes and goes; null means that no notice
    // is showing.
    SceneObject* Notice() { return Find(SaveProblemNotice::kObjectName); }

    test::FaultVfs& vfs_ = test::FaultVfs::Install();
    test::TempDir dir_;
    std::unique_ptr<SqlitePreferencesStore> store_;
    SaveProblemNotice notice_;
};

TEST_F(SaveNoticeTest, ThePlayerIsToldOncePerSpellWithoutBlockingAndRetriesSaveTheValues) {
    Step(10);
    EXPECT_EQ(Notice(), nullptr) << "nothing to say while saving works";
    vfs_.FailWrites(true);
    store_->SetInt("coins", 40);
    Step();
    ASSERT_NE(Notice(), nullptr);
    const Text* text = Notice()->FindChild("Panel/Label")->Get<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, SaveProblemNotice::kMessage);
    EXPECT_FALSE(text->raycastTarget) << "taps go through to the game";
    // Half a second past the showing time, so the check does not sit on the boundary.
    StepSeconds(SaveProblemNotice::kShowSeconds + 0.5);
    EXPECT_EQ(Notice(), nullptr) << "it goes away on its own";
    store_->SetInt("coins", 41);
    StepSeconds(3);
    EXPECT_EQ(Notice(), nullptr) << "told once, not again while the same spell lasts";

    vfs_.FailWrites(false);
    // The test does not call RetryUnsaved itself; it lets engine time pass the retry interval. The
    // successful save ends the first spell, which is what makes the next failure a new one.
    StepSeconds(SaveProblemNotice::kRetrySeconds + 0.1);
    EXPECT_TRUE(store_->SaveStatus()) << "the engine retried the waiting values";
    vfs_.FailWrites(true);
    store_->SetInt("coins", 42);
    Step();
    EXPECT_NE(Notice(), nullptr) << "a new spell is news again";
    // TearDown frees the store before it resets the fault layer, so writing has to work again here
    // for the store to save 42 as it closes.
    vfs_.FailWrites(false);
}

}  // namespace
}  // namespace jw
