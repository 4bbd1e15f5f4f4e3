/*
 * Gives the driver two commands for watching and steering how the menus deal with the outside
 * world. One lists the links opened so far; the other reads or pins the network state that
 * PanelNavigation asks about before it opens the gun panel. The handlers are local to this code
 * and are reached only through AddMenuCommands.
 */
#include "menus/MenuCommands.hpp"

#include "platform/driver/Driver.hpp"
#include "platform/system/Application.hpp"

namespace jw {

namespace {

using Map = Value::Map;

// These words are part of the reply format and are repeated in the network command's help text, so
// change both together.
const char* ReachabilityName(Reachability r) {
    switch (r) {
        case Reachability::NotReachable:
            return "none";
        case Reachability::ViaCarrierData:
            return "carrier";
        case Reachability::ViaLocalAreaNetwork:
            return "local";
    }
    // Reached only by a value outside the listed cases.
    return "none";
}

Result<Value> Links(const Value&) {
    Value::Array opened;
    for (const std::string& url : Application::OpenedUrls()) opened.emplace_back(url);
    return Map{{"opened", Value(std::move(opened))}};
}

Result<Value> Network(const Value& cmd) {
    // Without "online" the command changes nothing and only reports.
    if (const Value* online = cmd.Find("online")) {
        if (online->GetKind() == Value::Kind::Null) {
            Application::OverrideReachability(std::nullopt);
        } else if (online->GetKind() == Value::Kind::Bool) {
            // True pins a local network, never carrier data, so the reply is then "local".
            Application::OverrideReachability(online->AsBool() ? Reachability::ViaLocalAreaNetwork
                                                               : Reachability::NotReachable);
        } else {
            // Returns before any override is touched, so a wrong type leaves the earlier setting
            // in force.
            return Error{"\"online\" must be true, false or null (ask the machine again)"};
        }
    }
    // Read after the change, so the answer already reflects it: "online" false answers "none".
    return Map{{"reachability", Value(ReachabilityName(Application::NetworkReachability()))}};
}

}  // namespace

void AddMenuCommands(Driver& driver) {
    driver.Add(
        "links",
        R"({"cmd":"links"}: the links the game has handed to the browser so far, in order; answers opened)",
        Links);
    driver.Add(
        "network",
        R"({"cmd":"network","online":true|false|null}: pins what the game hears about the network (null asks the machine again); answers reachability: none, carrier or local)",
        Network);
}

}  // namespace jw
