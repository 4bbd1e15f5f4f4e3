/*
 * Keeps the consent answer in a small JSON file and derives the reported statuses from three
 * values: whether an update has finished, whether the device counts as being in the EEA, and the
 * stored choice. Update sets the first two on the worker thread. A form from LoadForm calls back
 * into ShowForm, which opens the dialog, and Press drives it until Record stores a choice. The
 * mutex guards these values between threads, and callbacks run with it released.
 */
#include "platform/services/TestConsentService.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/log/Log.hpp"
#include "platform/services/ServiceUi.hpp"
#include "platform/ui/Text.hpp"

namespace jw {

namespace ui = service_ui;

namespace {

constexpr int kSortOrder = 1100;  // over the test advertisements
const Color kPanel{0.97f, 0.97f, 0.98f, 1};
const Color kInk{0.1f, 0.12f, 0.16f, 1};
const Color kPrimary{0.16f, 0.5f, 0.3f, 1};
const Color kSecondary{0.35f, 0.4f, 0.5f, 1};

// Holds the service by reference, so the service must outlive the forms it hands out.
class TestConsentForm final : public ConsentForm {
  public:
    explicit TestConsentForm(TestConsentService& service) : service_(service) {}
    void Show(ConsentDone dismissed) override { service_.ShowForm(std::move(dismissed)); }

  private:
    TestConsentService& service_;
};

}  // namespace

TestConsentService::TestConsentService(std::filesystem::path file, std::string geography,
                                       std::string deviceId)
    : file_(std::move(file)), geography_(std::move(geography)), deviceId_(std::move(deviceId)) {
    // Read without the lock because no other thread knows the object yet. A stored choice is
    // loaded here, but Status still reports Unknown until an Update has finished.
    ReadFile();
}

void TestConsentService::ReadFile() {
    std::ifstream in(file_);
    if (!in) return;  // nothing answered yet
    // With exceptions turned off, bad JSON yields a discarded value, which is handled below like a
    // missing or non-string choice: logged, with choice_ left empty.
    const auto json = nlohmann::json::parse(in, nullptr, false);
    const auto choice = json.is_object() ? json.find("choice") : json.end();
    if (json.is_discarded() || !json.is_object() || choice == json.end() || !choice->is_string()) {
        Log::Error(fmt::format("consent: {} is not a stored consent answer; asking again", file_.string()));
        return;
    }
    choice_ = choice->get<std::string>();
}

// Both callers hold mutex_ while this runs, so it must not lock it again. An empty choice is
// stored as no file at all, and the next start then finds nothing answered.
void TestConsentService::WriteFile() const {
    std::error_code ec;
    if (choice_.empty()) {
        std::filesystem::remove(file_, ec);
        return;
    }
    // The text goes to a neighbouring file that is then renamed over the old one, so the stored
    // answer is never rewritten in place. The inner block closes, and so flushes, the stream
    // before the rename.
    const std::filesystem::path temp = file_.string() + ".new";
    {
        std::ofstream out(temp);
        out << nlohmann::json{{"choice", choice_}}.dump() << "\n";
        if (!out) {
            Log::Error(fmt::format("consent: cannot write {}", temp.string()));
            return;
        }
    }
    std::filesystem::rename(temp, file_, ec);
    if (ec) Log::Error(fmt::format("consent: cannot write {}: {}", file_.string(), ec.message()));
}

void TestConsentService::Update(const ConsentRequest& request, ConsentDone done) {
    const bool listed = std::find(request.testDeviceHashedIds.begin(), request.testDeviceHashedIds.end(),
                                  deviceId_) != request.testDeviceHashedIds.end();
    // A geography set in the settings wins over the request: "other" gives false even for a listed
    // device asking for EEA. Only an empty setting looks at the request, and then both the device
    // id and the debug geography must match. This is worked out before posting, so the task does
    // not hold on to the caller's request.
    bool eea = geography_ == "EEA";
    if (geography_.empty()) eea = listed && request.debugGeography == DebugGeography::EEA;
    worker_.Post(
        [this, eea, done = std::move(done)] {
            {
                // Released before done is called, because done may ask for Status, which locks the
                // same non-recursive mutex.
                std::lock_guard lock(mutex_);
                updated_ = true;
                inEea_ = eea;
            }
            if (done) done(std::nullopt);
        },
        0.2);
}

ConsentStatus TestConsentService::Status() const {
    std::lock_guard lock(mutex_);
    if (!updated_) return ConsentStatus::Unknown;
    if (!inEea_) return ConsentStatus::NotRequired;
    // Obtained means answered, not agreed: a stored "doNotConsent" gives Obtained just as
    // "consent" does.
    return choice_.empty() ? ConsentStatus::Required : ConsentStatus::Obtained;
}

bool TestConsentService::IsFormAvailable() const {
    std::lock_guard lock(mutex_);
    return updated_;
}

bool TestConsentService::CanRequestAds() const {
    // Status takes the lock itself, so this method must not hold it here.
    const ConsentStatus s = Status();
    return s == ConsentStatus::NotRequired || s == ConsentStatus::Obtained;
}

PrivacyOptionsStatus TestConsentService::PrivacyOptions() const {
    std::lock_guard lock(mutex_);
    if (!updated_) return PrivacyOptionsStatus::Unknown;
    return inEea_ ? PrivacyOptionsStatus::Required : PrivacyOptionsStatus::NotRequired;
}

void TestConsentService::LoadForm(FormLoaded done) {
    auto form = std::make_shared<TestConsentForm>(*this);
    worker_.Post([form, done = std::move(done)] { done(form, std::nullopt); }, 0.1);
}

void TestConsentService::Reset() {
    std::lock_guard lock(mutex_);
    updated_ = false;
    inEea_ = false;
    choice_.clear();
    personalised_ = false;
    // Runs after choice_ is cleared, which makes it remove the file.
    WriteFile();
}

std::string TestConsentService::Choice() const {
    std::lock_guard lock(mutex_);
    return choice_;
}

bool TestConsentService::FormShowing() const {
    return dialog_ && dialog_->ActiveSelf();
}

void TestConsentService::ShowForm(ConsentDone dismissed) {
    if (!dialog_) BuildDialog();
    // Still null when BuildDialog got no overlay canvas. The error goes through the worker, so the
    // caller hears of it on the same thread as a normal dismissal.
    if (!dialog_) {
        worker_.PostNow([dismissed] { dismissed(ConsentError{"the consent form needs a loaded scene"}); });
        return;
    }
    dismissed_ = std::move(dismissed);
    // Each showing starts with the toggle off, so a change that was never saved does not carry
    // over.
    personalised_ = false;
    ShowPage(false);
    dialog_->SetActive(true);
}

void TestConsentService::BuildDialog() {
    SceneObject* root = ui::Overlay("ConsentForm", kSortOrder);
    if (root == nullptr) return;
    SceneObject* shade = ui::Block(root, "Shade", ui::Fill(), Color{0, 0, 0, 0.6f});
    SceneObject* panel =
        ui::Block(shade, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1400, 820}}, kPanel);
    ui::Label(panel, "Title", "Your privacy choices", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 90}}, 64,
              TextAlignment::Center, kInk);
    ui::Label(panel, "Body", "", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -160}, {-120, 300}}, 38, TextAlignment::Top,
              kInk);
    SceneObject* main = panel->CreateChild("Choices");
    SceneObject* manage = panel->CreateChild("Options");
    const ui::Place low{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {400, 140}};
    // Same place as low, moved sideways. The buttons are 400 wide, so centres at -440, 0 and 440
    // leave gaps of 40: the middle one ends at 200 and the right one starts at 240.
    auto at = [&](float x) { return ui::Place{low.anchorMin, low.anchorMax, low.pivot, {x, 60}, low.size}; };
    ui::AddButton(main, "Consent", "Consent", at(-440), kPrimary, [this] { Press(Answer::Consent); });
    ui::AddButton(main, "Do not consent", "Do not consent", at(0), kSecondary,
                  [this] { Press(Answer::DoNotConsent); });
    ui::AddButton(main, "Manage options", "Manage options", at(440), kSecondary,
                  [this] { Press(Answer::ManageOptions); });
    ui::AddButton(manage, "Personalised", "Personalised ads: off", at(-240), kSecondary,
                  [this] { Press(Answer::TogglePersonalised); });
    ui::AddButton(manage, "Save", "Save choices", at(240), kPrimary, [this] { Press(Answer::SaveChoices); });
    // Set last, when the children that ShowPage and Press look up by path exist; renaming a child
    // means changing those paths too.
    dialog_ = root;
}

