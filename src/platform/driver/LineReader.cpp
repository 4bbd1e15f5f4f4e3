/*
 * Splits input into lines from either a stream or a file descriptor. Next() pulls bytes through
 * Get(), which reads the stream's buffer directly or takes from buffer_, calling Refill() once
 * pos_ reaches its end. Bytes after a newline stay in buffer_ for the next call.
 */
#include "platform/driver/LineReader.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <istream>

namespace jw {

namespace {
constexpr int kPollSliceMs = 100;
constexpr size_t kReadChunk = 64 * 1024;
}  // namespace

LineReader::LineReader(std::istream& in, size_t maxLine) : in_(&in), maxLine_(maxLine) {}

LineReader::LineReader(int fd, size_t maxLine, const std::atomic<bool>* stop)
    : fd_(fd), stop_(stop), maxLine_(maxLine) {}

bool LineReader::Refill() {
    buffer_.clear();
    pos_ = 0;
    while (stop_ == nullptr || !stop_->load()) {
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, kPollSliceMs);
        if (ready < 0 && errno != EINTR) return false;
        // A timed out slice or an interrupted poll returns to the loop condition, where stop_ is
        // checked again.
        if (ready <= 0) continue;
        buffer_.resize(kReadChunk);
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            buffer_.clear();
            return false;
        }
        buffer_.resize(static_cast<size_t>(n));
        return true;
    }
    return false;
}

int LineReader::Get() {
    if (in_ != nullptr) {
        const auto c = in_->rdbuf()->sbumpc();
        // Going through unsigned char keeps byte 0xFF as 255, distinct from the -1 that means end.
        return c == std::char_traits<char>::eof() ? -1 : static_cast<unsigned char>(c);
    }
    if (pos_ >= buffer_.size() && !Refill()) return -1;
    return static_cast<unsigned char>(buffer_[pos_++]);
}

LineReader::Outcome LineReader::Next(std::string& line) {
    line.clear();
    bool tooLong = false;
    int c = Get();
    // End needs an empty remainder: a last line without a newline is still returned as Line.
    if (c < 0) return Outcome::End;
    for (; c >= 0 && c != '\n'; c = Get()) {
        if (tooLong) continue;
        // With a limit of 4, "abcd" passes and "abcde" is too long.
        if (line.size() >= maxLine_) {
            tooLong = true;
            line.clear();
            line.shrink_to_fit();
            continue;
        }
        line.push_back(static_cast<char>(c));
    }
    return tooLong ? Outcome::TooLong : Outcome::Line;
}

}  // namespace jw
