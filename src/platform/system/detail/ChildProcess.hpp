// Starting another program without a shell: the program is looked up on PATH and gets exactly the
// arguments given, one string each. Its standard input and output go to /dev/null (the automation
// driver owns ours) and it inherits no open files beyond those.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Result.hpp"

namespace jw::detail {

class ChildProcess {
  public:
    // Starts argv[0] and returns at once; a background thread collects its exit so it leaves no zombie.
    static Status Start(const std::vector<std::string>& argv);
    // Starts argv[0] and waits for it: its exit status, or an error when it could not start.
    static Result<int> Run(const std::vector<std::string>& argv);
};

}  // namespace jw::detail
