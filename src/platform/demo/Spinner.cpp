#include "platform/demo/Spinner.hpp"

#include "platform/time/Clock.hpp"

namespace jw {

void Spinner::Describe(TypeBuilder<Spinner>& t) {
    t.Field("degreesPerSecond", &Spinner::degreesPerSecond);
}

void Spinner::OnFrame() {
    // Scaling by the frame's time keeps the rate steady: at 45 degrees per second, a 0.02 s frame
    // turns 0.9.
    GetTransform().RotateLocal({0, degreesPerSecond * Clock::Main().DeltaTime(), 0});
}

}  // namespace jw
