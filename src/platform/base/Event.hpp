// Event: a list of listeners that one component calls and others join and leave. Joining returns a
// token; leaving takes it back (std::function cannot be compared, so the token is the identity).
// Listeners added or removed while the event is being raised take effect from the next raise.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace jw {

template <typename... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;
    using Token = uint64_t;  // 0 is never handed out

    Token Add(Listener listener) {
        const Token token = ++lastToken_;
        listeners_.push_back({token, std::move(listener)});
        return token;
    }
    void Remove(Token token) {
        std::erase_if(listeners_, [token](const Entry& e) { return e.token == token; });
    }
    void Clear() { listeners_.clear(); }
    size_t Count() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot) e.listener(args...);
    }

  private:
    struct Entry {
        Token token;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    Token lastToken_ = 0;
};

}  // namespace jw
