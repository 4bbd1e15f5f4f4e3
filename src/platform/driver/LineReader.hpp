// Reads the driver's command lines, one at a time, never holding more than a line's limit in memory:
// a longer line is skipped to its end and reported as too long. Reading from a file descriptor waits
// in short slices so that a stop request (a signal) ends a run that is waiting for input.
#pragma once

#include <atomic>
#include <cstddef>
#include <iosfwd>
#include <string>

namespace jw {

class LineReader {
  public:
    enum class Outcome { Line, TooLong, End };

    LineReader(std::istream& in, size_t maxLine);
    // Reads from `fd` directly (standard input in the game); `stop` is polled while waiting.
    LineReader(int fd, size_t maxLine, const std::atomic<bool>* stop);

    // The next line without its newline in `line` (empty for TooLong).
    Outcome Next(std::string& line);

  private:
    // One more byte, or -1 at the end of input or on a stop request.
    int Get();
    bool Refill();

    std::istream* in_ = nullptr;
    int fd_ = -1;
    const std::atomic<bool>* stop_ = nullptr;
    size_t maxLine_;
    std::string buffer_;
    size_t pos_ = 0;
};

}  // namespace jw
