// Runs the real `jetwash --headless --drive` binary as a child process and talks to it one JSON line
// at a time, for end-to-end tests.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace jw::test {

class DriverProcess {
  public:
    // The shipped game, or the one with the demonstration components as well (for the demo scene).
    enum class Binary { Game, WithDemo };

    // Starts the binary with a fresh data directory (removed again on destruction) plus `extraArgs`.
    explicit DriverProcess(std::vector<std::string> extraArgs = {}, Binary binary = Binary::Game);
    ~DriverProcess();
    DriverProcess(const DriverProcess&) = delete;
    DriverProcess& operator=(const DriverProcess&) = delete;

    // Sends one line and waits (up to 60 s) for one answer line.
    std::string SendLine(const std::string& line);
    nlohmann::json Send(const nlohmann::json& command);
    // Closes standard input and waits for the exit code.
    int Finish();
    const std::filesystem::path& DataDir() const { return dataDir_; }

    // Runs the binary to completion with the given arguments; returns the exit code and output.
    struct Outcome {
        int code;
        std::string out;
        std::string err;
    };
    static Outcome Run(const std::vector<std::string>& args, const std::string& input = {},
                       Binary binary = Binary::Game);

  private:
    std::string ReadLine();

    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string buffer_;
    std::filesystem::path dataDir_;
};

std::filesystem::path FreshTempDir(const std::string& tag);

}  // namespace jw::test
