#include "platform/demo/Counter.hpp"

namespace jw {

void Counter::Describe(TypeBuilder<Counter>& t) {
    t.Field("count", &Counter::count);
    t.Operation("Increment", &Counter::Increment);
    t.Operation("Add", &Counter::Add);
    t.Operation("Count", &Counter::Count);
}

}  // namespace jw