// Exactly one of the two button groups is active after this, and Press reads that state to tell
// which page is showing.
void TestConsentService::ShowPage(bool manage) {
    SceneObject* panel = dialog_->FindChild("Shade/Panel");
    panel->FindChild("Choices")->SetActive(!manage);
    panel->FindChild("Options")->SetActive(manage);
    panel->FindChild("Body")->Get<Text>()->text =
        manage ? "Choose what this game and its advertising partners may do:\n\n"
                 "Store and read information on this device: needed to show ads\n"
                 "Personalised advertising: ads chosen from your use of the game"
               : "This game shows advertisements. With your consent, our advertising\n"
                 "partners may store and read information on this device to choose\n"
                 "ads that suit you. You can change your choice at any time.";
    panel->FindChild("Options/Personalised/Label")->Get<Text>()->text =
        personalised_ ? "Personalised ads: on" : "Personalised ads: off";
}

std::string TestConsentService::Press(Answer answer) {
    if (!FormShowing()) return "the consent form is not showing";
    const bool managing = dialog_->FindChild("Shade/Panel/Options")->ActiveSelf();
    const bool onOptions = answer == Answer::TogglePersonalised || answer == Answer::SaveChoices;
    // Refuses an answer whose button is on the other page: SaveChoices on the first page has
    // managing false and onOptions true, and returns an error text. An accepted press returns an
    // empty string.
    if (managing != onOptions)
        return managing ? "the form shows its options page" : "the form shows its first page";
    switch (answer) {
        case Answer::Consent:
            Record("consent");
            break;
        case Answer::DoNotConsent:
            Record("doNotConsent");
            break;
        case Answer::ManageOptions:
            ShowPage(true);
            break;
        case Answer::TogglePersonalised:
            personalised_ = !personalised_;
            // Draws the page again so that the button's label follows the toggle.
            ShowPage(true);
            break;
        case Answer::SaveChoices:
            Record(personalised_ ? "personalised" : "notPersonalised");
            break;
    }
    return "";
}

void TestConsentService::Record(const std::string& choice) {
    {
        // The choice and its file change under one lock. It is released before the callback is
        // posted, and by then the new answer is in place for the callback to read.
        std::lock_guard lock(mutex_);
        choice_ = choice;
        WriteFile();
    }
    dialog_->SetActive(false);
    if (auto done = std::move(dismissed_)) worker_.PostNow([done] { done(std::nullopt); });
}

}  // namespace jw
