/*
 * Answers permission queries from a map of stored answers and fills that map by preset or by
 * dialog. A request ends at once if an answer exists; otherwise the preset goes straight to
 * Record, or the dialog opens and its buttons reach Record through Answer. Record updates the map
 * and saves it, and the constructor reads it back at the next start.
 */
#include "platform/services/TestPermissionService.hpp"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/log/Log.hpp"
#include "platform/services/ServiceUi.hpp"

namespace jw {

namespace ui = service_ui;

TestPermissionService::TestPermissionService(std::filesystem::path file, int androidVersion,
                                             std::string presetAnswer)
    : file_(std::move(file)), androidVersion_(androidVersion), presetAnswer_(std::move(presetAnswer)) {
    std::ifstream in(file_);
    if (!in) return;
    const auto json = nlohmann::json::parse(in, nullptr, false);
    // A file that cannot be used leaves the map empty and stays on disk until the next recorded
    // answer overwrites it.
    if (json.is_discarded() || !json.is_object()) {
        Log::Error(fmt::format("permissions: {} is not a list of answers; asking again", file_.string()));
        return;
    }
    for (const auto& [key, value] : json.items())
        if (value.is_string()) answers_[key] = value.get<std::string>();
}

bool TestPermissionService::HasUserAuthorizedPermission(const std::string& permission) const {
    // Denied and never asked both give false here; AnswerFor tells them apart.
    return AnswerFor(permission) == "granted";
}

std::string TestPermissionService::AnswerFor(const std::string& permission) const {
    auto it = answers_.find(permission);
    return it == answers_.end() ? std::string() : it->second;
}

void TestPermissionService::RequestUserPermission(const std::string& permission) {
    if (!AnswerFor(permission).empty()) return;  // a phone asks once; later requests change nothing
    // Any other preset, an empty one included, falls through to the dialog.
    if (presetAnswer_ == "allow" || presetAnswer_ == "deny") {
        Record(permission, presetAnswer_ == "allow");
        return;
    }
    SceneObject* root = ui::Overlay("PermissionDialog", 1200);
    // Without an overlay nothing is recorded, so a later request can ask again.
    if (root == nullptr) return;
    asking_ = permission;
    // The dialog is built once and then only shown and hidden. Its buttons capture this and Answer
    // reads asking_ at the click, so the same dialog serves whichever permission is being asked
    // about, and the service must outlive it.
    if (!dialog_) {
        SceneObject* shade = ui::Block(root, "Shade", ui::Fill(), Color{0, 0, 0, 0.55f});
        SceneObject* panel =
            ui::Block(shade, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1100, 520}},
                      Color{0.97f, 0.97f, 0.98f, 1});
        ui::Label(panel, "Question", "Allow Jetwash to send you\nnotifications?",
                  {{0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {-80, 200}}, 56, TextAlignment::Center,
                  Color{0.1f, 0.12f, 0.16f, 1});
        const Color blue{0.2f, 0.45f, 0.85f, 1};
        ui::AddButton(panel, "Allow", "Allow", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {-250, 50}, {440, 140}},
                      blue, [this] { Answer(true); });
        ui::AddButton(panel, "Deny", "Don't allow", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {250, 50}, {440, 140}},
                      Color{0.35f, 0.4f, 0.5f, 1}, [this] { Answer(false); });
        dialog_ = root;
    }
    dialog_->SetActive(true);
}

bool TestPermissionService::Answer(bool allow) {
    // A call with no dialog up, such as a second click after the first closed it, must not record
    // an answer.
    if (!DialogShowing()) return false;
    dialog_->SetActive(false);
    Record(asking_, allow);
    return true;
}

void TestPermissionService::Record(const std::string& permission, bool allow) {
    answers_[permission] = allow ? "granted" : "denied";
    Write();
}

void TestPermissionService::Write() const {
    // Starting from an object, not a default null, keeps the file in the form the constructor
    // accepts.
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : answers_) json[key] = value;
    std::ofstream out(file_);
    out << json.dump(1) << "\n";
    if (!out) Log::Error(fmt::format("permissions: cannot write {}", file_.string()));
}

}  // namespace jw
