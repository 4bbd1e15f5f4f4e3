/*
 * Changes to the count made through Increment or Add end in ShowCount, which keeps the label in
 * step; code that writes the field directly leaves the label as it was.
 */
#include "platform/demo/Counter.hpp"

#include <fmt/format.h>

namespace jw {

void Counter::Describe(TypeBuilder<Counter>& t) {
    t.Field("count", &Counter::count);
    t.Field("label", &Counter::label);
    t.Operation("Increment", &Counter::Increment);
    t.Operation("Add", &Counter::Add);
    t.Operation("Count", &Counter::Count);
}

void Counter::Add(int amount) {
    count += amount;
    ShowCount();
}

void Counter::ShowCount() {
    if (Text* t = label.Get()) t->text = fmt::format("Presses: {}", count);
}

}  // namespace jw
