// The command line of `jetwash`. Unknown flags and bad values are errors that the app reports with
// exit code 2.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Result.hpp"

namespace jw {

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool drive = false;
    bool validateLevels = false;  // play every level with the bot, headless, and report
    bool fullscreen = false;
    bool notifications = false;        // list the scheduled reminders and exit
    std::optional<std::string> scene;  // a build index or a scene name
    std::optional<std::string> dataDir;
    std::optional<std::string> buildList;  // a build list of one's own instead of the shipped one
    int width = 1920;
    int height = 1080;
    std::optional<double> seconds;  // headless: run this much game time, then exit
    std::optional<std::string> screenshot;
    double screenshotAfter = 0;

    static Result<CommandLine> Parse(const std::vector<std::string>& args);
    static std::string Usage();
};

}  // namespace jw
