// Helpers for the preferences store tests: a fresh temporary data directory, raw file bytes, the
// error lines logged since a point, and running a piece of code in a forked child process.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace jw::test {

// A new empty directory under the system temporary directory, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
void Truncate(const std::filesystem::path& file, uintmax_t size);

// Files in `dir` whose name starts with `prefix`, sorted.
std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& dir,
                                                     const std::string& prefix);

// Texts of the error lines logged from `mark` (a Log::Next() taken earlier) on.
std::vector<std::string> ErrorsSince(uint64_t mark);

struct ChildResult {
    bool exitedNormally = false;
    int exitCode = -1;
    std::string output;  // what the child's function returned
};

enum class Privileges { Keep, DropRoot };

// Forks; the child runs `body` and sends its returned text back, then exits without running any
// destructor of the parent's state. DropRoot makes a root child an ordinary user (nobody) first,
// for tests about permissions that root would ignore.
ChildResult RunInChild(const std::function<std::string()>& body, Privileges privileges = Privileges::Keep);

// Whether the tests run as root (then permission tests need Privileges::DropRoot).
bool IsRoot();
// The user id that DropRoot switches to.
constexpr unsigned kUnprivilegedId = 65534;

}  // namespace jw::test
